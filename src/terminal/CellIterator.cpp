/*
 * Moves a pin along its row and asks the RowIterator for another row once the edge is reached; the
 * cell to return next is held ready, so an empty one means the end.
 */
#include "terminal/CellIterator.h"

#include "terminal/PageListNode.h"

namespace nimbrel::terminal {

CellIterator::CellIterator(const Pin& from, Direction direction) noexcept
    : rows_(PageIterator{.row = from, .limit = {}, .direction = direction}, from.x), direction_(direction) {
  cell_ = rows_.next();
}

std::optional<Pin> CellIterator::next() noexcept {
  if (!cell_) return std::nullopt;
  const Pin cell = *cell_;
  const std::uint16_t last_column = std::uint16_t(cell.node->page.size.cols - 1);
  switch (direction_) {
    case Direction::down:
      if (cell.x < last_column) {
        ++cell_->x;
        return cell;
      }
      cell_ = rows_.next();
      break;
    case Direction::up:
      if (cell.x > 0) {
        --cell_->x;
        return cell;
      }
      cell_ = rows_.next();
      // Going up enters a row at its last column, read from the page just reached.
      if (cell_) cell_->x = std::uint16_t(cell_->node->page.size.cols - 1);
      break;
  }
  return cell;
}

}  // namespace nimbrel::terminal
