#include "base/Menu.h"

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

// Each item as "identifier:action", "-" for none.
std::vector<std::string> listing(const Menu& menu) {
  std::vector<std::string> lines;
  for (const MenuItem& entry : menu.items) lines.push_back(entry.identifier.value_or("-") + ":" + entry.action.value_or("-"));
  return lines;
}

Menu editMenu() {
  return Menu{"Edit", {item("undo", "undo:"), item("copy", "copy:"), item(std::nullopt, "paste:"), item("copy2", "copy:")}};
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
  MenuItem entry{.title = "New Tab"};
  entry.setSymbolImage("plus");
  EXPECT_EQ(entry.symbolName, "plus");
  EXPECT_EQ(entry.symbolDescription, "New Tab");
}

}  // namespace
}  // namespace vorlix
