#pragma once

// Walks the cells of a page list one at a time from a pin, the pin first:
// down goes right along a row and then to the next row's first column, up
// goes left and then to the row above's last column. Valid while the list is
// not edited.

#include <optional>

#include "terminal/Pin.h"
#include "terminal/RowIterator.h"

namespace nimbrel::terminal {

class CellIterator {
 public:
  using Direction = PageIterator::Direction;

  CellIterator(const Pin& from, Direction direction) noexcept;

  // The next cell, or none once the list ends.
  [[nodiscard]] std::optional<Pin> next() noexcept;

 private:
  RowIterator rows_;
  std::optional<Pin> cell_;
  Direction direction_;
};

}  // namespace nimbrel::terminal
