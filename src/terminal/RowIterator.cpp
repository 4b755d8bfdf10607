/*
 * Turns the chunks of a page iterator into single rows, and builds such walks from points in a
 * page list. The iterator holds the row it will return next: next() takes that pin first, then
 * steps inside the chunk or loads another. An empty `chunk_` means the walk is over.
 */
#include "terminal/RowIterator.h"

#include "terminal/PageList.h"

namespace nimbrel::terminal {

RowIterator::RowIterator(PageIterator pages, std::uint16_t column) noexcept : pages_(pages), column_(column) {
  nextChunk();
}

std::optional<Pin> RowIterator::next() noexcept {
  if (!chunk_) return std::nullopt;
  const Pin row{.node = chunk_->node, .y = row_, .x = column_};
  column_ = 0;
  switch (pages_.direction) {
    case Direction::down:
      // `end` is exclusive: a chunk from 0 to 4 gives rows 0 to 3 going down and 3 to 0 going up.
      if (row_ + 1 < chunk_->end) {
        ++row_;
        return row;
      }
      break;
    case Direction::up:
      if (row_ > chunk_->start) {
        --row_;
        return row;
      }
      break;
  }
  nextChunk();
  return row;
}

void RowIterator::nextChunk() noexcept {
  // Chunks without rows are skipped, since `end - 1` would name a row outside them, and 65535 if
  // `end` were 0.
  do {
    chunk_ = pages_.next();
  } while (chunk_ && chunk_->start == chunk_->end);
  if (!chunk_) return;
  row_ = pages_.direction == Direction::down ? chunk_->start : std::uint16_t(chunk_->end - 1);
}

RowIterator PageList::rowIterator(PageIterator::Direction direction) const noexcept {
  return rowIteratorBetween(direction, {point::Tag::screen, 0, 0}, std::nullopt);
}

RowIterator PageList::rowIteratorBetween(PageIterator::Direction direction, point::Point top_left,
                                         std::optional<point::Point> bottom_right) const noexcept {
  const std::optional<Pin> start = pin(top_left);
  if (!start) return {};
  const std::optional<Pin> end = bottom_right ? pin(*bottom_right) : bottomRightPin(top_left.tag);
  if (!end) return {};
  // A page iterator walking down towards an end above it would run on to the
  // list's end, and up to a start below it on to the list's start.
  const std::optional<point::Point> start_point = pointFromPin(point::Tag::screen, *start);
  const std::optional<point::Point> end_point = pointFromPin(point::Tag::screen, *end);
  if (!start_point || !end_point || end_point->y < start_point->y) return {};
  switch (direction) {
    case PageIterator::Direction::down:
      return RowIterator(PageIterator{.row = *start, .limit = *end, .direction = direction}, start->x);
    case PageIterator::Direction::up:
      // Going up, the ends trade places: the walk starts at the bottom pin and takes its column.
      return RowIterator(PageIterator{.row = *end, .limit = *start, .direction = direction}, end->x);
  }
  return {};
}

}  // namespace nimbrel::terminal
