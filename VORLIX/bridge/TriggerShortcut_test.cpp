/*
 * Runs one table of triggers through the conversion and compares each result with the whole
 * expected shortcut, key and modifiers together. The rows cover characters, named and function
 * keys, values at the edges of their ranges, and triggers that must give none.
 */
#include "bridge/TriggerShortcut.h"

#include <gtest/gtest.h>

namespace {

using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::KeyModifiers;

struct Case {
  // Printed when the row fails, since all rows share the same source line in the loop.
  const char* what;
  nimbrel_input_trigger_s trigger;
  // None where no menu can show the trigger.
  std::optional<KeyboardShortcut> shortcut;
};

// Two bits at once, so the row using it shows that one modifier does not hide the other.
constexpr std::int32_t shiftSuper = NIMBREL_MODS_SHIFT | NIMBREL_MODS_SUPER;

TEST(TriggerShortcut, TriggersBecomeTheShortcutsMenusCarry) {
  // In the first row shift comes from the modifier bits and not from the capital letter: 'A'
  // becomes "a" with shift still set. 0xD800 is the first surrogate and 0x110000 the first value
  // past Unicode's last code point 0x10FFFF, so both must give none.
  const Case cases[] = {
      {"an upper-case character is its lower-case key",
       {NIMBREL_TRIGGER_UNICODE, 'A', shiftSuper},
       KeyboardShortcut{KeyEquivalent("a"), {.shift = true, .command = true}}},
      {"a character without case", {NIMBREL_TRIGGER_UNICODE, '=', NIMBREL_MODS_SUPER},
       KeyboardShortcut{KeyEquivalent("="), {.command = true}}},
      {"a letter beyond ASCII", {NIMBREL_TRIGGER_UNICODE, U'Ä', NIMBREL_MODS_CTRL},
       KeyboardShortcut{KeyEquivalent("ä"), {.control = true}}},
      {"a character lower-casing to two takes the first", {NIMBREL_TRIGGER_UNICODE, U'İ', 0},
       KeyboardShortcut{KeyEquivalent("i"), {}}},
      {"a surrogate", {NIMBREL_TRIGGER_UNICODE, 0xD800, 0}, std::nullopt},
      {"past the last code point", {NIMBREL_TRIGGER_UNICODE, 0x110000, 0}, std::nullopt},
      {"the up arrow", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_ARROW_UP, NIMBREL_MODS_ALT},
       KeyboardShortcut{KeyEquivalent::upArrow(), {.option = true}}},
      {"delete is the forward delete", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_DELETE_, 0},
       KeyboardShortcut{KeyEquivalent::forwardDelete(), {}}},
      {"backspace is the backward delete", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_BACKSPACE, 0},
       KeyboardShortcut{KeyEquivalent::deleteKey(), {}}},
      {"enter is return", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_ENTER, NIMBREL_MODS_SHIFT},
       KeyboardShortcut{KeyEquivalent::returnKey(), {.shift = true}}},
      {"a function key", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_F11, 0},
       KeyboardShortcut{KeyEquivalent::functionKey(11), {}}},
      {"the last function key", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_F25, NIMBREL_MODS_CTRL},
       KeyboardShortcut{KeyEquivalent::functionKey(25), {.control = true}}},
      {"a key no menu carries", {NIMBREL_TRIGGER_PHYSICAL, NIMBREL_KEY_PRINT_SCREEN, NIMBREL_MODS_SUPER}, std::nullopt},
      {"no trigger", {}, std::nullopt},
      {"any key", {NIMBREL_TRIGGER_CATCH_ALL, 0, NIMBREL_MODS_SUPER}, std::nullopt},
      {"caps lock and sides are dropped",
       {NIMBREL_TRIGGER_UNICODE, 'k', NIMBREL_MODS_CTRL | NIMBREL_MODS_CTRL_RIGHT | NIMBREL_MODS_CAPS},
       KeyboardShortcut{KeyEquivalent("k"), {.control = true}}},
  };
  // EXPECT_EQ goes on after a mismatch, so one run reports every failing row.
  for (const Case& c : cases) EXPECT_EQ(vorlix::keyboardShortcutForTrigger(c.trigger), c.shortcut) << c.what;
}

}  // namespace
