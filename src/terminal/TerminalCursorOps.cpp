// Cursor moves, tab stops and the scroll margins.

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// Runs `edit` with the cursor at the region's top-left, then puts the
// cursor back where it was with its pending wrap.
template <class Edit>
void atRegionTopLeft(Terminal& terminal, Edit edit) {
  Screen& screen = terminal.screen();
  // Copied as plain numbers because `edit` moves the cursor: insertLines leaves it at the left
  // margin.
  const std::uint16_t x = screen.cursor.x;
  const std::uint16_t y = screen.cursor.y;
  const bool pending_wrap = screen.cursor.pending_wrap;
  // Line insertion does nothing outside the region, so the cursor has to stand inside it first.
  screen.cursorAbsolute(grid::Row(terminal.scrolling_region.top), grid::Column(terminal.scrolling_region.left));
  edit();
  screen.cursorAbsolute(grid::Row(y), grid::Column(x));
  screen.cursor.pending_wrap = pending_wrap;
}

// The cursor's home after a margin change: the region's top-left in origin
// mode, else the screen's.
void cursorHome(Terminal& terminal) {
  // The margins must be stored before this call, since origin mode reads the new ones.
  const bool origin = terminal.modes.get(Mode::origin);
  terminal.screen().cursorAbsolute(grid::Row(origin ? terminal.scrolling_region.top : 0),
                                   grid::Column(origin ? terminal.scrolling_region.left : 0));
  terminal.screen().cursor.pending_wrap = false;
}

// A margin pair from 1-based values, 0 meaning the default; none when the
// first does not lie before the second.
std::optional<std::pair<std::uint16_t, std::uint16_t>> marginPair(std::uint16_t first, std::uint16_t last,
                                                                   std::uint16_t size) {
  // With a size of 24, (0, 0) gives 0 to 23, (20, 99) gives 19 to 23, and (5, 5) gives none. A
  // pair that passes therefore spans at least two rows or columns.
  const std::uint16_t from = std::max<std::uint16_t>(first, 1);
  const std::uint16_t to = last == 0 ? size : std::min(last, size);
  if (from >= to) return std::nullopt;
  return std::pair{std::uint16_t(from - 1), std::uint16_t(to - 1)};
}

}  // namespace

void Terminal::carriageReturn() noexcept {
  Screen::Cursor& cursor = screen().cursor;
  cursor.pending_wrap = false;
  const std::uint16_t left = scrolling_region.left;
  // With the left margin at 10, a cursor at 12 goes to 10 and one at 4 goes to 0, or to 10 in
  // origin mode.
  const bool to_margin = modes.get(Mode::origin) || cursor.x >= left;
  screen().cursorToColumn(grid::Column(to_margin ? left : 0));
}

void Terminal::cursorUp(grid::Count count) noexcept {
  Screen::Cursor& cursor = screen().cursor;
  cursor.pending_wrap = false;
  // The farthest the cursor may go. With the top margin at 5, row 8 allows 3 rows and row 3,
  // already above the region, also allows 3, up to row 0.
  const std::uint16_t limit = cursor.y >= scrolling_region.top ? cursor.y - scrolling_region.top : cursor.y;
  const std::uint16_t n = std::min(std::max<std::uint16_t>(count.value, 1), limit);
  if (n > 0) screen().cursorAbsolute(grid::Row(cursor.y - n), grid::Column(cursor.x));
}

void Terminal::cursorDown(grid::Count count) noexcept {
  Screen::Cursor& cursor = screen().cursor;
  cursor.pending_wrap = false;
  // With 24 rows and the bottom margin at 19, row 15 allows 4 rows and row 21 allows 2.
  const std::uint16_t limit =
      cursor.y <= scrolling_region.bottom ? scrolling_region.bottom - cursor.y : rows - 1u - cursor.y;
  const std::uint16_t n = std::min(std::max<std::uint16_t>(count.value, 1), limit);
  if (n > 0) screen().cursorDown(grid::Count(n));
}

void Terminal::cursorRight(grid::Count count) noexcept {
  Screen::Cursor& cursor = screen().cursor;
  cursor.pending_wrap = false;
  const std::uint16_t limit =
      cursor.x <= scrolling_region.right ? scrolling_region.right - cursor.x : cols - 1u - cursor.x;
  // The count is cut to the limit before it is added, so a huge count cannot overflow the column.
  screen().cursorToColumn(grid::Column(cursor.x + std::min(std::max<std::uint16_t>(count.value, 1), limit)));
}

