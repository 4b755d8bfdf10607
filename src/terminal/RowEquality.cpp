/*
 * Compares two rows cell by cell, resolving each cell through the tables of its own page. This is
 * the slow path of showsSameRow, which has already checked the shown flags and that both pages are
 * equally wide; sameCells itself relies on that width when it indexes the second row.
 */
#include "terminal/RowEquality.h"

#include <algorithm>

namespace nimbrel::terminal::row_equality {

namespace {

Style styleOf(const Page& page, const Cell& cell) {
  return cell.styleId() == 0 ? Style{} : page.styles.get(page.memory.data(), cell.styleId());
}

std::span<const char32_t> extraCodepoints(const Page& page, const Cell& cell) {
  return page.lookupGrapheme(cell).value_or(std::span<const char32_t>{});
}

bool sameHyperlink(const Page& page, const Cell& cell, const Page& other, const Cell& other_cell) {
  const std::optional<HyperlinkSet::Id> id = page.lookupHyperlink(cell);
  const std::optional<HyperlinkSet::Id> other_id = other.lookupHyperlink(other_cell);
  // With an id missing on either side, the cells agree only if both are missing.
  if (!id || !other_id) return id.has_value() == other_id.has_value();
  const HyperlinkEntry& entry = page.hyperlink_set.get(page.memory.data(), *id);
  return entry.equal(page.memory.data(), other.hyperlink_set.get(other.memory.data(), *other_id),
                     other.memory.data());
}

bool sameCell(const Page& page, const Cell& cell, const Page& other, const Cell& other_cell) {
  // All bits but the style id must be equal. Ids are left out because two pages may number one
  // style differently, so the styles themselves are compared next.
  if (((cell.word ^ other_cell.word) & ~Cell::StyleIdBits::mask) != 0) return false;
  if (styleOf(page, cell) != styleOf(other, other_cell)) return false;
  if (cell.hyperlink() && !sameHyperlink(page, cell, other, other_cell)) return false;
  return std::ranges::equal(extraCodepoints(page, cell), extraCodepoints(other, other_cell));
}

}  // namespace

bool sameCells(const Page& page, const Row& row, const Page& other, const Row& other_row) {
  const std::span<const Cell> cells = page.getCells(row);
  const std::span<const Cell> other_cells = other.getCells(other_row);
  for (std::size_t x = 0; x < cells.size(); ++x) {
    if (!sameCell(page, cells[x], other, other_cells[x])) return false;
  }
  return true;
}

}  // namespace nimbrel::terminal::row_equality
