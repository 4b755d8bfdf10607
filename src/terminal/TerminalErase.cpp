// Erase in display and erase in line on the active screen.

#include <algorithm>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal {

namespace {

// Every placement on the screen goes, and the images nothing shows then.
constexpr kitty::graphics::Delete all_images{.kind = kitty::graphics::Delete::Kind::all, .delete_data = true};

struct Columns {
  std::size_t first;
  std::size_t end;
};

}  // namespace

void Terminal::eraseDisplay(EraseDisplay mode, bool protected_) noexcept {
  Screen& active = screen();
  const bool keep = protected_ || active.protected_mode == ProtectedMode::iso;
  const std::uint16_t y = active.cursor.y;
  switch (mode) {
    case EraseDisplay::below:
      eraseLine(EraseLine::right, protected_);
      if (y + 1u < active.rows()) active.clearRows({point::Tag::active, 0, y + 1u}, std::nullopt, keep);
      return;
    case EraseDisplay::above:
      eraseLine(EraseLine::left, protected_);
      if (y > 0) {
        active.clearRows({point::Tag::active, 0, 0}, point::Point{point::Tag::active, std::uint16_t(active.cols() - 1u), y - 1u},
                         keep);
      }
      return;
    case EraseDisplay::complete: {
      // A prompt on the last row: keep what the screen showed in the
      // scrollback rather than losing it.
      const bool primary = screens.active_key == ScreenKey::primary;
      const Pin bottom = *active.pages.pin({point::Tag::active, 0, active.rows() - 1u});
      if (primary && bottom.node->page.getRow(bottom.y).semanticPrompt() != Row::SemanticPrompt::none) {
        const Result<void> cleared = active.scrollClear();
        // Reloaded either way: rows added before a failure moved the cursor's row too.
        active.cursorReload();
        if (cleared) active.dirty = true;
      }
      active.clearRows({point::Tag::active, 0, 0}, std::nullopt, keep);
      active.cursor.pending_wrap = false;
      kitty::graphics::deleteImages(*this, all_images);
      screen_clear_dirty = true;
      return;
    }
    case EraseDisplay::scrollback:
      active.pages.eraseRows({point::Tag::history, 0, 0}, std::nullopt);
      active.cursorReload();
      return;
    case EraseDisplay::scroll_complete: {
      const Result<void> cleared = active.scrollClear();
      active.cursorReload();
      if (!cleared) {
        log(Level::warning, "terminal", "scroll clear failed, doing a normal clear err={}", cleared.error());
        eraseDisplay(EraseDisplay::complete, protected_);
        return;
      }
      active.dirty = true;
      active.cursor.pending_wrap = false;
      kitty::graphics::deleteImages(*this, all_images);
      return;
    }
  }
}

void Terminal::eraseLine(EraseLine mode, bool protected_) noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  const std::size_t x = cursor.x;
  const std::size_t cols = active.cols();
  Columns columns{0, cols};
  switch (mode) {
    case EraseLine::right:
      // From the left half when the cursor is on a wide character's right half.
      columns.first = x > 0 && cursor.page_cell->wide() == Cell::Wide::spacer_tail ? x - 1 : x;
      active.cursorResetWrap();
      break;
    case EraseLine::left:
      columns.end = std::min(cols, x + (cursor.page_cell->wide() == Cell::Wide::wide ? 2 : 1));
      break;
    case EraseLine::complete:
      break;
    case EraseLine::right_unless_pending_wrap:
      error_log::eraseLineModeUnimplemented(enumText(mode));
      return;
  }
  cursor.pending_wrap = false;
  cursor.page_row->setDirty(true);
  const bool keep = protected_ || active.protected_mode == ProtectedMode::iso;
  active.clearCellRange(active.cursorPage(), *cursor.page_row, columns.first, columns.end, keep);
}

}  // namespace nimbrel::terminal
