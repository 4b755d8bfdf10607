/*
 * Checks the default key binding tables both as data and as an installed set. Some tests load a
 * table into Keybinds and look up triggers, actions and menu shortcuts. Others derive the expected
 * Linux table from the Command-key table with linuxTrigger, or reduce triggers to key presses with
 * usKeyPress to find clashes. Both helpers take trigger texts apart with TriggerWords and join
 * them again in one fixed modifier order, so that results compare as plain strings. The
 * expectations on defaults() are the Linux ones, so they hold only where defaultBindings() is the
 * Linux table.
 */
#include "config/DefaultBindings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/Keybinds.h"
#include "input/SetIntegrity.h"
#include "support/LogCapture.h"

namespace nimbrel::config {
namespace {

using input::Binding::Action;
using input::Binding::Set;
using input::Binding::Trigger;
using input::testing::formatted;

// The parse result is dereferenced unchecked, so the text has to be a valid trigger; action()
// below asks the same of its text.
Trigger trigger(std::string_view text) { return *Trigger::parse(text); }
Action action(std::string_view text) { return *Action::parse(text); }

// EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that returns
// void. After a failure the keybinds are still returned and the caller's own checks run on them.
Keybinds defaults() {
  Keybinds keybinds(heapAllocator());
  EXPECT_TRUE(keybinds.addDefaults());
  return keybinds;
}

TEST(DefaultBindings, AreConsumedLeavesOfTheRootSet) {
  const Keybinds keybinds = defaults();
  // The 93 Command-key rows less the 13 that linuxTrigger maps to nothing and the one repeated f11
  // leave 79. Adding or dropping a default changes this number.
  ASSERT_EQ(keybinds.set().bindings().size(), 79u);
  EXPECT_EQ(input::Binding::checkIntegrity(keybinds.set()), std::nullopt);
  EXPECT_TRUE(keybinds.tables().empty());
  std::size_t performable = 0;
  for (const DefaultBinding& binding : defaultBindings()) {
    const Set::Bindings::Entry* entry = keybinds.set().get(trigger(binding.trigger));
    ASSERT_NE(entry, nullptr) << binding.trigger;
    const auto& leaf = std::get<Set::Leaf>(entry->value);
    // Formatting the stored trigger has to give back the table's own text, so a new row must be
    // spelled the way the formatter writes it, modifier order included.
    EXPECT_EQ(formatted(entry->key), binding.trigger);
    EXPECT_EQ(leaf.action, action(binding.action)) << binding.trigger;
    // The whole flag set is compared: a flag not named here must still have its default value.
    EXPECT_EQ(leaf.flags, (input::Binding::Flags{.performable = binding.performable})) << binding.trigger;
    performable += binding.performable;
  }
  // Counted over the Linux table, where the goto_split rows are performable too; see the
  // translation test below.
  EXPECT_EQ(performable, 24u);
}

TEST(DefaultBindings, CommandKeyTableIsTheNinetyThreeOfACommandKeyPlatform) {
  ASSERT_EQ(commandKeyDefaultBindings().size(), 93u);
  Keybinds keybinds(heapAllocator());
  for (const DefaultBinding& binding : commandKeyDefaultBindings()) {
    ASSERT_TRUE(keybinds.set().putFlags(trigger(binding.trigger), action(binding.action),
                                        {.performable = binding.performable}));
  }
  // As many bindings as rows means that no two rows share a trigger.
  EXPECT_EQ(keybinds.set().bindings().size(), 93u);
  // The reverse lookup, from an action to the trigger that a menu would show for it.
  const std::optional<Trigger> first_tab = keybinds.set().getTrigger(action("goto_tab:1"));
  ASSERT_TRUE(first_tab);
  EXPECT_EQ(formatted(*first_tab), "super+1");
}

// No shortcut does not mean no binding: undo is bound to ctrl+shift+z, as the next test shows, yet
// has nothing to show here.
TEST(DefaultBindings, MenusShowTheLastPlainBindingOfAnAction) {
  const Keybinds keybinds = defaults();
  const struct {
    std::string_view action;
    std::optional<std::string_view> shortcut;
  } cases[] = {
      {"copy_to_clipboard:mixed", "copy"},
      {"paste_from_clipboard", "paste"},
      {"goto_tab:1", "alt+1"},
      {"toggle_fullscreen", "f11"},
      {"previous_tab", "ctrl+page_up"},
      {"next_tab", "ctrl+page_down"},
      {"jump_to_prompt:-1", "ctrl+shift+arrow_up"},
      {"jump_to_prompt:1", "ctrl+shift+arrow_down"},
      {"new_tab", "ctrl+shift+t"},
      {"select_all", "ctrl+shift+a"},
      {"undo", std::nullopt},
      {"redo", std::nullopt},
      {"end_search", std::nullopt},
      {"adjust_selection:left", std::nullopt},
      // Split moves are performable here, so that with no split the key
      // reaches the shell.
      {"goto_split:left", std::nullopt},
      {"search_selection", std::nullopt},
      {"close_all_windows", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Trigger> shortcut = keybinds.set().getTrigger(action(c.action));
    EXPECT_EQ(shortcut ? std::optional(formatted(*shortcut)) : std::nullopt, c.shortcut) << c.action;
  }
}

TEST(DefaultBindings, BindTheDocumentedKeys) {
  const Keybinds keybinds = defaults();
  // Gives the action text bound to exactly this trigger, or nothing when the set has no entry for
  // it. The entry must be a leaf, since std::get throws for another alternative.
  const auto bound = [&](std::string_view text) -> std::optional<std::string> {
    const Set::Bindings::Entry* entry = keybinds.set().get(trigger(text));
    if (entry == nullptr) return std::nullopt;
    return formatted(std::get<Set::Leaf>(entry->value).action);
  };
  EXPECT_EQ(bound("alt+9"), "last_tab");
  // The character 9 and the physical key digit_9 are different triggers, and last_tab is bound to
  // the character alone.
  EXPECT_EQ(bound("alt+digit_9"), std::nullopt);
  EXPECT_EQ(bound("ctrl+alt+shift+t"), "undo");
  EXPECT_EQ(bound("ctrl+shift+z"), "undo");
  EXPECT_EQ(bound("ctrl+shift+C"), "copy_to_clipboard:mixed");  // letter case does not matter
  EXPECT_EQ(bound("f11"), "toggle_fullscreen");
  // The shell reads these itself; the table sends no text for them.
  EXPECT_EQ(bound("alt+arrow_left"), std::nullopt);
  EXPECT_EQ(bound("ctrl+arrow_left"), std::nullopt);
  EXPECT_EQ(bound("ctrl+backspace"), std::nullopt);
}

// A trigger's text as modifier words and a key ("ctrl++" is ctrl and "+").
struct TriggerWords {
  // A set, so the order in which a trigger names its modifiers is lost and a repeated one counts
  // once.
  std::set<std::string> mods;
  std::string key;

  static TriggerWords of(std::string_view text) {
    // The last plus normally separates the key, but in "ctrl++" the last plus is the key itself.
    // There the split is at size 6 - 2 = 4, which leaves "ctrl" before it and "+" after it. A text
    // without a plus, such as "f11", is all key.
    const std::size_t split = text.ends_with("++") ? text.size() - 2 : text.rfind('+');
    TriggerWords words{{}, std::string(split == std::string_view::npos ? text : text.substr(split + 1))};
    std::string_view rest = split == std::string_view::npos ? std::string_view() : text.substr(0, split);
    // Cuts one modifier off the front per round: "super+ctrl+shift" gives super, then ctrl, then
    // shift, and the round that finds no further plus empties the rest and ends the loop.
    while (!rest.empty()) {
      const std::size_t plus = rest.find('+');
      words.mods.emplace(rest.substr(0, plus));
      rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
    }
    return words;
  }

  // Joins in the order ctrl, alt, shift, whatever order was read. Another modifier, such as super,
  // is left out of the text without notice, so callers have to deal with it beforehand.
  std::string text() const {
    std::string joined;
    for (const char* mod : {"ctrl", "alt", "shift"}) {
      if (mods.contains(mod)) joined += std::string(mod) + "+";
    }
    return joined + key;
  }
};

// The size test keeps named keys such as "copy" from counting as letters. Only lower case matches.
bool isLetter(std::string_view key) { return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z'; }
// Takes both forms of a digit key, the character "1" and the physical "digit_1".
bool isDigit(std::string_view key) {
  return (key.size() == 1 && key[0] >= '0' && key[0] <= '9') || key.starts_with("digit_");
}
bool isArrow(std::string_view key) { return key.starts_with("arrow_"); }

// The Linux key of a Command-key binding: the rows that decide by name,
// then the rule (Command is Ctrl+Shift, Command with Shift or Option
// Ctrl+Alt+Shift, Command with a digit Alt, Option Alt). None: no default.
std::optional<std::string> linuxTrigger(std::string_view command_key) {
  // A key with an empty value has no Linux default, while a key that is not listed at all falls
  // through to the rule below. These rows win over the rule: by the rule super+d would be
  // ctrl+shift+d, but its row says ctrl+shift+o.
  static const std::map<std::string_view, std::optional<std::string_view>> rows = {
      {"super+,", "ctrl+,"},
      {"super+shift+,", "ctrl+shift+,"},
      {"super+d", "ctrl+shift+o"},
      {"super+shift+d", "ctrl+shift+e"},
      {"super+[", std::nullopt},
      {"super+]", std::nullopt},
      {"super+shift+[", "ctrl+page_up"},
      {"super+shift+]", "ctrl+page_down"},
      {"super+=", "ctrl+="},
      {"super++", "ctrl++"},
      {"super+-", "ctrl+-"},
      {"super+0", "ctrl+0"},
      {"super+enter", "f11"},
      {"super+ctrl+f", "f11"},
      {"super+shift+enter", "ctrl+shift+enter"},
      {"super+shift+p", "ctrl+shift+p"},
      {"super+e", std::nullopt},
      {"super+alt+w", "ctrl+alt+w"},
      {"super+shift+w", "ctrl+alt+shift+w"},
      {"super+alt+shift+w", std::nullopt},
      {"super+shift+j", "ctrl+alt+shift+j"},
      {"super+ctrl+shift+j", std::nullopt},
      {"super+alt+shift+j", std::nullopt},
      {"super+arrow_up", "ctrl+shift+arrow_up"},
      {"super+arrow_down", "ctrl+shift+arrow_down"},
      {"super+shift+arrow_up", std::nullopt},
      {"super+shift+arrow_down", std::nullopt},
      {"super+alt+arrow_up", "ctrl+alt+arrow_up"},
      {"super+alt+arrow_down", "ctrl+alt+arrow_down"},
      {"super+alt+arrow_left", "ctrl+alt+arrow_left"},
      {"super+alt+arrow_right", "ctrl+alt+arrow_right"},
      {"super+ctrl+arrow_up", "ctrl+alt+shift+arrow_up"},
      {"super+ctrl+arrow_down", "ctrl+alt+shift+arrow_down"},
      {"super+ctrl+arrow_left", "ctrl+alt+shift+arrow_left"},
      {"super+ctrl+arrow_right", "ctrl+alt+shift+arrow_right"},
      {"super+ctrl+=", "ctrl+alt+="},
      // Line-editor texts: the shell reads Ctrl+arrows and Alt+arrows itself.
      {"super+arrow_left", std::nullopt},
      {"super+arrow_right", std::nullopt},
      {"super+backspace", std::nullopt},
      {"alt+arrow_left", std::nullopt},
      {"alt+arrow_right", std::nullopt},
  };
  if (const auto row = rows.find(command_key); row != rows.end()) {
    return row->second ? std::optional<std::string>(*row->second) : std::nullopt;
  }
  TriggerWords words = TriggerWords::of(command_key);
  // Erasing returns how many were removed, so a trigger without super leaves here unchanged:
  // "copy" stays "copy".
  if (!words.mods.erase("super")) return std::string(command_key);
  // The branches below replace the modifiers outright. A Ctrl in the source would vanish, and
  // super+ctrl+x would land on the same key as super+shift+x.
  EXPECT_FALSE(words.mods.contains("ctrl")) << command_key << " needs a row of its own";
  // Digits go first, because the next branch would put them on Ctrl+Shift: super+1 becomes alt+1
  // and super+digit_1 becomes alt+digit_1, while super+t becomes ctrl+shift+t.
  if (words.mods.empty() && isDigit(words.key)) {
    words.mods = {"alt"};
  } else if (words.mods.empty()) {
    words.mods = {"ctrl", "shift"};
  } else {
    // Shift and Option are not told apart here: super+shift+t and super+alt+t would both give
    // ctrl+alt+shift+t. Where both exist in the table, one of them needs a row above.
    words.mods = {"ctrl", "alt", "shift"};
  }
  return words.text();
}

TEST(DefaultBindings, LinuxTableTranslatesTheCommandKeyTableRowByRow) {
  std::vector<DefaultBinding> expected;
  std::set<std::string> taken;
  // The order of the Command-key table carries over, as the comparison below goes by position. It
  // also decides which of two rows with the same Linux key is kept.
  for (const DefaultBinding& binding : commandKeyDefaultBindings()) {
    const std::optional<std::string> linux = linuxTrigger(binding.trigger);
    if (!linux) continue;
    // Both full-screen rows land on F11: the first one stays.
    if (!taken.insert(*linux).second) continue;
    const bool performable = binding.performable || binding.action.starts_with("goto_split:");
    // The view has to point into the set, not at the local text, which ends with this round.
    // Elements of a std::set stay in place while others are inserted, so earlier views remain
    // good.
    expected.push_back({*taken.find(*linux), binding.action, performable});  // the set's texts outlive the list
  }
  const std::span<const DefaultBinding> linux = linuxDefaultBindings();
  // Fatal, because the loop below indexes both lists by the same row.
  ASSERT_EQ(linux.size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(linux[row].trigger, expected[row].trigger) << "row " << row;
    EXPECT_EQ(linux[row].action, expected[row].action) << "row " << row;
    EXPECT_EQ(linux[row].performable, expected[row].performable) << linux[row].trigger;
  }
  // Compares addresses, not contents: defaultBindings() must hand out the Linux table itself.
  EXPECT_EQ(std::span(defaultBindings()).data(), linux.data()) << "Linux installs its own table";
}

// The key a user presses for a trigger on a US layout: a shifted character
// is Shift with its unshifted key, a physical digit the digit.
std::string usKeyPress(std::string_view text) {
  // The left side is the character that Shift produces on a US keyboard, the right side the same
  // key without Shift.
  static const std::map<std::string, std::string> unshifted = {
      {"+", "="}, {"_", "-"}, {"{", "["}, {"}", "]"}, {"<", ","}, {">", "."}, {"?", "/"},
      {":", ";"}, {"\"", "'"}, {"|", "\\"}, {"~", "`"}, {"!", "1"}, {"@", "2"}, {"#", "3"},
      {"$", "4"}, {"%", "5"}, {"^", "6"}, {"&", "7"}, {"*", "8"}, {"(", "9"}, {")", "0"},
  };
  TriggerWords words = TriggerWords::of(text);
  if (const auto found = unshifted.find(words.key); found != unshifted.end()) {
    // "ctrl++" turns into ctrl and shift with "=", written "ctrl+shift+=". A Shift already named
    // makes no difference in the set.
    words.key = found->second;
    words.mods.insert("shift");
  }
  // Drops the six characters of "digit_", so that "alt+digit_1" and "alt+1" become the same press.
  if (words.key.starts_with("digit_")) words.key = words.key.substr(6);
  return words.text();
}

TEST(DefaultBindings, LinuxKeysAreOneActionEachAndLeaveTheShellAndDesktopTheirs) {
  std::map<std::string, std::string_view> action_of_press;
  for (const DefaultBinding& binding : linuxDefaultBindings()) {
    EXPECT_EQ(std::string_view(binding.trigger).find("super"), std::string_view::npos) << binding.trigger;
    const std::string press = usKeyPress(binding.trigger);
    // When the press is already known, emplace keeps the earlier action and `found` points at it,
    // which lets the next check compare the two.
    const auto [found, added] = action_of_press.emplace(press, binding.action);
    // The physical and the character form of one digit share their action.
    EXPECT_TRUE(added || found->second == binding.action) << binding.trigger << " is also " << found->second;

    const TriggerWords words = TriggerWords::of(press);
    const std::set<std::string> ctrl = {"ctrl"}, alt = {"alt"};
    // The modifiers must match exactly: ctrl+c would be refused, while ctrl+shift+c and
    // ctrl+page_up pass.
    const bool shells = (words.mods == ctrl && (isLetter(words.key) || isArrow(words.key))) ||
                        (words.mods == alt && (isLetter(words.key) || isArrow(words.key)));
    EXPECT_FALSE(shells) << binding.trigger << " is the shell's";
    // Compared as strings, so these have to be spelled in the modifier order of
    // TriggerWords::text().
    for (const char* desktop : {"ctrl+alt+t", "ctrl+alt+l", "ctrl+alt+delete"}) {
      EXPECT_NE(press, desktop) << "the desktop's";
    }
  }
  // Ctrl++ is Ctrl+Shift+= pressed, and nothing else holds that press.
  EXPECT_EQ(action_of_press.at("ctrl+shift+="), "increase_font_size:1");
}

TEST(DefaultBindings, ComeBackAfterClear) {
  testing::LogCapture quiet;
  const Keybinds expected = defaults();
  Keybinds keybinds(heapAllocator());
  // Puts a binding in a table of its own besides the root set, so that the last check has a table
  // whose removal it can see.
  ASSERT_TRUE(keybinds.parseCLI("foo/a=new_tab"));
  ASSERT_TRUE(keybinds.parseCLI("clear"));
  EXPECT_TRUE(keybinds.set().empty());
  ASSERT_TRUE(keybinds.parseCLI(""));
  // Reloading must give the same set as addDefaults() on fresh keybinds, with nothing left from
  // before the clear.
  EXPECT_TRUE(keybinds.set().eql(expected.set()));
  EXPECT_TRUE(keybinds.tables().empty());
}

}  // namespace
}  // namespace nimbrel::config
