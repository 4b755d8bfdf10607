/*
 * Splits a walk over linked pages into one row range per page. Each call builds a chunk from the
 * current row and then either moves that row onto the neighbouring page or clears it, and a
 * cleared row ends the walk.
 */
#include "terminal/PageIterator.h"

#include <algorithm>

#include "terminal/PageListNode.h"

namespace nimbrel::terminal {

std::optional<PageIterator::Chunk> PageIterator::next() noexcept {
  if (!row) return std::nullopt;
  switch (direction) {
    case Direction::down:
      return nextDown();
    case Direction::up:
      return nextUp();
  }
  return std::nullopt;
}

std::optional<PageIterator::Chunk> PageIterator::nextDown() noexcept {
  // Copied because `row` is cleared or moved before the chunk is built.
  const Pin current = *row;
  const std::uint16_t rows = current.node->page.size.rows;
  if (const auto* count = std::get_if<std::uint64_t>(&limit)) {
    row.reset();
    // From row 210 of 216 there are 6 rows left, so a count of 100 gives [210, 216).
    const std::uint64_t left = rows - current.y;
    return Chunk{current.node, current.y, std::uint16_t(current.y + std::min(*count, left))};
  }
  // A limit on a page that the walk never meets does not stop it; it then runs to the end of the
  // list.
  if (const auto* last = std::get_if<Pin>(&limit); last != nullptr && last->node == current.node) {
    row.reset();
    if (current.y > last->y) return std::nullopt;
    return Chunk{current.node, current.y, std::uint16_t(last->y + 1)};
  }
  row = current.node->next != nullptr ? std::optional(Pin{.node = current.node->next}) : std::nullopt;
  return Chunk{current.node, current.y, rows};
}

// A count limit upwards takes the n rows ending at the current row, mirroring
// the downward case, and likewise never spans two pages.
std::optional<PageIterator::Chunk> PageIterator::nextUp() noexcept {
  const Pin current = *row;
  if (const auto* count = std::get_if<std::uint64_t>(&limit)) {
    row.reset();
    // The current row counts as one of the rows taken: a count of 3 at row 9 gives [7, 10).
    const std::uint64_t taken = std::min<std::uint64_t>(*count, current.y + 1u);
    return Chunk{current.node, std::uint16_t(current.y + 1 - taken), std::uint16_t(current.y + 1)};
  }
  if (const auto* first = std::get_if<Pin>(&limit); first != nullptr && first->node == current.node) {
    row.reset();
    if (current.y < first->y) return std::nullopt;
    return Chunk{current.node, first->y, std::uint16_t(current.y + 1)};
  }
  PageListNode* prev = current.node->prev;
  // Going up, a page is entered at its last row, so it must have at least one.
  row = prev != nullptr ? std::optional(Pin{.node = prev, .y = std::uint16_t(prev->page.size.rows - 1)})
                        : std::nullopt;
  return Chunk{current.node, 0, std::uint16_t(current.y + 1)};
}

}  // namespace nimbrel::terminal
