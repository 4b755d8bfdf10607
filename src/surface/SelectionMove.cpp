/*
 * Finds where a selection's moving end lands by stepping through the rows of the page list, then
 * moves the tracked pin there. The finding changes nothing; only moveSelectionEnd writes to the
 * screen. A step past the first or last row comes back as an overflow, and the move then falls
 * back to the same cell, an edge of the row, the top left or the end of the text.
 */
#include "surface/SelectionMove.h"

#include <optional>

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::PinMove;

std::span<const terminal::Cell> cellsOfRow(const Pin& row) noexcept {
  const terminal::Page& page = row.node->page;
  return page.getCells(page.getRow(row.y));
}

Pin atColumn(const Pin& row, std::uint16_t x) noexcept { return Pin{.node = row.node, .y = row.y, .x = x}; }

// The nearest cell holding a character before the pin in reading order, or
// after it; none when there is none.
std::optional<Pin> previousCharacter(const Pin& from) noexcept {
  Pin row = from;
  std::size_t x = from.x;
  for (;;) {
    const std::span<const terminal::Cell> cells = cellsOfRow(row);
    // Here x is one past the next cell to read, so the starting cell itself is left out and 0
    // means that the row is used up.
    while (x > 0) {
      if (cells[--x].hasText()) return atColumn(row, std::uint16_t(x));
    }
    const PinMove above = row.up(1);
    if (above.overflowed()) return std::nullopt;
    row = above.pin;
    x = row.node->page.size.cols;
  }
}

std::optional<Pin> nextCharacter(const Pin& from) noexcept {
  Pin row = from;
  // From the last column this equals the number of cells, so the inner loop is passed over and the
  // search goes on in the row below.
  std::size_t x = from.x + 1u;
  for (;;) {
    const std::span<const terminal::Cell> cells = cellsOfRow(row);
    for (; x < cells.size(); ++x) {
      if (cells[x].hasText()) return atColumn(row, std::uint16_t(x));
    }
    const PinMove below = row.down(1);
    if (below.overflowed()) return std::nullopt;
    row = below.pin;
    x = 0;
  }
}

// Any character counts, a written space included, whereas select-all passes over spaces and tabs.
bool holdsCharacter(const Pin& row) noexcept {
  for (const terminal::Cell& cell : cellsOfRow(row)) {
    if (cell.hasText()) return true;
  }
  return false;
}

// The nearest row below the pin's that holds a character, or the lowest one
// of the list; none when there is none.
std::optional<Pin> nextRowWithCharacter(const Pin& from) noexcept {
  for (PinMove below = from.down(1); !below.overflowed(); below = below.pin.down(1)) {
    if (holdsCharacter(below.pin)) return below.pin;
  }
  return std::nullopt;
}

std::optional<Pin> lowestRowWithCharacter(const terminal::PageList& pages) noexcept {
  // A pin's y counts within its page, so the last row of the last page is the lowest of the list.
  Pin row{.node = pages.last, .y = std::uint16_t(pages.last->page.size.rows - 1)};
  for (;;) {
    if (holdsCharacter(row)) return row;
    const PinMove above = row.up(1);
    if (above.overflowed()) return std::nullopt;
    row = above.pin;
  }
}

// The last column of the lowest row holding a character; `end` unchanged
// when no row does.
Pin toEnd(const terminal::PageList& pages, const Pin& end) noexcept {
  const std::optional<Pin> row = lowestRowWithCharacter(pages);
  return row ? atColumn(*row, std::uint16_t(pages.cols - 1)) : end;
}

}  // namespace

Pin movedSelectionEnd(const terminal::Screen& screen, const Pin& end, SelectionMove move) noexcept {
  const terminal::PageList& pages = screen.pages;
  const auto last_column = std::uint16_t(pages.cols - 1);
  const Pin top_left{.node = pages.first};
  switch (move) {
    case SelectionMove::left:
      return previousCharacter(end).value_or(end);
    case SelectionMove::right:
      return nextCharacter(end).value_or(end);
    case SelectionMove::up: {
      const PinMove above = end.up(1);
      return above.overflowed() ? atColumn(end, 0) : atColumn(above.pin, end.x);
    }
    case SelectionMove::down: {
      // Going up takes the row directly above whatever it holds; going down passes over rows
      // without a character.
      const std::optional<Pin> row = nextRowWithCharacter(end);
      return row ? atColumn(*row, end.x) : atColumn(end, last_column);
    }
    case SelectionMove::page_up: {
      const PinMove above = end.up(pages.rows);
      // With 6 rows to a page move, an end on row 6 keeps its column on row 0, while one on row 5
      // goes to the top left.
      return above.overflowed() ? top_left : atColumn(above.pin, end.x);
    }
    case SelectionMove::page_down: {
      const PinMove below = end.down(pages.rows);
      return below.overflowed() ? toEnd(pages, end) : atColumn(below.pin, end.x);
    }
    case SelectionMove::home:
      return top_left;
    case SelectionMove::end:
      return toEnd(pages, end);
    case SelectionMove::beginning_of_line:
      return atColumn(end, 0);
    case SelectionMove::end_of_line:
      return atColumn(end, last_column);
  }
  return end;
}

void moveSelectionEnd(terminal::Screen& screen, SelectionMove move) noexcept {
  // Bound by reference because moveTrackedPin needs the address of the pin that the screen tracks,
  // not that of a copy.
  const std::optional<terminal::Selection>& selection = screen.selection();
  if (!selection) return;
  // The screen's selection ends are tracked pins of its list.
  screen.pages.moveTrackedPin(&selection->end(), movedSelectionEnd(screen, selection->end(), move));
}

}  // namespace nimbrel::surface
