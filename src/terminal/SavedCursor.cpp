// DEC save and restore cursor on the active screen.

#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

void Terminal::saveCursor() noexcept {
  Screen& active = screen();
  const Screen::Cursor& cursor = active.cursor;
  active.saved_cursor = SavedCursor{
      .x = cursor.x,
      .y = cursor.y,
      .style = cursor.style,
      .protected_ = cursor.protected_,
      .pending_wrap = cursor.pending_wrap,
      .origin = modes.get(Mode::origin),
      .charset = cursor.charset,
  };
}

void Terminal::restoreCursor() noexcept {
  Screen& active = screen();
  // The slot is read but not emptied, so a second restore brings back the same state.
  const SavedCursor saved = active.saved_cursor.value_or(SavedCursor{});
  // A style that cannot be set is only logged; the rest of the cursor is still restored.
  if (const Result<void> updated = active.setStyleOrDefault(saved.style); !updated) {
    log(Level::warning, "terminal", "restoreCursor error updating style err={}", updated.error());
  }
  active.cursor.charset = saved.charset;
  modes.set(Mode::origin, saved.origin);
  active.cursor.protected_ = saved.protected_;
  // Clamped to the last row and column: a saved x of 100 on a screen 8 columns wide becomes 7.
  active.cursorAbsolute(grid::Row(std::min<std::uint16_t>(saved.y, active.rows() - 1u)),
                        grid::Column(std::min<std::uint16_t>(saved.x, active.cols() - 1u)));
  // Set after the move, so that the saved value stands whatever the move does to the flag.
  active.cursor.pending_wrap = saved.pending_wrap;
}

}  // namespace nimbrel::terminal
