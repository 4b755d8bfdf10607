/*
 * Checks that the input enums survive the trip to their names and back, and that their values,
 * modifier bits and whole key events arrive at the core as its own constants. Keycodes come from
 * bridge/InputKeys.h, so the key event tests cover both headers together.
 */
#include "bridge/Input.h"

#include <string>

#include <gtest/gtest.h>

#include "bridge/InputKeys.h"

namespace {

namespace Input = vorlix::Input;

TEST(Input, RawNamesReadBackAndNothingElseReads) {
  for (auto action : {Input::Action::release, Input::Action::press, Input::Action::repeat}) {
    EXPECT_EQ(Input::actionNamed(Input::rawName(action)), action);
  }
  for (auto state : {Input::MouseState::release, Input::MouseState::press}) {
    EXPECT_EQ(Input::mouseStateNamed(Input::rawName(state)), state);
  }
  // Covers the twelve buttons, unknown (0) to eleven (11); the same number must come out as the
  // core's value.
  for (int position = 0; position <= 11; ++position) {
    const auto button = static_cast<Input::MouseButton>(position);
    EXPECT_EQ(Input::mouseButtonNamed(Input::rawName(button)), button);
    EXPECT_EQ(Input::toCore(button), position);
  }
  EXPECT_EQ(Input::rawName(Input::MouseButton::eleven), "eleven");
  // "Press" is a display name, and "repeat" below is a raw name of Action but not of MouseState,
  // so neither search may accept it.
  EXPECT_EQ(Input::actionNamed("Press"), std::nullopt);
  EXPECT_EQ(Input::mouseStateNamed("repeat"), std::nullopt);
  EXPECT_EQ(Input::mouseButtonNamed(""), std::nullopt);
}

TEST(Input, MomentumIsItsPosition) {
  // 6 is mayBegin, the last momentum; 7 below is the first value refused.
  for (std::uint8_t raw = 0; raw <= 6; ++raw) {
    const auto momentum = Input::momentumFromRaw(raw);
    ASSERT_TRUE(momentum);
    EXPECT_EQ(Input::toCore(*momentum), raw);
  }
  EXPECT_EQ(Input::momentumFromRaw(6), Input::Momentum::mayBegin);
  EXPECT_EQ(Input::momentumFromRaw(7), std::nullopt);
  EXPECT_EQ(Input::displayName(Input::Momentum::mayBegin), "May Begin");
}

TEST(Input, OnlyTheFirstMouseButtonsHaveDisplayNames) {
  EXPECT_EQ(Input::displayName(Input::MouseButton::middle), "Middle");
  EXPECT_EQ(Input::displayName(Input::MouseButton::four), std::nullopt);
}

TEST(Input, KeyEventBecomesTheCoreRecordFieldByField) {
  // Kept in a named variable because the record made from it points into its text; a temporary
  // would be gone before key.text is read.
  const Input::KeyEvent event{.action = Input::Action::repeat,
                              .keycode = *Input::keyCode(Input::Key::c),
                              .text = "c",
                              .composing = true,
                              .mods = {Input::Mods::ctrl | Input::Mods::ctrlRight},
                              .consumedMods = {Input::Mods::shift},
                              .unshiftedCodepoint = 'c'};
  const nimbrel_input_key_s key = Input::toCore(event);
  EXPECT_EQ(key.action, NIMBREL_KEY_REPEAT);
  // The C key has evdev code 46, and 46 + 8 = 54.
  EXPECT_EQ(key.keycode, 54U);
  // Both bits must arrive, 2 | 128 = 130: the side is told in addition to the modifier, not in its
  // place.
  EXPECT_EQ(key.mods, NIMBREL_MODS_CTRL | NIMBREL_MODS_CTRL_RIGHT);
  EXPECT_EQ(key.consumed_mods, NIMBREL_MODS_SHIFT);
  ASSERT_NE(key.text, nullptr);
  EXPECT_STREQ(key.text, "c");
  EXPECT_EQ(key.unshifted_codepoint, U'c');
  EXPECT_TRUE(key.composing);
}

TEST(Input, KeyEventOfAKeyWithoutKeycodeReachesTheCoreWithZeroAndNoText) {
  // The clear key of a numeric keypad has no keycode on Linux.
  const Input::KeyEvent event{.keycode = Input::keyCode(Input::Key::numpadClear).value_or(0)};
  const nimbrel_input_key_s key = Input::toCore(event);
  EXPECT_EQ(key.keycode, 0U);
  EXPECT_EQ(key.text, nullptr);
  // The event names no action, so this is the default of KeyEvent.
  EXPECT_EQ(key.action, NIMBREL_KEY_PRESS);
}

TEST(Input, ShortcutModifiersDropLocksAndSides) {
  const vorlix::KeyModifiers modifiers = Input::keyModifiers(
      {Input::Mods::shift | Input::Mods::super | Input::Mods::caps | Input::Mods::superRight | Input::Mods::num});
  // Command comes from the super bit; superRight, caps and num leave no trace.
  EXPECT_EQ(modifiers, (vorlix::KeyModifiers{.shift = true, .command = true}));
  EXPECT_EQ(Input::keyModifiers({Input::Mods::ctrl | Input::Mods::alt}),
            (vorlix::KeyModifiers{.control = true, .option = true}));
}

// Every set of the four shortcut modifiers comes back through the core's
// bits; caps lock is carried, the keypad is not a modifier of the core.
TEST(Input, EventModifiersBecomeTheCoresBitsAndBack) {
  // The loop's bits are this test's own count of combinations, not the core's layout. With bits =
  // 5, control and shift are held, which become 2 | 1 = 3 in Mods and return as control and shift.
  for (unsigned bits = 0; bits < 16; ++bits) {
    const vorlix::KeyModifiers modifiers{
        .control = (bits & 1) != 0, .option = (bits & 2) != 0, .shift = (bits & 4) != 0, .command = (bits & 8) != 0};
    EXPECT_EQ(Input::keyModifiers(Input::modsFromEventFlags(modifiers)), modifiers) << bits;
  }
  // Only the caps bit, 16, may be set; numericPad must not turn into Mods::num.
  EXPECT_EQ(Input::modsFromEventFlags({.capsLock = true, .numericPad = true}), Input::Mods{Input::Mods::caps});
}

}  // namespace
