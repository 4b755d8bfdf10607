/*
 * Checks the text made from a key press and the canonical form of a trigger, each against a table
 * of inputs and exact results. The two tests share nothing but the keycodes above them, so a case
 * can be added to either table alone.
 */
#include "terminal/keys/KeyTriggerText.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// XKB keycodes of a "us" keyboard.
constexpr std::uint32_t key1 = 10, keyA = 38, keyI = 31, keyK = 45, keyReturn = 36, keyTab = 23, keyLeft = 113,
                        keyF12 = 96, keyShiftL = 50;

// A key in the name table ignores its characters: F12 reporting "x" still gives "alt+f12", and
// Return gives "enter" rather than "\r". Shift alone has neither a name nor characters, so it has
// no trigger.
TEST(KeyTriggerText, AKeyPressIsItsModifierWordsInOrderThenItsNameOrCharacters) {
  const struct {
    KeyModifiers modifiers;
    std::uint32_t keycode;
    std::string_view characters;
    std::optional<std::string> trigger;
  } cases[] = {
      {{.shift = true, .command = true}, keyK, "K", "super+shift+k"},
      {{.control = true, .option = true}, keyLeft, "", "alt+ctrl+left"},  // named, though it types nothing
      {{.control = true, .command = true}, keyI, "i", "super+ctrl+i"},
      {{.control = true, .option = true, .shift = true, .command = true}, keyA, "A", "super+shift+alt+ctrl+a"},
      {{}, keyA, "a", "a"},
      {{}, keyReturn, "\r", "enter"},
      {{.shift = true}, keyTab, "\t", "shift+tab"},
      {{.shift = true}, key1, "!", "shift+!"},  // the shifted character is the key
      {{.option = true}, keyF12, "x", "alt+f12"},
      {{.capsLock = true, .numericPad = true}, keyA, "a", "a"},  // never written
      {{.shift = true}, keyShiftL, "", std::nullopt},
      {{}, 0, "\xc3\x84", "\xc3\xa4"},  // Ä lower-cased past ASCII
  };
  // The keycode and characters are printed on failure, as the cases have no names.
  for (const auto& c : cases) {
    EXPECT_EQ(keyTriggerString(c.modifiers, c.keycode, c.characters), c.trigger) << c.keycode << " " << c.characters;
  }
}

// " Cmd + Shift + K " splits into three padded parts, which become "super", "shift" and "k" and
// are then sorted. The aliases are replaced before sorting, so "Opt+X" sorts as "alt" and "x".
TEST(KeyTriggerText, NormalizingSortsTrimmedLowerCasedPartsWithTheAliasesRead) {
  const struct {
    std::string_view text;
    std::string_view normalized;
  } cases[] = {
      {" Cmd + Shift + K ", "k+shift+super"},
      {"super+shift+k", "k+shift+super"},
      {"shift+super+k", "k+shift+super"},
      {"Opt+X", "alt+x"},
      {"ctrl+shift+super+s", "ctrl+s+shift+super"},
      {"super+shift++", "shift+super"},  // the plus key is lost
      {"\tcommand+option+q", "command+option+q"},  // only cmd and opt are aliases
      {"", ""},
      {"+++", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeKeyTrigger(c.text), c.normalized) << c.text;
}

}  // namespace
}  // namespace vorlix
