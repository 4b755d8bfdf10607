// Resizing without rewrapping: rows keep their cells and are only widened,
// cut, added at the bottom or taken from it.

#include <algorithm>

#include "terminal/PageList.h"

namespace nimbrel::terminal {

namespace {

bool isStyled(const Cell& cell) { return cell.styleId() != 0; }

// Cuts a row to `width` columns: the cells past it give back what they hold
// and become zero, and so does a wide character whose tail they take.
void cutRow(Page& page, Row& row, std::uint16_t width) {
  const std::span<Cell> cells = page.getCells(row);
  const std::size_t first_cut = cells[width - 1u].wide() == Cell::Wide::wide ? width - 1u : width;
  page.clearCells(row, first_cut, cells.size() - first_cut);
  // clearCells rescans styles counting the cut cells, and placeholders only
  // for a whole row.
  const std::span<const Cell> kept = cells.first(width);
  if (row.styled()) row.setStyled(std::ranges::any_of(kept, isStyled));
  if (row.kittyPlaceholder()) row.setKittyPlaceholder(std::ranges::any_of(kept, isKittyPlaceholder));
}

bool hasText(const Page& page, std::uint16_t y) {
  return std::ranges::any_of(page.getCells(page.getRow(y)), [](const Cell& cell) { return cell.hasText(); });
}

bool hasTrackedPin(const PageList::Node& node, std::uint16_t y) {
  for (const TrackedPinEntry* entry = node.pins.head(); entry != nullptr; entry = entry->next) {
    if (entry->pin.y == y) return true;
  }
  return false;
}

}  // namespace

Result<void> PageList::resizeWithoutReflow(const Resize& options) noexcept {
  // A grid has at least one cell, whatever size a surface reports.
  const std::uint16_t new_cols = std::max<std::uint16_t>(options.cols.value_or(cols), 1);
  const std::uint16_t new_rows = std::max<std::uint16_t>(options.rows.value_or(rows), 1);
  TRY(checkGridSize(new_cols, new_rows));
  const std::size_t old_min_max_size = min_max_size;
  if (!options.reflow) min_max_size = minMaxSize(new_cols, new_rows);

  Result<void> resized;
  // Rows taken first when the old rows at the new width would pass the bound.
  if (new_rows < rows && !fitsGridBound(new_cols, rows)) shrinkRows(new_rows);
  if (new_cols > cols) {
    resized = growCols(new_cols);
  } else if (new_cols < cols) {
    shrinkCols(new_cols);
  }
  if (resized && new_rows > rows) {
    resized = growRows(new_rows, options.cursor);
  } else if (resized && new_rows < rows) {
    shrinkRows(new_rows);
  }
  if (!resized) min_max_size = old_min_max_size;
  return resized;
}

void PageList::shrinkCols(std::uint16_t new_cols) noexcept {
  const auto last_col = std::uint16_t(new_cols - 1u);
  for (Node* node = first; node != nullptr; node = node->next) {
    Page& page = node->page;
    for (std::uint16_t y = 0; y < page.size.rows; ++y) cutRow(page, page.getRow(y), new_cols);
    page.size.cols = new_cols;
    // A pin stays on its row: the list has nothing to refile.
    node->pins.forEach([&](TrackedPinEntry& entry) { entry.pin.x = std::min(entry.pin.x, last_col); });
  }
  cols = new_cols;
}

Result<void> PageList::growRows(std::uint16_t new_rows, const std::optional<Resize::Cursor>& cursor) noexcept {
  const std::uint16_t old_rows = rows;
  rows = new_rows;
  if (cursor && cursor->y + 1u < old_rows) {
    // The content keeps its place on the screen, blank rows come below it.
    for (std::uint16_t added = 0; added < new_rows - old_rows; ++added) {
      if (const Result<Node*> grown = grow(); !grown) {
        // The active area holds the rows that came.
        rows = std::uint16_t(old_rows + added);
        return fail(grown.error());
      }
    }
    return {};
  }

  // The rows nearest the active area join it at its top.
  Result<void> filled;
  while (total_rows < new_rows) {
    if (const Result<Node*> grown = grow(); !grown) {
      rows = std::uint16_t(total_rows);
      filled = fail(grown.error());
      break;
    }
  }
  if (viewport == Viewport::pin && pointFromPin(point::Tag::active, *viewport_pin)) {
    viewport = Viewport::active;
    viewport_pin_row_offset.reset();
  }
  return filled;
}

void PageList::shrinkRows(std::uint16_t new_rows) noexcept {
  // Blank rows at the bottom go; the rest of the old active area becomes
  // scrollback. A row with text, or one a pin marks, stays with all above it.
  const std::uint16_t removable = rows - new_rows;
  std::uint16_t removed = 0;
  while (removed < removable) {
    Node* node = last;
    Page& page = node->page;
    const auto y = std::uint16_t(page.size.rows - 1u);
    if (hasText(page, y) || hasTrackedPin(*node, y)) break;
    // Released as an unused row is, so a later growth finds it empty.
    blankRow(page, page.getRow(y));
    --page.size.rows;
    ++removed;
    if (page.size.rows == 0) destroyNode(node);
  }
  total_rows -= removed;
  rows = new_rows;
}

}  // namespace nimbrel::terminal
