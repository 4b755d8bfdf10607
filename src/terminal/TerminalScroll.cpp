// Line feed, scrolling the region and deleting lines.

#include <algorithm>
#include <utility>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// True for a cell whose character has further codepoints attached, such as a combining accent.
bool isGraphemeCell(const Cell& cell) { return cell.contentTag() == Cell::ContentTag::codepoint_grapheme; }

// Leaves a wide character's cell empty and narrow; its style stays.
void eraseWideCell(Page& page, Row& row, Cell& cell) {
  // The attached codepoints go before the cell is emptied. The row's flag is then worked out from
  // its cells again, since another cell may still have a grapheme.
  if (isGraphemeCell(cell)) {
    page.clearGrapheme(cell);
    row.setGrapheme(std::ranges::any_of(page.getCells(row), isGraphemeCell));
  }
  cell.setCodepoint(0);
  cell.setWide(Cell::Wide::narrow);
}

// The semantic content of a line feed: a prompt continues on the new row,
// unless it was to end with the line.
void markLineFeed(Screen::Cursor& cursor) {
  // Works on the row the cursor stands on now, so index calls it after moving or scrolling. The
  // end-of-line flag is used up by one line feed.
  if (cursor.semantic_content == 0) return;
  if (cursor.semantic_content_clear_eol) {
    cursor.semantic_content = 0;
    cursor.semantic_content_clear_eol = false;
  } else {
    cursor.page_row->setSemanticPrompt(Row::SemanticPrompt::prompt_continuation);
  }
}

// Index on the region's bottom row: the region scrolls up by one.
Result<void> scrollRegionAtBottom(Terminal& terminal) {
  Screen& active = terminal.screen();
  const ScrollingRegion& region = terminal.scrolling_region;
  const bool full_width = region.left == 0 && region.right == terminal.cols - 1u;
  // Such a region takes the cursor's own scroll, which can pass the top row to the scrollback. The
  // cursor must already be on the region's bottom row.
  if (full_width && region.top == 0) return active.cursorDownScroll();
  // Coloured blanks take the row-by-row way of deleting a line.
  if (!full_width || active.cursor.style.bg_color.tag != Style::Color::Tag::none) return terminal.scrollUp(1);

  // The second argument is how many rows below the erased one move up: a region from 5 to 9 gives
  // 4, and a one-row region gives 0.
  return active.eraseActiveRowBounded(region.top, std::uint32_t(region.bottom - region.top));
}

}  // namespace

// All four bounds are inclusive.
bool Terminal::cursorInScrollingRegion() const noexcept {
  const Screen::Cursor& cursor = screen().cursor;
  const ScrollingRegion& region = scrolling_region;
  return cursor.y >= region.top && cursor.y <= region.bottom && cursor.x >= region.left && cursor.x <= region.right;
}

// Wide characters cut by a margin are erased first; otherwise half of one would remain outside the
// cleared columns.
void Terminal::clearRowWithinMargins(const Pin& at) noexcept {
  Page& page = at.node->page;
  Row& row = page.getRow(at.y);
  clearWideAtMargins(page, row);
  screen().clearCells(page, row, scrolling_region.left, scrolling_region.right - scrolling_region.left + 1u);
}

// Afterwards the source row does not reliably hold its old content: within a page, a full-width
// move swaps the two rows. The caller has to overwrite or clear the source later, as deleteLines
// does.
Result<void> Terminal::moveRowWithinMargins(const Pin destination, const Pin source) noexcept {
  const ScrollingRegion& region = scrolling_region;
  Page& dst_page = destination.node->page;
  Row& dst_row = dst_page.getRow(destination.y);
  Page& src_page = source.node->page;
  Row& src_row = src_page.getRow(source.y);
  clearWideAtMargins(dst_page, dst_row);
  clearWideAtMargins(src_page, src_row);
  const bool full_width = region.left == 0 && region.right >= cols - 1u;
  // Whole rows lose their old neighbours, so a wrap mark left on either would join lines that do
  // not belong together.
  if (full_width) {
    for (Row* row : {&dst_row, &src_row}) {
      row->setWrap(false);
      row->setCont(false);
    }
  }
  // Rows of different pages cannot trade places, so the cells are copied. That can make the
  // destination page grow, and it is the step here that can fail. Its end column is exclusive,
  // hence the + 1.
  if (destination.node != source.node) {
    TRY(screen().cloneRowGrowing(destination.node, destination.y, src_page, src_row, region.left,
                                          region.right + 1u));
  } else if (full_width) {
    std::swap(dst_row, src_row);
  } else {
    dst_page.moveCells(src_row, region.left, dst_row, region.left, region.right - region.left + 1u);
  }
  return {};
}

