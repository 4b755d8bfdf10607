// Splitting a page in two, so that each half only needs room for the styles,
// graphemes and hyperlinks of its own rows.

#include <cassert>

#include "platform/log/ErrorMessages.h"
#include "terminal/PageList.h"

namespace nimbrel::terminal {

void PageList::blankRow(Page& page, Page::Row& row) noexcept {
  page.clearCells(row, 0, page.size.cols);
  Page::Row blank;
  blank.setCells(row.cells());
  row = blank;
}

Result<PageList::Node*> PageList::split(Node* node, std::uint16_t row) noexcept {
  Page& page = node->page;
  assert(row > 0 && row < page.size.rows);
  Node* created = TRY(createNode(page.capacity));
  page_size += blockSize(created->page);
  Page& tail = created->page;
  tail.size = {page.size.cols, std::uint16_t(page.size.rows - row)};
  for (std::uint16_t y = 0; y < tail.size.rows; ++y) {
    const Result<void> cloned = tail.cloneRowFrom(page, tail.getRow(y), page.getRow(row + y), 0, page.size.cols);
    if (!cloned) {
      error_log::splitCloneRowsFailed(cloned.error());
      releaseNode(created);
      return fail(Error::OutOfSpace);
    }
  }

  node->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y < row) return;
    Pin moved = entry.pin;
    moved.node = created;
    moved.y = std::uint16_t(moved.y - row);
    relink(entry, moved);
  });
  for (std::uint16_t y = row; y < page.size.rows; ++y) blankRow(page, page.getRow(y));
  page.size.rows = row;

  created->prev = node;
  created->next = node->next;
  (node->next != nullptr ? node->next->prev : last) = created;
  node->next = created;
  // The rows that follow fill the new page's spare rows before any growth
  // adds a page, so the budget is kept here.
  pruneToBudget(created);
  return created;
}

}  // namespace nimbrel::terminal
