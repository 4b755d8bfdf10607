/*
 * Checks the modifier table against a real XKB keymap instead of repeating its numbers. Each
 * keysym is turned into a keycode by the keymap, looked up in the table, and compared with the
 * expected key and bit.
 */
#include "bridge/ModifierKeys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>
#include <vector>

#include "platform/XkbTranslator.h"

namespace vorlix::Input {
namespace {

// The keymap's own keycodes of the modifier keysyms are the table's.
TEST(ModifierKeys, TheKeycodesAreThoseOfTheKeymapsModifierKeys) {
  // The layout is named outright, so the result does not depend on the keyboard settings of the
  // machine running the test.
  const std::optional<XkbTranslator> keymap = XkbTranslator::fromNames({.layout = "us"});
  ASSERT_TRUE(keymap);
  struct Expected {
    std::uint32_t keysym;
    Key key;
    std::uint32_t bit;
  };
  const std::vector<Expected> modifiers = {
      {XKB_KEY_Shift_L, Key::shiftLeft, Mods::shift},       {XKB_KEY_Shift_R, Key::shiftRight, Mods::shift},
      {XKB_KEY_Control_L, Key::controlLeft, Mods::ctrl},    {XKB_KEY_Control_R, Key::controlRight, Mods::ctrl},
      {XKB_KEY_Alt_L, Key::altLeft, Mods::alt},             {XKB_KEY_Super_L, Key::metaLeft, Mods::super},
      {XKB_KEY_Super_R, Key::metaRight, Mods::super},       {XKB_KEY_Caps_Lock, Key::capsLock, Mods::caps},
  };
  for (const Expected& expected : modifiers) {
    const std::optional<std::uint32_t> keycode = keymap->keycodeOf(expected.keysym);
    // Asserted, not expected, because the next line dereferences it.
    ASSERT_TRUE(keycode) << expected.keysym;
    const std::optional<ModifierKey> modifier = modifierKeyOf(*keycode);
    ASSERT_TRUE(modifier) << *keycode;
    EXPECT_EQ(modifier->key, expected.key) << *keycode;
    EXPECT_EQ(modifier->bit, expected.bit) << *keycode;
    // Closes the circle: the key's own code must lead back to the keycode it was found by.
    EXPECT_EQ(keyCode(modifier->key), *keycode);
  }
  // An ordinary letter must not be taken for a modifier.
  EXPECT_FALSE(modifierKeyOf(*keymap->keycodeOf(XKB_KEY_a)));
}

}  // namespace
}  // namespace vorlix::Input
