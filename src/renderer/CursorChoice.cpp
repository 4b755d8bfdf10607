/*
 * Picks a frame's cursor by a chain of early returns, whose order is the precedence.
 */
#include "renderer/CursorChoice.h"

namespace nimbrel::renderer {

CursorStyle cursorStyleOf(terminal::CursorShape shape) noexcept {
  switch (shape) {
    case terminal::CursorShape::bar:
      return CursorStyle::bar;
    case terminal::CursorShape::underline:
      return CursorStyle::underline;
    case terminal::CursorShape::block:
      break;
  }
  return CursorStyle::block;
}

CursorChoice chooseCursor(const terminal::RenderSnapshot::Cursor& cursor, bool preedit, bool focused,
                          bool blink_visible) noexcept {
  constexpr CursorChoice none{};
  if (!cursor.viewport) return none;
  // Pre-edit and password input come before the visibility test, so either shows a cursor even
  // when it is hidden.
  if (preedit) return {CursorStyle::block, true};
  if (cursor.password_input) return {CursorStyle::lock, true};
  if (!cursor.visible) return none;
  // Returns before the blink test, so an unfocused cursor stays steady.
  if (!focused) return {CursorStyle::block_hollow, true};
  if (cursor.blinking && !blink_visible) return none;
  return {cursorStyleOf(cursor.shape), true};
}

}  // namespace nimbrel::renderer
