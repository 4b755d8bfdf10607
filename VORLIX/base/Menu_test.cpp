#include "base/Menu.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

MenuItem item(std::optional<std::string> identifier, std::optional<std::string> action) {
  return MenuItem{.identifier = std::move(identifier), .title = "t", .action = std::move(action)};
}

std::shared_ptr<MenuItem> entry(std::optional<std::string> identifier, std::optional<std::string> action) {
  return MenuItem::make(item(std::move(identifier), std::move(action)));
}

// Each item as "identifier:action", "-" for none.
std::vector<std::string> listing(const Menu& menu) {
  std::vector<std::string> lines;
  for (const std::shared_ptr<MenuItem>& shown : menu.items) {
    lines.push_back(shown->identifier.value_or("-") + ":" + shown->action.value_or("-"));
  }
  return lines;
}

Menu editMenu() {
  return Menu{"Edit", {entry("undo", "undo:"), entry("copy", "copy:"), entry(std::nullopt, "paste:"), entry("copy2", "copy:")}};
}

TEST(MenuTest, InsertItemAfterAction) {
  struct Case {
    std::optional<std::string> identifier;
    std::string action;
    std::optional<std::size_t> index;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // After the first item sending the action, not a later one.
      {"new", "copy:", 2, {"undo:undo:", "copy:copy:", "new:x", "-:paste:", "copy2:copy:"}},
      {"new", "paste:", 3, {"undo:undo:", "copy:copy:", "-:paste:", "new:x", "copy2:copy:"}},
      // An item of the same identifier goes first, so the item is listed once.
      {"undo", "paste:", 2, {"copy:copy:", "-:paste:", "undo:x", "copy2:copy:"}},
      // The item it replaces was the action's first sender: the next one is.
      {"copy", "copy:", 3, {"undo:undo:", "-:paste:", "copy2:copy:", "copy:x"}},
      // No sender: nothing inserted, the namesake still removed.
      {"new", "cut:", std::nullopt, {"undo:undo:", "copy:copy:", "-:paste:", "copy2:copy:"}},
      {"undo", "cut:", std::nullopt, {"copy:copy:", "-:paste:", "copy2:copy:"}},
      // Without an identifier nothing is removed.
      {std::nullopt, "undo:", 1, {"undo:undo:", "-:x", "copy:copy:", "-:paste:", "copy2:copy:"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.identifier.value_or("-") + " after " + test.action);
    Menu menu = editMenu();
    EXPECT_EQ(menu.insertItemAfterAction(item(test.identifier, "x"), test.action), test.index);
    EXPECT_EQ(listing(menu), test.expected);
  }
}

TEST(MenuTest, RemoveItemsWithIdentifiers) {
  struct Case {
    std::set<std::string, std::less<>> identifiers;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{}, {"undo:undo:", "copy:copy:", "-:paste:", "copy2:copy:"}},
      {{"copy"}, {"undo:undo:", "-:paste:", "copy2:copy:"}},
      // Neighbours, the first and the last together.
      {{"undo", "copy", "copy2"}, {"-:paste:"}},
      {{"absent", "-"}, {"undo:undo:", "copy:copy:", "-:paste:", "copy2:copy:"}},
  };
  for (const Case& test : cases) {
    Menu menu = editMenu();
    menu.removeItemsWithIdentifiers(test.identifiers);
    EXPECT_EQ(listing(menu), test.expected);
  }
}

TEST(MenuTest, SymbolImageIsDescribedByTheTitle) {
  MenuItem newTab{.title = "New Tab"};
  newTab.setSymbolImage("plus");
  EXPECT_EQ(newTab.symbolName, "plus");
  EXPECT_EQ(newTab.symbolDescription, "New Tab");
}

// An item kept elsewhere stays the one in the menu while others are
// inserted around it, and is found in a submenu at any depth.
TEST(MenuTest, ItemsKeepTheirIdentityAndAreFoundInSubmenus) {
  Menu root;
  MenuItem& view = root.add(MenuItem{.title = "View"});
  view.submenu = std::make_shared<Menu>(Menu{.title = "View"});
  MenuItem& zoom = view.submenu->add(MenuItem{.title = "Zoom", .action = "zoom:"});
  for (int index = 0; index < 20; ++index) view.submenu->insertItemAfterAction(item(std::nullopt, "x"), "zoom:");
  view.submenu->addSeparator();
  EXPECT_EQ(view.submenu->indexOf(zoom), 0U);
  EXPECT_EQ(root.menuContaining(zoom), view.submenu.get());
  EXPECT_EQ(root.indexOf(zoom), std::nullopt);
  MenuItem stray;
  EXPECT_EQ(root.menuContaining(stray), nullptr);
  EXPECT_TRUE(view.submenu->items.back()->separator);
}

}  // namespace
}  // namespace vorlix
