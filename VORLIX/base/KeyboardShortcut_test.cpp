/*
 * Checks the words a shortcut is shown with, the names of the special keys, key equality and the
 * translation to Linux shortcuts. The larger tests run over tables of cases, so a new key or rule
 * is covered by adding a line. Translated shortcuts are compared as their displayed text, which
 * ties those cases to symbolString as well.
 */
#include "base/KeyboardShortcut.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <optional>

namespace {

using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::KeyModifiers;

// `parts` is the expected result of symbolParts; the expected joined text is derived from it in
// the loop.
struct TextCase {
  KeyboardShortcut shortcut;
  std::vector<std::string> parts;
};

// Covers modifiers held alone, together and not at all, so a change in the order or a stray
// separator shows up.
TEST(KeyboardShortcut, ModifierNamesComeInTheirOwnOrderBeforeTheKey) {
  const std::vector<TextCase> cases = {
      {{KeyEquivalent("t"), {.control = true, .shift = true}}, {"Ctrl", "Shift", "T"}},
      {{KeyEquivalent::returnKey(), {.control = true, .option = true}}, {"Ctrl", "Alt", "Return"}},
      {{KeyEquivalent("/"), {}}, {"/"}},
      {{KeyEquivalent("a"), {.control = true, .option = true, .shift = true, .command = true}},
       {"Ctrl", "Alt", "Shift", "Super", "A"}},
      // Modifiers beyond the four are carried but not shown.
      {{KeyEquivalent("x"), {.control = true, .capsLock = true, .numericPad = true}}, {"Ctrl", "X"}},
      // Upper-casing is the whole character's: ß has two capitals, a digit none.
      {{KeyEquivalent("é"), {}}, {"É"}},
      {{KeyEquivalent("ß"), {}}, {"SS"}},
      {{KeyEquivalent("2"), {.option = true}}, {"Alt", "2"}},
      // The plus key after the joining plus.
      {{KeyEquivalent("+"), {.control = true}}, {"Ctrl", "+"}},
      {{KeyEquivalent::functionKey(11), {}}, {"F11"}},
  };
  for (const TextCase& example : cases) {
    EXPECT_EQ(example.shortcut.symbolParts(), example.parts) << example.shortcut.symbolString();
    // Joined here independently of symbolString, so that the two results can be checked against
    // each other. The literal checks after the loop pin the exact text.
    std::string joined;
    for (const std::string& part : example.parts) joined += (joined.empty() ? "" : "+") + part;
    EXPECT_EQ(example.shortcut.symbolString(), joined);
  }
  EXPECT_EQ((KeyboardShortcut{KeyEquivalent("s"), {.control = true, .option = true, .shift = true}}.symbolString()),
            "Ctrl+Alt+Shift+S");
  EXPECT_EQ((KeyboardShortcut{KeyEquivalent("+"), {.control = true}}.symbolString()), "Ctrl++");
}

// Ties each factory to its entry in the name table: if their characters differed, the key would
// come out as its raw character. F1 and F35 are the two ends of the function key range, where an
// off-by-one would show.
TEST(KeyboardShortcut, EveryNamedKeyHasItsName) {
  const std::vector<std::pair<KeyEquivalent, std::string>> named = {
      {KeyEquivalent::returnKey(), "Return"}, {KeyEquivalent::escape(), "Esc"},
      {KeyEquivalent::deleteKey(), "Backspace"}, {KeyEquivalent::forwardDelete(), "Del"},
      {KeyEquivalent::space(), "Space"},     {KeyEquivalent::tab(), "Tab"},
      {KeyEquivalent::upArrow(), "Up"},      {KeyEquivalent::downArrow(), "Down"},
      {KeyEquivalent::leftArrow(), "Left"},  {KeyEquivalent::rightArrow(), "Right"},
      {KeyEquivalent::pageUp(), "PgUp"},     {KeyEquivalent::pageDown(), "PgDown"},
      {KeyEquivalent::home(), "Home"},       {KeyEquivalent::end(), "End"},
      {KeyEquivalent::functionKey(1), "F1"}, {KeyEquivalent::functionKey(35), "F35"},
  };
  for (const auto& [key, name] : named) {
    EXPECT_EQ((KeyboardShortcut{key, {}}.symbolParts()), std::vector<std::string>{name}) << name;
  }
}

TEST(KeyboardShortcut, KeysAreEqualByTheirCharacter) {
  EXPECT_EQ(KeyEquivalent(" "), KeyEquivalent::space());
  EXPECT_EQ(KeyEquivalent("\r"), KeyEquivalent::returnKey());
  // Both are shown as "K", yet they are different keys. The translation rows are therefore matched
  // by lower-case letters, and "D" would miss the row for "d".
  EXPECT_NE(KeyEquivalent("k"), KeyEquivalent("K"));
  EXPECT_NE(KeyEquivalent::functionKey(11), KeyEquivalent::functionKey(12));
  EXPECT_EQ((KeyboardShortcut{KeyEquivalent(" "), {.control = true}}.symbolString()), "Ctrl+Space");
}

TEST(KeyboardShortcut, LinuxShortcutLeavesSuperToTheDesktopAndCtrlToTheShell) {
  using K = KeyEquivalent;
  const KeyModifiers cmd{.command = true};
  const KeyModifiers shift_cmd{.shift = true, .command = true};
  const KeyModifiers option_cmd{.option = true, .command = true};
  const KeyModifiers control_cmd{.control = true, .command = true};
  const struct {
    KeyboardShortcut written;
    // None means that the key must have no Linux shortcut, which differs from being kept as
    // written.
    std::optional<std::string> linux;
  } cases[] = {
      // The rule.
      {{K("t"), cmd}, "Ctrl+Shift+T"},
      {{K("2"), cmd}, "Alt+2"},
      {{K("s"), shift_cmd}, "Ctrl+Alt+Shift+S"},
      {{K("i"), option_cmd}, "Ctrl+Alt+Shift+I"},
      {{K("a"), control_cmd}, "Ctrl+Alt+A"},
      {{K("3"), control_cmd}, "Ctrl+Alt+3"},
      {{K("="), control_cmd}, "Ctrl+Alt+="},
      {{K("\\"), cmd}, "Ctrl+Shift+\\"},
      {{K::home(), cmd}, "Ctrl+Shift+Home"},
      // Keys with rows of their own.
      {{K("d"), cmd}, "Ctrl+Shift+O"},
      {{K("d"), shift_cmd}, "Ctrl+Shift+E"},
      {{K("["), shift_cmd}, "Ctrl+PgUp"},
      {{K("]"), cmd}, std::nullopt},
      {{K("="), cmd}, "Ctrl+="},
      {{K("+"), cmd}, "Ctrl++"},
      {{K(","), shift_cmd}, "Ctrl+Shift+,"},
      {{K("p"), shift_cmd}, "Ctrl+Shift+P"},
      {{K("e"), cmd}, std::nullopt},
      {{K("w"), option_cmd}, "Ctrl+Alt+W"},
      {{K("i"), shift_cmd}, std::nullopt},
      {{K::upArrow(), cmd}, "Ctrl+Shift+Up"},
      {{K::leftArrow(), cmd}, std::nullopt},
      {{K::leftArrow(), option_cmd}, "Ctrl+Alt+Left"},
      {{K::rightArrow(), control_cmd}, "Ctrl+Alt+Shift+Right"},
      // The desktop's keys are not taken.
      {{K("t"), control_cmd}, std::nullopt},
      {{K("l"), control_cmd}, std::nullopt},
      // Without Command the keys stay as they are.
      {{K("j"), {.control = true}}, "Ctrl+J"},
      {{K::space(), {}}, "Space"},
      {{K("7"), {.option = true}}, "Alt+7"},
  };
  for (const auto& c : cases) {
    const std::optional<KeyboardShortcut> linux = vorlix::linuxShortcut(c.written);
    // Maps a present shortcut to its text and keeps an absent one absent, so both outcomes go
    // through one comparison. The key and three modifier flags are printed on failure, since the
    // written shortcut is not otherwise named.
    EXPECT_EQ(linux ? std::optional(linux->symbolString()) : std::nullopt, c.linux)
        << c.written.key.character() << " " << c.written.modifiers.control << c.written.modifiers.option
        << c.written.modifiers.shift;
    if (linux) {
      EXPECT_FALSE(linux->modifiers.command) << "Super is the desktop's";
    }
  }
}

}  // namespace
