#pragma once

// A page of the screen: a fixed number of rows of fixed width, with every
// table its cells refer to, in one zero-initialised block. Nothing in the block
// is a pointer; every reference is a byte offset from the block's start, so a
// page can be copied, moved or reused as plain memory. The record below holds
// the block and the offsets and counters of its tables.
//
// A cell's managed memory is its style reference, its extra grapheme code
// points and its hyperlink. The operations below keep it consistent with the
// cells: each cell holds one reference to its style id and one to its
// hyperlink id, and the row flags `grapheme`, `styled`, `link` and
// `kitty_placeholder` are set on every row that has such a cell.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "base/Error.h"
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
  // The code point of a kitty graphics placeholder cell.
  static constexpr char32_t kitty_placeholder = 0x10EEEE;
  // Extra code points one cell keeps: far beyond any real cluster, and a
  // bound on what output can make one cell cost (a 1 KiB run).
  static constexpr std::uint64_t max_grapheme_codepoints = 256;

  struct Size {
    std::uint16_t cols = 0;
    std::uint16_t rows = 0;  // rows in use; at most capacity.rows
  };

  // Lays a page for `capacity` out in `memory`, which is all zero (but for
  // what the page writes before it reads, see keepStaleRowsFrom) and at least
  // Layout::of(capacity).total_size bytes. The page uses all its rows; a
  // caller may lower size.rows afterwards.
  static Page init(const Capacity& capacity, std::span<std::byte> memory);

  Row& getRow(std::size_t y) { return rowWords()[y]; }
  const Row& getRow(std::size_t y) const { return rowWords()[y]; }

  // A block that was not all zero, reused or new, is laid out afresh without
  // zeroing the cells of its rows from `first` on: each row is zeroed as the
  // page takes it into use, just before it is written, rather than all at
  // once while the page is cold. Only rows in use ever trade row words, so a
  // stale row's word still points at stale cells of its own. Such a block
  // also keeps what it held in the style values, each written when its id
  // is handed out, and past the page's regions.
  void keepStaleRowsFrom(std::uint16_t first) { stale_rows_from_ = first; }
  // Before row `y`, the first past size.rows, is taken into use.
  void zeroRowIfStale(std::uint16_t y) {
    if (y < stale_rows_from_) return;
    std::memset(memory.data() + getRow(y).cells(), 0, std::size_t{capacity.cols} * sizeof(Cell));
    stale_rows_from_ = std::uint16_t(y + 1);
  }

  // The cells of a row of this page, found through its row word.
  std::span<Cell> getCells(const Row& row) {
    return {reinterpret_cast<Cell*>(memory.data() + row.cells()), size.cols};
  }
  std::span<const Cell> getCells(const Row& row) const {
    return {reinterpret_cast<const Cell*>(memory.data() + row.cells()), size.cols};
  }

  // A cell's byte offset in the block: its key in the grapheme and hyperlink maps.
  std::uint32_t offsetOf(const Cell& cell) const {
    return std::uint32_t(reinterpret_cast<const std::byte*>(&cell) - memory.data());
  }

  // --- Graphemes: extra code points of a cell (PageGraphemes.cpp) ---

  // The cell's extra code points, or none.
  std::optional<std::span<const char32_t>> lookupGrapheme(const Cell& cell) const;
  // Adds one extra code point to `cell` of `row`. OutOfMemory when grapheme
  // memory is full, or for a cell new to the grapheme map when the map is at
  // its load limit; OutOfSpace when the cell has max_grapheme_codepoints
  // already. The cell is unchanged then.
  [[nodiscard]] Result<void> appendGrapheme(Row& row, Cell& cell, char32_t codepoint);
  // Frees the cell's extra code points; it keeps its code point as a plain
  // `codepoint` cell. The row's `grapheme` flag is left to the caller.
  void clearGrapheme(Cell& cell);

  // --- Hyperlinks and string memory (PageHyperlinks.cpp) ---

  // What the hyperlink set needs of this page: its string memory takes back
  // the strings of entries the set lets go of.
  HyperlinkSetContext hyperlinkContext();
  // Copies bytes into string memory. StringAllocOutOfMemory when there is no
  // room. An empty string takes no memory.
  [[nodiscard]] Result<PageString> copyString(std::span<const std::uint8_t> bytes);
  void freeString(const PageString& string);
  // The entry with its strings, read from the block `from`, copied into this
  // page's string memory. StringAllocOutOfMemory when there is no room;
  // nothing is kept then.
  [[nodiscard]] Result<HyperlinkEntry> copyHyperlinkEntry(const HyperlinkEntry& entry, const std::byte* from);
  void freeHyperlinkStrings(const HyperlinkEntry& entry);

  // The cell's hyperlink id, or none.
  std::optional<HyperlinkSet::Id> lookupHyperlink(const Cell& cell) const;
  // Maps `cell` of `row` to hyperlink `id`, handing it one reference to `id`
  // that the caller holds; a reference the cell held before is released.
  // HyperlinkMapOutOfMemory when the map is full and the cell is not in it;
  // the caller still holds its reference then.
  [[nodiscard]] Result<void> setHyperlink(Row& row, Cell& cell, HyperlinkSet::Id id);
  // Removes the cell's hyperlink, if it has one in the map, releasing its
  // reference. The row's `link` flag is left to the caller.
  void clearHyperlink(Cell& cell);

  // --- Runs of cells (PageCells.cpp, PageClone.cpp) ---

  // Clears `count` cells of `row` from column `first` with all their managed
  // memory and writes `blank` (0, or a background colour cell) into them.
  // Clearing a whole row clears its flags; a partial run rescans the row for
  // graphemes, links and styles, where the run's old style ids still count.
  void clearCells(Row& row, std::size_t first, std::size_t count, Cell blank = {});

  // Moves `count` cells from `src_row` at `src_col` to `dst_row` at `dst_col`
  // with their managed memory; the destination's old cells are cleared first
  // and the source cells become empty. The two runs must not overlap.
  void moveCells(Row& src_row, std::size_t src_col, Row& dst_row, std::size_t dst_col, std::size_t count);

  // Copies the cells [first, end) of `src_row` of `source` (which may be this
  // page, but then another row) into the same columns of `dst_row`, giving
  // them their own table entries here; `end` is clamped to both pages' widths.
  // Errors name the table that is full (StyleSetOutOfMemory,
  // StyleSetNeedsRehash, StringAllocOutOfMemory, HyperlinkSetOutOfMemory,
  // HyperlinkSetNeedsRehash, HyperlinkMapOutOfMemory, GraphemeMapOutOfMemory,
  // GraphemeAllocOutOfMemory); the cells copied before stay copied, both pages
  // stay consistent, and the caller grows that table and copies the row again.
  [[nodiscard]] Result<void> cloneRowFrom(const Page& source, Row& dst_row, const Row& src_row, std::size_t first,
                                          std::size_t end);

  // Copies one cell of `source` into `dst` of `dst_row`, wherever it lies,
  // with its own table entries here. Errors as for cloneRowFrom; the cell
  // then holds the managed memory stored before the failure.
  [[nodiscard]] Result<void> cloneCellFrom(const Page& source, const Cell& src, Row& dst_row, Cell& dst) {
    return cloneCell(source, src, dst_row, dst);
  }

  // Copies all of `source`, a page with the same rows and columns, into this
  // freshly initialised page whose tables are at least as large. Unlike a
  // copy row by row, styles keep their ids: each one is added once, with the
  // references its cells hold, and the cells are copied as they are. Errors
  // as for cloneRowFrom.
  [[nodiscard]] Result<void> cloneFrom(const Page& source);

  // The capacity a page needs to hold the rows [first, end) of this one.
  Capacity exactRowCapacity(std::size_t first, std::size_t end) const;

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
  // Rows from this one on hold stale cells; rows are at most 0xFFFF, so by
  // default none does.
  std::uint16_t stale_rows_from_ = 0xFFFF;

  std::span<Row> rowWords() {
    return {reinterpret_cast<Row*>(memory.data() + rows_offset), capacity.rows};
  }
  std::span<const Row> rowWords() const {
    return {reinterpret_cast<const Row*>(memory.data() + rows_offset), capacity.rows};
  }

  [[nodiscard]] Result<void> cloneCell(const Page& source, const Cell& src, Row& dst_row, Cell& dst);
  [[nodiscard]] Result<void> cloneGrapheme(const Page& source, const Cell& src, Row& dst_row, Cell& dst);
  [[nodiscard]] Result<void> cloneHyperlink(const Page& source, const Cell& src, Row& dst_row, Cell& dst);
  [[nodiscard]] Result<void> cloneStyle(const Page& source, const Cell& src, Row& dst_row, Cell& dst);
  void moveCell(Cell& src, Row& dst_row, Cell& dst);
  [[nodiscard]] Result<void> startGrapheme(Row& row, Cell& cell, char32_t codepoint);
  [[nodiscard]] Result<void> cloneGraphemesFrom(const Page& source);
};

// A cell showing a kitty graphics placeholder.
constexpr bool isKittyPlaceholder(const Cell& cell) {
  return cell.hasText() && cell.codepoint() == Page::kitty_placeholder;
}

// Whether the row's flags say it may hold managed memory at all.
constexpr bool mayHoldManagedMemory(const Row& row) { return row.grapheme() || row.styled() || row.link(); }

}  // namespace nimbrel::terminal
