// Clearing and moving runs of cells together with their managed memory.

#include <algorithm>
#include <cassert>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace {

bool isGraphemeCell(const Cell& cell) { return cell.contentTag() == Cell::ContentTag::codepoint_grapheme; }
bool isLinked(const Cell& cell) { return cell.hyperlink(); }
bool isStyled(const Cell& cell) { return cell.styleId() != 0; }

}  // namespace

void Page::clearCells(Row& row, std::size_t first, std::size_t count, Cell blank) {
  assert(first + count <= size.cols);
  const std::span<Cell> cells = getCells(row);
  const std::span<Cell> run = cells.subspan(first, count);
  // A whole row loses everything, so its flags need no rescan.
  const bool whole_row = count == size.cols;

  if (row.grapheme()) {
    for (Cell& cell : run) {
      if (isGraphemeCell(cell)) clearGrapheme(cell);
    }
    row.setGrapheme(!whole_row && std::ranges::any_of(cells, isGraphemeCell));
  }
  if (row.link()) {
    for (Cell& cell : run) {
      if (isLinked(cell)) clearHyperlink(cell);
    }
    row.setLink(!whole_row && std::ranges::any_of(cells, isLinked));
  }
  if (row.styled()) {
    for (const Cell& cell : run) {
      if (isStyled(cell)) styles.release(memory.data(), cell.styleId());
    }
    // Scanned before the run is overwritten, so the run's own ids still count.
    row.setStyled(!whole_row && std::ranges::any_of(cells, isStyled));
  }
  if (row.kittyPlaceholder() && whole_row) {
    row.setKittyPlaceholder(std::ranges::any_of(cells, isKittyPlaceholder));
  }
  std::ranges::fill(run, blank);
}

void Page::moveCells(Row& src_row, std::size_t src_col, Row& dst_row, std::size_t dst_col, std::size_t count) {
  assert(&src_row != &dst_row || src_col + count <= dst_col || dst_col + count <= src_col);
  clearCells(dst_row, dst_col, count);
  const std::span<Cell> src = getCells(src_row).subspan(src_col, count);
  const std::span<Cell> dst = getCells(dst_row).subspan(dst_col, count);
  if (mayHoldManagedMemory(src_row)) {
    for (std::size_t i = 0; i < count; ++i) moveCell(src[i], dst_row, dst[i]);
  } else {
    std::ranges::copy(src, dst.begin());
    // The flag is a hint for the whole row: pass it on rather than rescan.
    if (src_row.kittyPlaceholder()) dst_row.setKittyPlaceholder(true);
  }
  std::ranges::fill(src, Cell{});
}

void Page::moveCell(Cell& src, Row& dst_row, Cell& dst) {
  std::byte* base = memory.data();
  dst = src;
  // Map entries are keyed by the cell's offset, so they move with it. The
  // style and hyperlink references move along unchanged.
  if (isGraphemeCell(src)) {
    [[maybe_unused]] const bool moved = grapheme_map.moveKey(base, offsetOf(src), offsetOf(dst));
    assert(moved);
    src.setContentTag(Cell::ContentTag::codepoint);
    dst_row.setGrapheme(true);
  }
  if (src.hyperlink()) {
    [[maybe_unused]] const bool moved = hyperlink_map.moveKey(base, offsetOf(src), offsetOf(dst));
    assert(moved);
    src.setHyperlink(false);
    dst_row.setLink(true);
  }
  if (isStyled(dst)) dst_row.setStyled(true);
  if (isKittyPlaceholder(dst)) dst_row.setKittyPlaceholder(true);
}

}  // namespace nimbrel::terminal
