// Inserting lines, deleting and erasing characters, and the alignment test.

#include <algorithm>
#include <utility>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// Splits wide characters at both ends of the cursor row's columns
// [first, end), and ends the row's soft wrap and the pending wrap.
void prepareRowEdit(Screen& screen, std::uint16_t first, std::uint16_t end) {
  screen.clearWideAtBoundary(first);
  screen.clearWideAtBoundary(end);
  // The flag goes only after both splits: at the right edge clearWideAtBoundary blanks a spacer
  // head just while the row's wrap flag is set, so ending the wrap earlier would leave the head
  // behind.
  screen.cursor.page_row->setWrap(false);
  screen.cursor.pending_wrap = false;
  screen.cursor.page_row->setDirty(true);
}

}  // namespace

// Works from the bottom margin up, so each row is copied before its own place is overwritten. With
// the cursor on row 1, bottom 5 and count 2, rows 5, 4 and 3 take rows 3, 2 and 1, then rows 2 and
// 1 are cleared.
void Terminal::insertLines(std::uint16_t count) noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  const ScrollingRegion& region = scrolling_region;
  if (count == 0 || !cursorInScrollingRegion()) return;
  active.dirty = true;
  const std::uint16_t rows_to_bottom = region.bottom - cursor.y + 1u;
  const std::uint16_t inserted = std::min(count, rows_to_bottom);

  if (Result<TrackedPin> row = active.pages.trackPin(cursor.pin->down(rows_to_bottom - 1u).pin); !row) {
    // No row has changed at this point, yet the cursor still goes to the left margin below.
    error_log::insertLinesTrackPinFailed(row.error());
  } else {
    for (std::uint16_t i = 0; i < rows_to_bottom; ++i) {
      const std::uint16_t below_cursor = rows_to_bottom - 1u - i;
      if (below_cursor >= inserted) {
        const Pin destination = **row;
        if (const Result<void> moved = moveRowWithinMargins(destination, destination.up(inserted).pin); !moved) {
          log(Level::error, "terminal", "insertLines increaseCapacity error err={}", moved.error());
          // Rows already moved stay where they are, and the cursor is still reloaded and placed
          // below.
          break;
        }
      } else {
        clearRowWithinMargins(**row);
      }
      (*row)->node->page.getRow((*row)->y).setDirty(true);
      // The pin never steps above the cursor's row, which may be the first row there is.
      if (below_cursor > 0) row->set((*row)->up(1).pin);
    }
  }
  // Rows moved between pages: the cursor's cached pointers are stale.
  active.cursorReload();
  active.cursorAbsolute(grid::Row(cursor.y), grid::Column(region.left));
  cursor.pending_wrap = false;
}

void Terminal::deleteChars(std::uint16_t count) noexcept {
  Screen& active = screen();
  const std::uint16_t x = active.cursor.x;
  const std::uint16_t right = scrolling_region.right;
  if (count == 0 || x < scrolling_region.left || x > right) return;
  const std::uint16_t deleted = std::min<std::uint16_t>(count, right - x + 1u);
  // A wide character half deleted and half kept must be blanked before the shift, or its tail
  // would move without it.
  active.clearWideAtBoundary(x + deleted);
  prepareRowEdit(active, x, right + 1u);

  Page& page = active.cursorPage();
  Row& row = *active.cursor.page_row;
  // Runs of `deleted` cells never overlap their destination.
  for (std::uint16_t from = x + deleted; from <= right; from += deleted) {
    // With x 1, right 5 and two deleted, columns 3 and 4 move to 1 and 2, then a last run of one
    // cell moves 5 to 3, and columns 4 and 5 are cleared.
    const std::uint16_t run = std::min<std::uint16_t>(deleted, right + 1u - from);
    page.moveCells(row, from, row, from - deleted, run);
  }
  active.clearCells(page, row, right + 1u - deleted, deleted);
}

void Terminal::eraseChars(std::uint16_t count) noexcept {
  Screen& active = screen();
  const std::uint16_t x = active.cursor.x;
  // A count of 0 erases one cell, and the limit is the screen's edge, not the right margin.
  std::uint16_t erased = std::min<std::uint16_t>(std::max<std::uint16_t>(count, 1), cols - x);
  // A wide character at the end takes its tail along.
  if (x + erased < cols && active.cursorRowCell(x + erased - 1u).wide() == Cell::Wide::wide) ++erased;
  prepareRowEdit(active, x, x + erased);
  // Only ISO protection (ESC V) guards cells against this erase.
  active.clearCellRange(active.cursorPage(), *active.cursor.page_row, x, x + erased,
                        active.protected_mode == ProtectedMode::iso);
}

Result<void> Terminal::decaln() noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  const Style previous = cursor.style;
  cursor.style.underline_color = {};
  cursor.style.flags = {};
  // This step can fail, so it comes before the region, the modes or any cell is touched.
  if (const Result<void> updated = active.manualStyleUpdate(); !updated) {
    cursor.style = previous;
    (void)active.manualStyleUpdate();
    return updated;
  }
  scrolling_region = {.top = 0, .bottom = std::uint16_t(rows - 1u), .left = 0, .right = std::uint16_t(cols - 1u)};
  modes.set(Mode::origin, false);
  cursor.pending_wrap = false;
  for (std::uint16_t y = 0; y < rows; ++y) {
    active.cursorAbsolute(grid::Row(y), grid::Column(0));
    Page& page = active.cursorPage();
    Row& row = *cursor.page_row;
    page.clearCells(row, 0, cols);
    for (Cell& cell : page.getCells(row)) {
      cell.setCodepoint(U'E');
      if (cursor.style_id == 0) continue;
      cell.setStyleId(cursor.style_id);
      // Style ids belong to a page's own set, so the id is the cursor's after its move to this
      // row, and each cell holding it takes one use.
      page.styles.use(page.memory.data(), cursor.style_id);
    }
    row.setStyled(cursor.style_id != 0);
    row.setDirty(true);
  }
  active.cursorAbsolute(grid::Row(0), grid::Column(0));
  return {};
}

}  // namespace nimbrel::terminal
