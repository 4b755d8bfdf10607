// Keeping wide characters whole when an edit of the cursor's row begins or
// ends at a column boundary.

#include "terminal/Screen.h"

namespace nimbrel::terminal {

namespace {

// The row above the first row of `node`'s page: the last row of the nearest
// earlier page that has rows.
PageListNode* previousNodeWithRows(PageListNode* node) {
  for (node = node->prev; node != nullptr; node = node->prev) {
    if (node->page.size.rows > 0) return node;
  }
  return nullptr;
}

}  // namespace

void Screen::clearWideAtBoundary(std::uint16_t x) noexcept {
  Page& page = cursorPage();
  Row& row = *cursor.page_row;
  const std::span<Cell> cells = page.getCells(row);
  const std::uint16_t cols = page.size.cols;
  if (x == cols) {
    if (row.wrap() && cells.back().wide() == Cell::Wide::spacer_head) clearCells(page, row, cols - 1u, 1);
    return;
  }
  if (x <= 1 && row.cont() && cells.front().wide() == Cell::Wide::wide) {
    // A wide character that wrapped here left a spacer head at the end of
    // the row above.
    PageListNode* node = cursorNode();
    std::uint16_t y = cursor.pin->y;
    if (y == 0) {
      node = previousNodeWithRows(node);
      if (node != nullptr) y = node->page.size.rows;
    }
    if (node != nullptr) {
      Page& above_page = node->page;
      Row& above = above_page.getRow(y - 1u);
      const std::size_t last = above_page.size.cols - 1u;
      if (above_page.getCells(above)[last].wide() == Cell::Wide::spacer_head) clearCells(above_page, above, last, 1);
    }
  }
  if (x == 0) return;
  if (cells[x - 1u].wide() == Cell::Wide::wide) clearCells(page, row, x - 1u, 2);
}

}  // namespace nimbrel::terminal
