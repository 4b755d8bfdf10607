#pragma once

// Comparing rows by what they show, each read in its own page: a cell's
// style, extra code points and hyperlink are entries of its page's tables,
// so two rows of different pages may show the same with different words.

#include <cstring>
#include <span>

#include "terminal/Page.h"

namespace nimbrel::terminal {

namespace row_equality {

// The row flags that are part of what a row shows; the others are hints
// and the renderer's mark.
inline constexpr std::uint64_t shown_flags = Row::WrapBits::mask | Row::ContBits::mask | Row::SemanticPromptBits::mask;

bool sameCells(const Page& page, const Row& row, const Page& other, const Row& other_row);

}  // namespace row_equality

// Whether `row` of `page` shows what `other_row` of `other` shows: the same
// soft wraps and prompt marks and, cell by cell, the same text, width,
// style, hyperlink, protection and semantic content.
inline bool showsSameRow(const Page& page, const Row& row, const Page& other, const Row& other_row) {
  if (((row.word ^ other_row.word) & row_equality::shown_flags) != 0 || page.size.cols != other.size.cols) {
    return false;
  }
  // A row of plain cells shows what another does exactly when their words
  // are equal: style id 0 is the default style, which no other id names.
  // Rows sharing a page share its style set too; only extra code points and
  // hyperlinks, kept under each cell's own offset, need looking up there.
  const bool words_suffice = !mayHoldManagedMemory(row) || !mayHoldManagedMemory(other_row) ||
                             (page.memory.data() == other.memory.data() && !row.grapheme() && !row.link() &&
                              !other_row.grapheme() && !other_row.link());
  if (!words_suffice) return row_equality::sameCells(page, row, other, other_row);
  const std::span<const Cell> cells = page.getCells(row);
  const Cell* other_cells = other.getCells(other_row).data();
  // Short rows are compared here: a call costs more than their few words.
  if (cells.size() > 4) return std::memcmp(cells.data(), other_cells, cells.size_bytes()) == 0;
  for (std::size_t x = 0; x < cells.size(); ++x) {
    if (cells[x].word != other_cells[x].word) return false;
  }
  return true;
}

}  // namespace nimbrel::terminal
