/*
 * Pins the layout table to known keycodes in both directions, from character to key and from Qt
 * key back to keycode, and checks what happens to characters and keys the table lacks.
 */
#include "ui/surface/UsKeyboard.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

using vorlix::ui::UsKey;

// Keycodes from Linux's input event codes (KEY_A is 30), plus 8.
TEST(UsKeyboard, EachCharacterIsTypedByItsKeyOfTheUsLayoutShiftedWhereItNeedsShift) {
  // "1" and "!" sit on the same key, 10, and differ in shift and Qt key; both Qt keys must lead
  // back to 10.
  const struct {
    const char* text;
    unsigned keycode;
    bool shift;
    int qt_key;
  } cases[] = {
      {"a", 38, false, Qt::Key_A},      {"A", 38, true, Qt::Key_A},           {"1", 10, false, Qt::Key_1},
      {"!", 10, true, Qt::Key_Exclam},  {"$", 13, true, Qt::Key_Dollar},      {"(", 18, true, Qt::Key_ParenLeft},
      {"+", 21, true, Qt::Key_Plus},    {" ", 65, false, Qt::Key_Space},      {"\r", 36, false, Qt::Key_Return},
      {"\b", 22, false, Qt::Key_Backspace}, {";", 47, false, Qt::Key_Semicolon}, {"'", 48, false, Qt::Key_Apostrophe},
      {"\\", 51, false, Qt::Key_Backslash}, {"%", 14, true, Qt::Key_Percent}, {"/", 61, false, Qt::Key_Slash},
      {"<", 59, true, Qt::Key_Less},    {"*", 17, true, Qt::Key_Asterisk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto keys = vorlix::ui::usKeysTyping(c.text);
    // Stops here on a refusal, since keys->size() below needs a value.
    ASSERT_TRUE(keys.has_value()) << keys.error();
    ASSERT_EQ(keys->size(), 1u);
    const UsKey& key = keys->front();
    EXPECT_EQ(key.keycode, c.keycode);
    EXPECT_EQ(key.shift, c.shift);
    EXPECT_EQ(key.qt_key, c.qt_key);
    EXPECT_EQ(key.character, char32_t(static_cast<unsigned char>(c.text[0])));
    // A synthetic event of that Qt key reaches the core as the same key.
    EXPECT_EQ(vorlix::ui::usKeycodeOf(c.qt_key), c.keycode);
  }
}

TEST(UsKeyboard, AnotherLayoutsCharacterIsRefusedByName) {
  // The bytes c3 a9 are one character, U+00E9. The "o", "k" and space before it are on the layout,
  // so the error must pass over them and name the fourth.
  const auto keys = vorlix::ui::usKeysTyping("ok \xc3\xa9");
  ASSERT_FALSE(keys.has_value());
  EXPECT_EQ(keys.error(), "no key of the us layout types U+00E9");
}

TEST(UsKeyboard, BacktabIsTheTabKeyAndAKeyWithoutACharacterHasNone) {
  // Tab is 15 in Linux's codes, and 15 + 8 is 23.
  EXPECT_EQ(vorlix::ui::usKeycodeOf(Qt::Key_Backtab), 23u);
  EXPECT_EQ(vorlix::ui::usKeycodeOf(Qt::Key_Tab), 23u);
  // F1 has a key on the keyboard but types no character, so the table never sees it.
  EXPECT_EQ(vorlix::ui::usKeycodeOf(Qt::Key_F1), 0u);
}

}  // namespace
