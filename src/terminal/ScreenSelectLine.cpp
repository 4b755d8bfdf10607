/*
 * Finds the logical line around a pin and returns it as an untracked selection. The semantic kind
 * of the pin's cell is fixed first, then both ends are searched outwards from the pin, row by row
 * across soft wraps. With a whitespace list the ends then move inwards past trimmed cells, the
 * start before the end, because the search for the end relies on the start that was kept.
 */
#include <algorithm>

#include "terminal/CellIterator.h"
#include "terminal/PageListNode.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

namespace {

std::span<const Cell> cellsOf(const Pin& pin) noexcept { return pin.node->page.getCells(pin.row()); }

std::uint16_t lastColumn(const Pin& pin) noexcept { return std::uint16_t(pin.node->page.size.cols - 1); }

Pin atColumn(Pin pin, std::uint16_t x) noexcept {
  pin.x = x;
  return pin;
}

std::optional<Pin> rowAbove(const Pin& pin) noexcept {
  const PinMove above = pin.up(1);
  if (above.overflowed()) return std::nullopt;
  return above.pin;
}

std::optional<Pin> rowBelow(const Pin& pin) noexcept {
  const PinMove below = pin.down(1);
  if (below.overflowed()) return std::nullopt;
  return below.pin;
}

// Where a line stops: at a soft wrap's end it goes on, and with a semantic
// boundary it stops before a cell of another kind than the pin's.
class LineBounds {
 public:
  // Without a semantic boundary the kind stays empty, so no cell counts as another kind and only a
  // row without a soft wrap ends the line.
  LineBounds(const Pin& pin, bool semantic_boundary) noexcept
      : pin_(pin), kind_(semantic_boundary ? std::optional(pin.cell().semanticContent()) : std::nullopt) {}

  Pin start() const noexcept {
    if (const auto x = lastOtherKind(pin_, pin_.x)) return atColumn(pin_, std::uint16_t(*x + 1));
    Pin row_start = atColumn(pin_, 0);
    while (const auto above = rowAbove(row_start)) {
      if (!above->row().wrap()) break;
      if (const auto x = lastOtherKind(*above, lastColumn(*above))) {
        // With 10 columns, a prompt in columns 0 and 1 of the row above gives x = 1 and a start at
        // column 2. A prompt up to column 9 leaves nothing of that row, so the line starts on the
        // row below it.
        return *x == lastColumn(*above) ? row_start : atColumn(*above, std::uint16_t(*x + 1));
      }
      row_start = atColumn(*above, 0);
    }
    return row_start;
  }

  Pin end() const noexcept {
    Pin previous_row = pin_;
    for (Pin row = pin_;;) {
      const std::span<const Cell> cells = cellsOf(row);
      for (std::uint16_t x = row.x; x < cells.size(); ++x) {
        if (!otherKind(cells[x])) continue;
        // Column 0 can differ only on a row reached through a wrap, since the first row is scanned
        // from the pin's own cell; the line then ends on the row before.
        return x > 0 ? atColumn(row, std::uint16_t(x - 1)) : atColumn(previous_row, lastColumn(previous_row));
      }
      const std::optional<Pin> below = row.row().wrap() ? rowBelow(row) : std::nullopt;
      if (!below) return atColumn(row, lastColumn(row));
      previous_row = row;
      row = atColumn(*below, 0);
    }
  }

 private:
  bool otherKind(const Cell& cell) const noexcept { return kind_ && cell.semanticContent() != *kind_; }

  // The rightmost column at or left of `from` in the pin's row whose cell is
  // of another kind.
  std::optional<std::uint16_t> lastOtherKind(const Pin& row, std::uint16_t from) const noexcept {
    if (!kind_) return std::nullopt;
    const std::span<const Cell> cells = cellsOf(row);
    for (std::uint16_t x = from + 1u; x-- > 0;) {
      if (otherKind(cells[x])) return x;
    }
    return std::nullopt;
  }

  Pin pin_;
  std::optional<std::uint8_t> kind_;
};

// The first cell walking from `from` towards `to`, both included, that is
// not trimmed; none when all of them are.
template <class Trimmed>
std::optional<Pin> firstKept(const Pin& from, const Pin& to, CellIterator::Direction direction,
                             const Trimmed& trimmed) noexcept {
  CellIterator cells(from, direction);
  while (const std::optional<Pin> cell = cells.next()) {
    // Tested before the end check, so that `to` itself can be the result.
    if (!trimmed(cell->cell())) return cell;
    if (cell->samePlace(to)) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Selection> Screen::selectLine(const SelectLineOptions& options) const noexcept {
  const LineBounds bounds(options.pin, options.semantic_prompt_boundary);
  Pin start = bounds.start();
  Pin end = bounds.end();
  if (options.whitespace) {
    const std::span<const char32_t> whitespace = *options.whitespace;
    const auto trimmed = [whitespace](const Cell& cell) {
      return !cell.hasText() || std::ranges::find(whitespace, cell.codepoint()) != whitespace.end();
    };
    const std::optional<Pin> kept_start = firstKept(start, end, CellIterator::Direction::down, trimmed);
    if (!kept_start) return std::nullopt;
    // The cell at kept_start is not trimmed, so this walk stops there at the latest and has a
    // value to dereference.
    end = *firstKept(end, *kept_start, CellIterator::Direction::up, trimmed);
    start = *kept_start;
  }
  return Selection::untracked(start, end, false);
}

}  // namespace nimbrel::terminal
