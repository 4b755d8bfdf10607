/*
 * Builds the main menu with fresh outlets in each test and checks it against what other code
 * relies on: the shortcut table's outlets, the titles, actions and identifiers that look-ups
 * search for, and the View menu's items for the palette and the switcher. The shortcut test
 * flattens the menu tree into a set of item addresses and compares the table's rows with it. The
 * other tests reach a menu by its place in the top-level order, from File at 0 to Help at 4.
 */
#include "shell/menu/MainMenuDefinition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/menu/MenuShortcutBindings.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;

// Every item the layout holds, submenus included.
void collect(const Menu& menu, std::set<const MenuItem*>& items) {
  for (const std::shared_ptr<MenuItem>& item : menu.items) {
    items.insert(item.get());
    if (item->submenu) collect(*item->submenu, items);
  }
}

TEST(MainMenuDefinition, TheShortcutTablesOutletsAreDistinctItemsOfTheMenu) {
  AppMenuOutlets outlets;
  const std::shared_ptr<Menu> root = makeMainMenu(outlets);
  std::set<const MenuItem*> in_menu;
  // The set holds plain addresses; `root` stays in scope and keeps the items alive while they are
  // compared.
  collect(*root, in_menu);
  std::set<const MenuItem*> bound;
  for (const MenuShortcutBinding& binding : menuShortcutBindings()) {
    const MenuItem* const item = (outlets.*binding.outlet).get();
    // This one must stop the test, because the item is dereferenced below.
    ASSERT_NE(item, nullptr) << binding.action;
    EXPECT_TRUE(in_menu.contains(item)) << binding.action;
    EXPECT_TRUE(item->action.has_value()) << binding.action;
    bound.insert(item);
  }
  // Two rows that shared an item would collapse into one entry here, so 51 rows must leave 51
  // items in the set.
  EXPECT_EQ(bound.size(), menuShortcutBindings().size());
}

// What the installers and later look-ups search for by their own rules.
TEST(MainMenuDefinition, HoldsWhatTheLookUpsLookFor) {
  AppMenuOutlets outlets;
  const std::shared_ptr<Menu> root = makeMainMenu(outlets);
  std::vector<std::string> titles;
  for (const std::shared_ptr<MenuItem>& item : root->items) titles.push_back(item->title);
  EXPECT_THAT(titles, ElementsAre("File", "Edit", "View", "Window", "Help"));

  const auto holds = [](const Menu& menu, std::string_view action) {
    // An item without an action compares unequal to any text, so submenu holders need no check of
    // their own.
    return std::ranges::any_of(menu.items, [action](const auto& item) { return item->action == action; });
  };
  EXPECT_TRUE(holds(*root->items[0]->submenu, "restorePreviousSession:"));
  EXPECT_TRUE(holds(*root->items[2]->submenu, "decreaseFontSize:"));
  EXPECT_EQ(root->items[4]->submenu->identifier, "F2S-fz-NVQ");
  EXPECT_TRUE(holds(*root->items[4]->submenu, "showHelp:"));
  EXPECT_EQ(outlets.menuFindParent->submenu->title, "Find");
  EXPECT_EQ(root->menuContaining(*outlets.menuOpenConfig), root->items[0]->submenu.get());
  EXPECT_EQ(outlets.menuServices, nullptr);
}

// The palette's key is its core binding's (Ctrl+Shift+P), on its one item;
// the switcher's Ctrl+Shift+O would be the split's, so it is Command with
// Shift as Linux reads it.
TEST(MainMenuDefinition, TheViewMenuOpensTheQuickSwitcherAndThePaletteOnItemsOfTheirOwn) {
  AppMenuOutlets outlets;
  const std::shared_ptr<Menu> root = makeMainMenu(outlets);
  const auto& view = root->items[2]->submenu->items;
  const auto itemsSending = [&](std::string_view action) {
    return std::ranges::count_if(view, [&](const auto& entry) { return entry->action == action; });
  };
  EXPECT_EQ(itemsSending("toggleCommandPalette:"), 1);
  // Exactly one match also means the search below cannot return the end iterator, which is then
  // dereferenced.
  ASSERT_EQ(itemsSending("toggleQuickSwitcher:"), 1);
  const auto switcher =
      std::ranges::find_if(view, [](const auto& entry) { return entry->action == "toggleQuickSwitcher:"; });
  EXPECT_EQ((*switcher)->keyEquivalent,
            (KeyboardShortcut{KeyEquivalent("o"), {.control = true, .option = true, .shift = true}}));
  EXPECT_FALSE((*switcher)->hidden);
}

}  // namespace
}  // namespace vorlix
