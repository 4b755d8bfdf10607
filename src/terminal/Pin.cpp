/*
 * Steps pins through linked pages and reads or orders what they point at, leaving the pin itself
 * unchanged. Moves try the pin's own page first, then subtract whole pages' row counts until the
 * distance fits or the list ends. The node must be non-null.
 */
#include "terminal/Pin.h"

#include "terminal/PageListNode.h"

namespace nimbrel::terminal {

PinMove Pin::down(std::uint64_t n) const noexcept {
  // Needs y below the page's row count, or the unsigned subtraction wraps.
  const std::uint64_t below = node->page.size.rows - 1u - y;
  if (n <= below) return {Pin{node, std::uint16_t(y + n), x}, 0};
  // Rows still to go once this page's last row is reached.
  std::uint64_t remaining = n - below;
  PageListNode* reached = node;
  for (PageListNode* next = node->next; next != nullptr; next = next->next) {
    const std::uint16_t rows = next->page.size.rows;
    // remaining is at least 1 here, so 1 means row 0. With pages of 3, 1 and 4 rows, moving 3 down
    // from row 1 of the first leaves 2, then 1, and lands on the third page's row 0.
    if (remaining <= rows) return {Pin{next, std::uint16_t(remaining - 1), x}, 0};
    remaining -= rows;
    reached = next;
  }
  return {Pin{reached, std::uint16_t(reached->page.size.rows - 1), x}, remaining};
}

PinMove Pin::up(std::uint64_t n) const noexcept {
  if (n <= y) return {Pin{node, std::uint16_t(y - n), x}, 0};
  // Rows still to go once this page's row 0 is reached.
  std::uint64_t remaining = n - y;
  PageListNode* reached = node;
  for (PageListNode* prev = node->prev; prev != nullptr; prev = prev->prev) {
    const std::uint16_t rows = prev->page.size.rows;
    // Counts back from the page's end: 1 gives its last row, rows gives row 0.
    if (remaining <= rows) return {Pin{prev, std::uint16_t(rows - remaining), x}, 0};
    remaining -= rows;
    reached = prev;
  }
  return {Pin{reached, 0, x}, remaining};
}

const Row& Pin::row() const noexcept { return node->page.getRow(y); }

const Cell& Pin::cell() const noexcept { return node->page.getCells(row())[x]; }

bool Pin::before(const Pin& other) const noexcept {
  if (node != other.node) {
    // Only following links tells page order, so the cost grows with the pages after this one.
    for (const PageListNode* later = node->next; later != nullptr; later = later->next) {
      if (later == other.node) return true;
    }
    return false;
  }
  return y != other.y ? y < other.y : x < other.x;
}

}  // namespace nimbrel::terminal
