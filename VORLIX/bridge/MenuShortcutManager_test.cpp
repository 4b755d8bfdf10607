/*
 * Checks the shortcut manager from both ends: what an item is told to show after synchronising,
 * and which item a key then triggers. A fake item counts the calls it receives, so the tests can
 * tell an item that was never reached from one that was reached and declined. Most cases use a
 * fixture with a small fixed keymap; the test of the default bindings loads its own configuration.
 * Items are held by the tests themselves, because the manager's pointers to them are weak.
 */
#include "bridge/MenuShortcutManager.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using Key = MenuShortcutManager::MenuShortcutKey;

// Records what the manager does to an item. The counters show how far a call got: validations
// without triggers means the item was found but disabled.
class FakeMenuItem : public MenuShortcutItem {
 public:
  explicit FakeMenuItem(bool enabled = true) : enabled(enabled) {}

  void setKeyEquivalent(const std::optional<KeyboardShortcut>& shortcut) override {
    keyEquivalent = shortcut;
    // Counted apart from the value, since setting no shortcut on a fresh item would leave
    // keyEquivalent looking untouched.
    ++keyEquivalentChanges;
  }
  bool enabledAfterValidation() override {
    ++validations;
    return enabled;
  }
  void trigger() override { ++triggers; }

  bool enabled;
  std::optional<KeyboardShortcut> keyEquivalent;
  int keyEquivalentChanges = 0;
  int validations = 0;
  int triggers = 0;
};

constexpr KeyModifiers command{.command = true};
// Super in a keybinding appears as command in a shortcut, so this is what super+shift becomes.
constexpr KeyModifiers shiftCommand{.shift = true, .command = true};

class MenuShortcutManagerTest : public ::testing::Test {
 protected:
  // In the third binding the first "=" after the plus is the key and the second separates it from
  // the action.
  testing::LoadedConfig loaded{
      "keybind = clear\n"
      "keybind = super+shift+t=new_tab\n"
      "keybind = super+==increase_font_size:1\n"
      "keybind = super+arrow_up=goto_split:up\n"};
  // Built from loaded, so it must be declared after it: members are initialised in declaration
  // order.
  Config config = loaded.config();
  MenuShortcutManager manager;
};

// Runs make() over a table: case folding, shift implied by an upper-case letter, characters
// without case, modifiers that are dropped, and the empty key.
TEST(MenuShortcutKey, KeysAreLowerCaseWithTheShortcutModifiersAlone) {
  struct Case {
    const char* keyEquivalent;
    KeyModifiers modifiers;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {"t", shiftCommand, Key{"t", shiftCommand}},
      {"T", command, Key{"t", shiftCommand}},
      {"=", command, Key{"=", command}},
      // No upper case of its own: the sharp s upper-cases to "SS".
      {"ß", command, Key{"ß", command}},
      {"Ä", {}, Key{"ä", {.shift = true}}},
      {"k", {.control = true, .capsLock = true, .numericPad = true}, Key{"k", {.control = true}}},
      {"", command, std::nullopt},
  };
  // The key text is streamed so that a failure names its row.
  for (const Case& c : cases) EXPECT_EQ(Key::make(c.keyEquivalent, c.modifiers), c.key) << c.keyEquivalent;
}

// Follows one binding all the way: super+shift+t is shown as "t" with shift and command, and the
// pressed key finds the item in either spelling of shift.
TEST_F(MenuShortcutManagerTest, AnItemShowsItsBindingAndTheKeyTriggersIt) {
  const auto item = std::make_shared<FakeMenuItem>();
  ASSERT_TRUE(manager.syncMenuShortcut(config, "new_tab", item));
  EXPECT_EQ(item->keyEquivalent, (KeyboardShortcut{KeyEquivalent("t"), shiftCommand}));

  EXPECT_FALSE(manager.performMenuShortcut("t", command)) << "shift is part of the shortcut";
  EXPECT_TRUE(manager.performMenuShortcut("T", shiftCommand));
  EXPECT_TRUE(manager.performMenuShortcut("T", command)) << "an upper-case letter carries shift";
  EXPECT_EQ(item->triggers, 2);
  // Two, not three: the press without shift matched no entry, so the item was not asked.
  EXPECT_EQ(item->validations, 2);
}

// The "=" key has no case and must not gain shift, and an arrow key must survive the lower-casing
// that make() applies to its character.
TEST_F(MenuShortcutManagerTest, ShortcutsOfCharactersWithoutCaseAndOfNamedKeys) {
  const auto bigger = std::make_shared<FakeMenuItem>();
  const auto up = std::make_shared<FakeMenuItem>();
  ASSERT_TRUE(manager.syncMenuShortcut(config, "increase_font_size:1", bigger));
  ASSERT_TRUE(manager.syncMenuShortcut(config, "goto_split:up", up));
  EXPECT_EQ(bigger->keyEquivalent, (KeyboardShortcut{KeyEquivalent("="), command}));
  EXPECT_EQ(up->keyEquivalent, (KeyboardShortcut{KeyEquivalent::upArrow(), command}));
  // Named keys are looked up by the same character the shortcut carries, so no separate path
  // exists for them.
  EXPECT_TRUE(manager.performMenuShortcut(KeyEquivalent::upArrow().character(), command));
  EXPECT_EQ(up->triggers, 1);
}