// Outside the region the cursor moves down until the screen's last row; above the region's bottom
// it just moves down. On the bottom row the region scrolls, but only if the cursor is also between
// the side margins; otherwise nothing moves.
Result<void> Terminal::index() noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  const ScrollingRegion& region = scrolling_region;
  cursor.pending_wrap = false;
  Result<void> scrolled;
  if (cursor.y < region.top || cursor.y > region.bottom) {
    if (cursor.y + 1u < rows) active.cursorDown(grid::Count(1));
  } else if (cursor.y < region.bottom) {
    active.cursorDown(grid::Count(1));
  } else if (cursor.x >= region.left && cursor.x <= region.right) {
    active.dirty = true;
    scrolled = scrollRegionAtBottom(*this);
  }
  // Runs even after a failed scroll, which is why the error is held until the end.
  markLineFeed(cursor);
  return scrolled;
}

// Both branches move the cursor to do their work, so its position and pending wrap are saved first
// and put back even after a failure.
Result<void> Terminal::scrollUp(std::size_t n) noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  const ScrollingRegion& region = scrolling_region;
  const std::uint16_t x = cursor.x;
  const std::uint16_t y = cursor.y;
  const bool pending_wrap = cursor.pending_wrap;
  Result<void> scrolled;
  if (region.top == 0 && region.left == 0 && region.right == cols - 1u) {
    active.dirty = true;
    active.cursorAbsolute(grid::Row(region.bottom), grid::Column(0));
    // Beyond the region's height, further scrolls would only add blank rows: with bottom 9, at
    // most 10 are done.
    const std::size_t count = std::min<std::size_t>(n, region.bottom + 1u);
    for (std::size_t i = 0; i < count && scrolled; ++i) scrolled = active.cursorDownScroll();
  } else {
    // deleteLines works from the cursor and ignores one outside the region, so it starts at the
    // region's top-left corner.
    active.cursorAbsolute(grid::Row(region.top), grid::Column(region.left));
    deleteLines(n);
  }
  active.cursorAbsolute(grid::Row(y), grid::Column(x));
  cursor.pending_wrap = pending_wrap;
  return scrolled;
}

void Terminal::deleteLines(std::size_t n) noexcept {
  Screen& active = screen();
  Screen::Cursor& cursor = active.cursor;
  const ScrollingRegion& region = scrolling_region;
  // Outside the region the cursor keeps its column and its pending wrap as well.
  if (n == 0 || !cursorInScrollingRegion()) return;
  active.dirty = true;
  // With bottom 9, the cursor on row 6 and n = 2, there are 4 rows to the bottom: rows 6 and 7
  // receive 8 and 9, and then 8 and 9 are cleared. With n = 100, deleted is capped at 4 and no row
  // is moved.
  const std::size_t rows_to_bottom = region.bottom - cursor.y + 1u;
  const std::size_t deleted = std::min(n, rows_to_bottom);
  const std::size_t moved_rows = rows_to_bottom - deleted;

  if (Result<TrackedPin> row = active.pages.trackPin(*cursor.pin); !row) {
    error_log::deleteLinesTrackPinFailed(row.error());
  } else {
    // Goes from top to bottom, so a source is read before it becomes a destination. Where rows are
    // swapped, the deleted ones travel down until they are cleared: A B C becomes B A C, then B C
    // A.
    for (std::size_t i = 0; i < rows_to_bottom; ++i) {
      if (i < moved_rows) {
        const Pin destination = **row;
        if (const Result<void> moved = moveRowWithinMargins(destination, destination.down(deleted).pin);
            !moved) {
          log(Level::error, "terminal", "deleteLines increaseCapacity error err={}", moved.error());
          break;
        }
      } else {
        clearRowWithinMargins(**row);
      }
      (*row)->node->page.getRow((*row)->y).setDirty(true);
      // Skipped after the last row, because the region may end on the screen's last row with none
      // below it.
      if (i + 1 < rows_to_bottom) row->set((*row)->down(1).pin);
    }
  }
  // Done after a logged failure too.
  active.cursorAbsolute(grid::Row(cursor.y), grid::Column(region.left));
  cursor.pending_wrap = false;
}

// A wide character takes two cells, so moving or clearing only the columns between the margins
// could separate them. Both halves are blanked here before that happens.
void Terminal::clearWideAtMargins(Page& page, Row& row) noexcept {
  const std::span<Cell> cells = page.getCells(row);
  const std::uint16_t left = scrolling_region.left;
  const std::uint16_t right = scrolling_region.right;
  // The last column may hold a placeholder for a wide character that wrapped to the next row. It
  // loses its meaning when that column is in the region, or when the region reaches column 0 or 1,
  // where the wrapped character sits.
  if (right == cols - 1u || left < 2) {
    if (cells.back().wide() == Cell::Wide::spacer_head) cells.back().setWide(Cell::Wide::narrow);
  }
  // The left margin falls between the halves: the character is in the column before it, outside
  // the region, and its tail is inside.
  if (left > 0 && cells[left].wide() == Cell::Wide::spacer_tail) {
    eraseWideCell(page, row, cells[left - 1u]);
    cells[left].setWide(Cell::Wide::narrow);
  }
  if (cells[right].wide() == Cell::Wide::wide) {
    eraseWideCell(page, row, cells[right]);
    // A wide character in the last column has no tail in this row.
    if (right + 1u < cells.size()) cells[right + 1u].setWide(Cell::Wide::narrow);
  }
}

}  // namespace nimbrel::terminal
