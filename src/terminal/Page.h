#pragma once

// A page of the screen: a fixed number of rows of fixed width, with every
// table its cells refer to, in one zero-initialised block. Nothing in the block
// is a pointer; every reference is a byte offset from the block's start, so a
// page can be copied, moved or reused as plain memory. The record below holds
// the block and the offsets and counters of its tables.

#include <cstddef>
#include <cstdint>
#include <span>

#include "terminal/PageLayout.h"

namespace nimbrel::terminal {

class Page {
 public:
  using Capacity = PageCapacity;
  using Layout = PageLayout;
  using Row = terminal::Row;
  using Cell = terminal::Cell;
  using StyleSet = terminal::StyleSet;
  using HyperlinkSet = terminal::HyperlinkSet;
  using HyperlinkEntry = terminal::HyperlinkEntry;
  using GraphemeMap = terminal::GraphemeMap;
  using HyperlinkMap = terminal::HyperlinkMap;

  static constexpr Capacity std_capacity = terminal::std_capacity;

  struct Size {
    std::uint16_t cols = 0;
    std::uint16_t rows = 0;  // rows in use; at most capacity.rows
  };

  // Lays a page for `capacity` out in `memory`, which is all zero and at least
  // Layout::of(capacity).total_size bytes. The page uses all its rows; a
  // caller may lower size.rows afterwards.
  static Page init(const Capacity& capacity, std::span<std::byte> memory);

  Row& getRow(std::size_t y) { return rowWords()[y]; }
  const Row& getRow(std::size_t y) const { return rowWords()[y]; }

  // The cells of a row of this page, found through its row word.
  std::span<Cell> getCells(const Row& row) {
    return {reinterpret_cast<Cell*>(memory.data() + row.cells()), size.cols};
  }
  std::span<const Cell> getCells(const Row& row) const {
    return {reinterpret_cast<const Cell*>(memory.data() + row.cells()), size.cols};
  }

  std::span<std::byte> memory;
  StringAlloc string_alloc;
  GraphemeAlloc grapheme_alloc;
  StyleSet styles;
  HyperlinkSet hyperlink_set;
  std::uint32_t rows_offset = 0;
  std::uint32_t cells_offset = 0;
  GraphemeMap grapheme_map;
  HyperlinkMap hyperlink_map;
  Capacity capacity;
  Size size;
  bool dirty = false;  // the whole page needs redrawing

 private:
  std::span<Row> rowWords() {
    return {reinterpret_cast<Row*>(memory.data() + rows_offset), capacity.rows};
  }
  std::span<const Row> rowWords() const {
    return {reinterpret_cast<const Row*>(memory.data() + rows_offset), capacity.rows};
  }
};

}  // namespace nimbrel::terminal
