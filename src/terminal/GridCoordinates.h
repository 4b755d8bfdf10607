#pragma once

// The coordinates at the cursor API of the terminal and its screens: a row, a
// column, a count. Each is a type of its own that only an explicit
// construction makes, so that a row passed for a column, or a position for a
// count, fails to compile; the order is always row, then column.

#include <cstdint>

namespace nimbrel::terminal::grid {

// A row of the active area, from 0 unless a function says otherwise.
struct Row {
  constexpr explicit Row(std::uint16_t value) noexcept : value(value) {}
  std::uint16_t value;
};

// A column, from 0 unless a function says otherwise.
struct Column {
  constexpr explicit Column(std::uint16_t value) noexcept : value(value) {}
  std::uint16_t value;
};

// How many rows or columns a move covers.
struct Count {
  constexpr explicit Count(std::uint16_t value) noexcept : value(value) {}
  std::uint16_t value;
};

}  // namespace nimbrel::terminal::grid