void Terminal::cursorLeft(grid::Count count) noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  std::uint16_t n = std::max<std::uint16_t>(count.value, 1);
  const bool extended = modes.get(Mode::reverse_wrap_extended);
  // Without reverse wrap the move ignores the left margin and stops at column 0.
  if (!modes.get(Mode::wraparound) || !(extended || modes.get(Mode::reverse_wrap))) {
    active.cursorToColumn(grid::Column(cursor.x - std::min(n, cursor.x)));
    cursor.pending_wrap = false;
    return;
  }
  // Clearing a pending wrap uses up one step, so a count of 1 leaves the cursor in its column.
  if (cursor.pending_wrap) {
    cursor.pending_wrap = false;
    --n;
  }
  const ScrollingRegion& region = scrolling_region;
  // Fixed for the whole move, even after wrapping to other rows.
  const std::uint16_t left_limit = cursor.x < region.left ? 0 : region.left;
  if (!extended && cursor.x == left_limit && cursor.y <= region.top) {
    active.cursorAbsolute(grid::Row(region.top), grid::Column(cursor.x));
    return;
  }
  // Each pass walks to the left limit, then spends one step on the wrap. With full margins at 80
  // columns, column 2 and a count of 5: two steps reach column 0, the wrap to column 79 takes one,
  // and the last two end at column 77.
  while (true) {
    const std::uint16_t step = std::min<std::uint16_t>(n, cursor.x - left_limit);
    active.cursorToColumn(grid::Column(cursor.x - step));
    n -= step;
    if (n == 0) return;
    if (extended) {
      // The extended mode goes round from the region's top row to its bottom row; a cursor that
      // started above the region stops at row 0 instead.
      if (cursor.y == region.top) {
        active.cursorAbsolute(grid::Row(region.bottom), grid::Column(region.right));
      } else if (cursor.y == 0) {
        return;
      } else {
        active.cursorAbsolute(grid::Row(cursor.y - 1u), grid::Column(region.right));
      }
    } else {
      if (cursor.y == region.top || cursor.y == 0) return;
      // Row 0 was ruled out just above, so there is a row to look at. Its wrap flag tells whether
      // its text ran on into this one.
      const PinMove above = cursor.pin->up(1);
      if (!above.pin.node->page.getRow(above.pin.y).wrap()) return;
      active.cursorAbsolute(grid::Row(cursor.y - 1u), grid::Column(region.right));
    }
    --n;
  }
}

void Terminal::setCursorPos(grid::Row row, grid::Column col) noexcept {
  const bool origin = modes.get(Mode::origin);
  const ScrollingRegion& region = scrolling_region;
  // The sums are unsigned so that an offset plus a large parameter does not overflow 16 bits. The
  // limits are 1-based, hence the final - 1. In origin mode with margins 10 to 19, column 5 gives
  // min(20, 15) - 1 = 14 and column 50 gives 19.
  const unsigned x_offset = origin ? region.left : 0;
  const unsigned y_offset = origin ? region.top : 0;
  const unsigned x_limit = origin ? region.right + 1u : cols;
  const unsigned y_limit = origin ? region.bottom + 1u : rows;
  Screen& active = screen();
  active.cursor.pending_wrap = false;
  const auto x = std::uint16_t(std::min(x_limit, x_offset + std::max<unsigned>(col.value, 1)) - 1);
  const auto y = std::uint16_t(std::min(y_limit, y_offset + std::max<unsigned>(row.value, 1)) - 1);
  if (y == active.cursor.y) {
    active.cursorToColumn(grid::Column(x));
  } else {
    active.cursorAbsolute(grid::Row(y), grid::Column(x));
  }
}

void Terminal::reverseIndex() noexcept {
  const Screen::Cursor& cursor = screen().cursor;
  const ScrollingRegion& region = scrolling_region;
  // Only the region's top row, between the side margins, scrolls; elsewhere this is a plain move
  // up, which stays put on row 0.
  if (cursor.y != region.top || cursor.x < region.left || cursor.x > region.right) {
    cursorUp(grid::Count(1));
    return;
  }
  atRegionTopLeft(*this, [&] { insertLines(1); });
}

void Terminal::scrollDown(std::uint16_t count) noexcept {
  // Blank rows inserted at the region's top push the others down, and the bottom ones drop out.
  atRegionTopLeft(*this, [&] { insertLines(count); });
}

void Terminal::tabSet() noexcept { tabstops.set(screen().cursor.x); }

void Terminal::tabClearCurrent() noexcept { tabstops.unset(screen().cursor.x); }

void Terminal::tabReset() noexcept { tabstops.reset(); }

void Terminal::saveCursorOrResetLeftRight() noexcept {
  if (modes.get(Mode::enable_left_and_right_margin)) {
    // Zeros stand for the full width; setting them also sends the cursor home.
    setLeftAndRightMargin(0, 0);
  } else {
    saveCursor();
  }
}

void Terminal::setTopAndBottomMargin(std::uint16_t top, std::uint16_t bottom) noexcept {
  const auto margins = marginPair(top, bottom, rows);
  // A rejected pair leaves both the margins and the cursor untouched.
  if (!margins) return;
  std::tie(scrolling_region.top, scrolling_region.bottom) = *margins;
  cursorHome(*this);
}

void Terminal::setLeftAndRightMargin(std::uint16_t left, std::uint16_t right) noexcept {
  if (!modes.get(Mode::enable_left_and_right_margin)) return;
  const auto margins = marginPair(left, right, cols);
  if (!margins) return;
  std::tie(scrolling_region.left, scrolling_region.right) = *margins;
  cursorHome(*this);
}

}  // namespace nimbrel::terminal
