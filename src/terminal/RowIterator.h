#pragma once

// Walks rows of a page list one at a time, down or up, over the chunks a
// page iterator yields. Made by PageList::rowIterator and
// rowIteratorBetween; valid while the list is not edited.

#include <cstdint>
#include <optional>

#include "terminal/PageIterator.h"
#include "terminal/Pin.h"

namespace nimbrel::terminal {

class RowIterator {
 public:
  using Direction = PageIterator::Direction;

  // Yields nothing.
  RowIterator() noexcept = default;
  // The rows `pages` yields; the first one returned has column `column`,
  // every later one column 0.
  RowIterator(PageIterator pages, std::uint16_t column) noexcept;

  // The next row, or none once the range is walked.
  [[nodiscard]] std::optional<Pin> next() noexcept;

 private:
  void nextChunk() noexcept;

  PageIterator pages_;
  std::optional<PageIterator::Chunk> chunk_;
  std::uint16_t row_ = 0;
  std::uint16_t column_ = 0;
};

}  // namespace nimbrel::terminal
