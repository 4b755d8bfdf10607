/*
 * Runs a table of cursor states through chooseCursor and compares both the style and the shown
 * flag.
 */
#include <gtest/gtest.h>

#include "renderer/CursorChoice.h"

namespace nimbrel::renderer {
namespace {

using Cursor = terminal::RenderSnapshot::Cursor;
using terminal::CursorShape;

TEST(CursorChoice, FollowsPlacePreeditPasswordModeFocusAndBlink) {
  struct Case {
    const char* name;
    // Rows fill these by position; all are bool, so a swapped pair would compile unnoticed.
    bool in_viewport, preedit, password, visible, blinking, focused, blink_visible;
    CursorShape shape;
    CursorChoice expected;
  };
  constexpr CursorChoice none{};
  // Several rows also set flags that a later rule would act on, to show that the earlier one wins:
  // the password row is hidden, unfocused and in the off phase, yet expects the lock. Its bar
  // shape differs from the expected style, so a wrong fall-through would show.
  const Case cases[] = {
      {"outside the viewport", false, true, true, true, false, true, true, CursorShape::bar, none},
      {"pre-edit", true, true, true, false, true, false, false, CursorShape::bar, {CursorStyle::block, true}},
      {"password", true, false, true, false, true, false, false, CursorShape::bar, {CursorStyle::lock, true}},
      {"hidden mode", true, false, false, false, false, true, true, CursorShape::bar, none},
      {"unfocused", true, false, false, true, true, false, false, CursorShape::bar,
       {CursorStyle::block_hollow, true}},
      {"blink off", true, false, false, true, true, true, false, CursorShape::bar, none},
      {"blink on", true, false, false, true, true, true, true, CursorShape::bar, {CursorStyle::bar, true}},
      {"steady in the off phase", true, false, false, true, false, true, false, CursorShape::underline,
       {CursorStyle::underline, true}},
      {"block", true, false, false, true, false, true, true, CursorShape::block, {CursorStyle::block, true}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Cursor cursor;
    // An empty optional is what puts the cursor outside the viewport; a default place is enough,
    // as the choice does not read its coordinates.
    if (test.in_viewport) cursor.viewport = Cursor::Place{};
    cursor.password_input = test.password;
    cursor.visible = test.visible;
    cursor.blinking = test.blinking;
    cursor.shape = test.shape;
    EXPECT_EQ(chooseCursor(cursor, test.preedit, test.focused, test.blink_visible), test.expected);
  }
}

}  // namespace
}  // namespace nimbrel::renderer
