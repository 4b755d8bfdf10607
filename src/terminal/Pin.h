#pragma once

// A position in the page list: a node, a row of its page and a column.

#include <cstdint>

namespace nimbrel::terminal {

class Cell;
class Row;
struct PageListNode;
struct PinMove;

struct Pin {
  PageListNode* node = nullptr;
  std::uint16_t y = 0;
  std::uint16_t x = 0;
  // The pin's page was pruned and the pin moved to a safe place; its position
  // means nothing to its owner any more.
  bool garbage = false;

  // The pin `n` rows further down or up, across pages, in the same column.
  [[nodiscard]] PinMove down(std::uint64_t n) const noexcept;
  [[nodiscard]] PinMove up(std::uint64_t n) const noexcept;

  // The row and the cell the pin is on.
  const Row& row() const noexcept;
  const Cell& cell() const noexcept;
  // Whether the pin comes before `other` in reading order: in an earlier
  // page (one that `other`'s page follows), else an earlier row, else an
  // earlier column.
  bool before(const Pin& other) const noexcept;

  // The same cell, whatever the garbage flags.
  constexpr bool samePlace(const Pin& other) const { return node == other.node && y == other.y && x == other.x; }

  constexpr bool operator==(const Pin&) const = default;
};

// Where a move by n rows ends: the row reached and, when the list ended
// first, how many rows were missing (the row reached is then the last,
// respectively the first, row of the list). Never garbage.
struct PinMove {
  Pin pin;
  std::uint64_t missing = 0;

  constexpr bool overflowed() const { return missing != 0; }
  constexpr bool operator==(const PinMove&) const = default;
};

}  // namespace nimbrel::terminal
