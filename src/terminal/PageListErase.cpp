// Removing rows and whole pages from the list.

#include <cassert>
#include <cstring>
#include <utility>

#include "platform/log/ErrorMessages.h"
#include "terminal/PageList.h"

namespace nimbrel::terminal {

namespace {

// Whether `to` is `from` or a later row of the list.
bool reaches(const Pin& from, const Pin& to) {
  // Columns are not compared, since whole rows are erased. Across pages the walk only goes
  // forward, so a `to` on an earlier page runs off the end and gives false.
  if (from.node == to.node) return from.y <= to.y;
  for (const PageListNode* node = from.node->next; node != nullptr; node = node->next) {
    if (node == to.node) return true;
  }
  return false;
}

}  // namespace

// Needs a second page to take over the pins, which land on row 0 of the previous page, or of the
// next when the first page goes. total_rows is left to the caller.
void PageList::destroyNode(Node* node) noexcept {
  assert(first != last);
  if (node == first) page_serial_min = node->next->serial;
  Node* heir = node->prev != nullptr ? node->prev : node->next;
  node->pins.forEach([&](TrackedPinEntry& entry) { relink(entry, Pin{.node = heir}); });
  (node->prev != nullptr ? node->prev->next : first) = node->next;
  (node->next != nullptr ? node->next->prev : last) = node->prev;
  releaseNode(node);
}

void PageList::eraseRows(point::Point start, std::optional<point::Point> end) noexcept {
  const std::optional<Pin> from = pin(start);
  const std::optional<Pin> to = end ? pin(*end) : bottomRightPin(start.tag);
  if (!from || !to || !reaches(*from, *to)) return;

  std::uint64_t erased = 0;
  for (Node* node = from->node;;) {
    // Taken before the page can be destroyed; from then on node may only be compared.
    Node* next = node->next;
    const bool last_chunk = node == to->node;
    const std::uint16_t rows_in_page = node->page.size.rows;
    const std::uint16_t chunk_first = node == from->node ? from->y : 0;
    // `to` is inclusive, the chunk's end is not. With pages of 4 rows, erasing from row 2 of one
    // page to row 1 of the next gives chunks 2..4 and 0..2, so erased is 4.
    const std::uint16_t chunk_end = last_chunk ? std::uint16_t(to->y + 1) : rows_in_page;
    erased += chunk_end - chunk_first;
    if (chunk_first == 0 && chunk_end == rows_in_page) {
      // The list must keep one page, so the only one is emptied instead of destroyed.
      if (first == last) {
        resetOnlyPage();
        break;
      }
      destroyNode(node);
    } else {
      eraseRowsInPage(node, chunk_first, chunk_end);
    }
    if (last_chunk) break;
    node = next;
  }
  // None of the helpers above touches total_rows. It has to be right before grow, which adds to it
  // and prunes by it.
  total_rows -= erased;

  if (start.tag == point::Tag::active) {
    for (std::uint64_t row = 0; row < erased; ++row) {
      if (const Result<Node*> grown = grow(); !grown) {
        error_log::eraseRegrowFailed(grown.error());
        return;
      }
    }
  }
  // Comes after the regrowth, because it asks where the active area begins.
  fixViewportAfterErase(erased);
}

// end_row is exclusive, and at least one row must remain, or rows_after - 1 below would wrap;
// eraseRows sends whole pages elsewhere.
void PageList::eraseRowsInPage(Node* node, std::uint16_t first_row, std::uint16_t end_row) noexcept {
  Page& page = node->page;
  const std::uint16_t rows_before = page.size.rows;
  const std::uint16_t count = end_row - first_row;
  const std::uint16_t rows_after = rows_before - count;
  // The rows below move up; the erased rows' words end up at the page's end.
  for (std::uint16_t y = first_row; y < rows_after; ++y) {
    // Swapped, not copied, so that no two rows lead to the same cells. Erasing rows 1 and 2 of
    // ABCD gives ADCB, and the last two are then blanked for grow to hand out again.
    std::swap(page.getRow(y), page.getRow(y + count));
    page.getRow(y).setDirty(true);
  }
  for (std::uint16_t y = rows_after; y < rows_before; ++y) blankRow(page, page.getRow(y));
  page.size.rows = rows_after;

  // A pin on an erased row goes to the row that took its place; when the
  // erase reached the page's end, to the last row left.
  const Pin heir{.node = node, .y = std::min<std::uint16_t>(first_row, rows_after - 1u)};
  node->pins.forEach([&](TrackedPinEntry& entry) {
    if (entry.pin.y < first_row) return;
    Pin moved = entry.pin;
    if (moved.y >= end_row) {
      moved.y = std::uint16_t(moved.y - count);
    } else {
      moved = heir;
    }
    relink(entry, moved);
  });
}

void PageList::resetOnlyPage() noexcept {
  Page& page = first->page;
  // Saved because init sets a size of its own, and the columns in use can be fewer than the
  // capacity's.
  const std::uint16_t cols_in_use = page.size.cols;
  std::memset(page.memory.data(), 0, page.memory.size());
  page = Page::init(page.capacity, page.memory);
  page.size = {cols_in_use, 0};
  // The page's rows come back with the regrowth of the active area.
  first->pins.forEach([&](TrackedPinEntry& entry) { relink(entry, Pin{.node = first}); });
}

void PageList::fixViewportAfterErase(std::uint64_t erased) noexcept {
  switch (viewport) {
    case Viewport::top:
      // With no history left, the top and the active area are the same place.
      if (topLeftPin(point::Tag::active) == Pin{.node = first}) viewport = Viewport::active;
      break;
    case Viewport::pin:
      if (pointFromPin(point::Tag::active, *viewport_pin)) {
        viewport = Viewport::active;
      } else if (viewport_pin_row_offset) {
        // When the first 4 rows go, an offset of 5 becomes 1, while an offset of 2 lay among the
        // erased rows and the viewport goes to the top.
        if (*viewport_pin_row_offset < erased) {
          viewport = Viewport::top;
        } else {
          *viewport_pin_row_offset -= erased;
        }
      }
      break;
    case Viewport::active:
      break;
  }
}

}  // namespace nimbrel::terminal
