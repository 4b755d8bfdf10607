#include "terminal/PageListRowShift.h"

#include <algorithm>
#include <cassert>

namespace nimbrel::terminal {

namespace {

using Node = PageList::Node;

// Moves one tracked pin `distance` rows along the list.
void relocate(PageList& list, TrackedPinEntry& entry, const Pin& to, int distance) {
  if (&entry.pin == list.viewport_pin && list.viewport_pin_row_offset) {
    *list.viewport_pin_row_offset = std::uint64_t(std::int64_t(*list.viewport_pin_row_offset) + distance);
  }
  list.moveTrackedPin(&entry.pin, to);
}

// Rows of a page as one array of words, so a run of them rotates in one move.
Row* rowWords(Page& page) { return &page.getRow(0); }

}  // namespace

void rotateRowsUp(PageList& list, Node* node, std::uint16_t first, std::uint16_t last) noexcept {
  Row* rows = rowWords(node->page);
  std::rotate(rows + first, rows + first + 1, rows + last + 1);
  node->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y <= first || entry.pin.y > last) return;
    Pin moved = entry.pin;
    --moved.y;
    relocate(list, entry, moved, -1);
  });
  node->page.dirty = true;
}

void rotateRowsDown(PageList& list, Node* node, std::uint16_t first, std::uint16_t last) noexcept {
  Row* rows = rowWords(node->page);
  std::rotate(rows + first, rows + last, rows + last + 1);
  node->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y < first || entry.pin.y >= last) return;
    Pin moved = entry.pin;
    ++moved.y;
    relocate(list, entry, moved, 1);
  });
  node->page.dirty = true;
}

void movePinsOfRow(PageList& list, Node* from, std::uint16_t from_y, Node* to, std::uint16_t to_y, int rows) noexcept {
  from->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y != from_y) return;
    Pin moved = entry.pin;
    moved.node = to;
    moved.y = to_y;
    relocate(list, entry, moved, rows);
  });
}

void blankRow(Page& page, Row& row) noexcept {
  page.clearCells(row, 0, page.size.cols);
  Row blank;
  blank.setCells(row.cells());
  row = blank;
}

Result<void> eraseRowBounded(PageList& list, point::Point point, std::uint32_t limit, RowCopy copy) noexcept {
  const std::optional<Pin> erased = list.pin(point);
  assert(erased);
  Node* node = erased->node;
  std::uint16_t first = erased->y;
  if (first > 0) {
    movePinsOfRow(list, node, first, node, first - 1u, -1);
  } else {
    // No row above it in this page: the pins keep the row, from its start.
    node->pins.forEach([&](TrackedPinEntry& entry) {
      if (entry.pin.y != 0) return;
      Pin moved = entry.pin;
      moved.x = 0;
      relocate(list, entry, moved, 0);
    });
  }

  // The erased row's word travels down the run as the free row; each page
  // the run enters first gives its top row to the page above.
  std::uint32_t remaining = limit;
  for (;;) {
    Page& page = node->page;
    const auto end = std::uint16_t(std::min<std::uint32_t>(page.size.rows - 1u, first + remaining));
    rotateRowsUp(list, node, first, end);
    remaining -= end - first;
    Node* next = node->next;
    if (remaining == 0 || next == nullptr) {
      blankRow(page, page.getRow(end));
      return {};
    }
    // A page that grew for the row is a new node.
    node = TRY(copy(node, end, next->page, next->page.getRow(0)));
    movePinsOfRow(list, next, 0, node, end, -1);
    --remaining;
    node = next;
    first = 0;
  }
}

}  // namespace nimbrel::terminal