// Three ways to fail: no binding, no action and no configuration. Each must return before the item
// is touched, as clearing the old shortcut is the caller's choice.
TEST_F(MenuShortcutManagerTest, WithoutABindingTheItemIsLeftAsItWas) {
  const auto item = std::make_shared<FakeMenuItem>();
  EXPECT_FALSE(manager.syncMenuShortcut(config, "toggle_split_zoom", item)) << "an unbound action";
  EXPECT_FALSE(manager.syncMenuShortcut(config, std::nullopt, item)) << "an item without an action";
  EXPECT_FALSE(manager.syncMenuShortcut(Config{}, "new_tab", item)) << "no configuration";
  EXPECT_EQ(item->keyEquivalentChanges, 0);
  // A failed synchronisation must not register the item either.
  EXPECT_FALSE(manager.performMenuShortcut("T", command));
}

// Copy is bound plainly only to the keyboard's copy key, which no menu
// shows, and to Ctrl+Shift+C where there is a selection: the item shows
// Ctrl+Shift+C. Find is bound only where it can be performed, and Escape,
// a key without Ctrl, Alt or Super, is no menu's.
TEST(MenuShortcutManagerDefaults, AnActionBoundOnlyWhereItCanBePerformedShowsThatKey) {
  // Loaded here instead of using the fixture, whose keymap starts by clearing the bindings this
  // test is about.
  const testing::LoadedConfig defaults("");
  const Config config = defaults.config();
  MenuShortcutManager manager;
  // An empty shown stands for an action no menu can show a key for; synchronising must then return
  // false and leave the fake without a shortcut.
  const struct {
    const char* action;
    std::optional<KeyboardShortcut> shown;
  } cases[] = {
      {"copy_to_clipboard", KeyboardShortcut{KeyEquivalent("c"), {.control = true, .shift = true}}},
      {"paste_from_clipboard", KeyboardShortcut{KeyEquivalent("v"), {.control = true, .shift = true}}},
      {"start_search", KeyboardShortcut{KeyEquivalent("f"), {.control = true, .shift = true}}},
      {"end_search", KeyboardShortcut{KeyEquivalent("f"), {.control = true, .option = true, .shift = true}}},
      {"select_all", KeyboardShortcut{KeyEquivalent("a"), {.control = true, .shift = true}}},
      {"toggle_fullscreen", KeyboardShortcut{KeyEquivalent::functionKey(11), {}}},
      {"search_selection", std::nullopt},
  };
  // Owns the items beyond the loop. Without it each would be gone by the key press below, as the
  // manager holds them weakly.
  std::vector<std::shared_ptr<FakeMenuItem>> items;
  for (const auto& c : cases) {
    const auto& item = items.emplace_back(std::make_shared<FakeMenuItem>());
    EXPECT_EQ(manager.syncMenuShortcut(config, c.action, item), c.shown.has_value()) << c.action;
    EXPECT_EQ(item->keyEquivalent, c.shown) << c.action;
  }
  // Upper case and an explicit shift together still mean one shift, so this finds the entry for
  // "c".
  EXPECT_TRUE(manager.performMenuShortcut("C", {.control = true, .shift = true}));
  EXPECT_EQ(items[0]->triggers, 1);
}

// Two items bound to one action compete for a single map entry; the later call replaces the
// earlier item.
TEST_F(MenuShortcutManagerTest, TheLastItemSynchronisedWithAShortcutIsTriggered) {
  const auto first = std::make_shared<FakeMenuItem>();
  const auto second = std::make_shared<FakeMenuItem>();
  ASSERT_TRUE(manager.syncMenuShortcut(config, "new_tab", first));
  ASSERT_TRUE(manager.syncMenuShortcut(config, "new_tab", second));
  EXPECT_TRUE(manager.performMenuShortcut("t", shiftCommand));
  EXPECT_EQ(first->triggers, 0);
  EXPECT_EQ(second->triggers, 1);
  EXPECT_EQ(first->keyEquivalent, second->keyEquivalent) << "both keep showing it";
}

// A false result tells the caller the key was not used. The single validation proves the item was
// found and asked, not merely missed.
TEST_F(MenuShortcutManagerTest, ADisabledItemLetsTheKeyGoOn) {
  const auto item = std::make_shared<FakeMenuItem>(false);
  ASSERT_TRUE(manager.syncMenuShortcut(config, "new_tab", item));
  EXPECT_FALSE(manager.performMenuShortcut("t", shiftCommand));
  EXPECT_EQ(item->validations, 1);
  EXPECT_EQ(item->triggers, 0);
}

TEST_F(MenuShortcutManagerTest, AnItemThatIsGoneIsForgotten) {
  auto item = std::make_shared<FakeMenuItem>();
  // Shows whether the reset below released the last strong reference.
  const std::weak_ptr<FakeMenuItem> watched = item;
  ASSERT_TRUE(manager.syncMenuShortcut(config, "new_tab", item));
  item.reset();
  EXPECT_TRUE(watched.expired()) << "the manager keeps no item alive";
  // The first press finds the expired entry and erases it; the second finds no entry at all. Both
  // must report the key as unused.
  EXPECT_FALSE(manager.performMenuShortcut("t", shiftCommand));
  EXPECT_FALSE(manager.performMenuShortcut("t", shiftCommand));
}

TEST_F(MenuShortcutManagerTest, RemovingAllForgetsEveryItem) {
  const auto item = std::make_shared<FakeMenuItem>();
  ASSERT_TRUE(manager.syncMenuShortcut(config, "new_tab", item));
  // The item is still alive here, so the failing press comes from the emptied map and not from an
  // expired pointer.
  manager.removeAll();
  EXPECT_FALSE(manager.performMenuShortcut("t", shiftCommand));
  EXPECT_EQ(item->triggers, 0);
}

}  // namespace
}  // namespace vorlix
