#pragma once

// Which cursor a frame draws, from the snapshot's cursor, the pre-edit,
// focus and the blink phase.

#include "renderer/CursorStyle.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

struct CursorChoice {
  CursorStyle style = CursorStyle::block;
  bool shown = false;
  constexpr bool operator==(const CursorChoice&) const = default;
};

// `blink_visible` is false during the off phase of a blinking cursor.
CursorChoice chooseCursor(const terminal::RenderSnapshot::Cursor& cursor, bool preedit, bool focused,
                          bool blink_visible) noexcept;

CursorStyle cursorStyleOf(terminal::CursorShape shape) noexcept;

}  // namespace nimbrel::renderer
