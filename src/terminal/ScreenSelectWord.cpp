#include <algorithm>

#include "terminal/CellIterator.h"
#include "terminal/PageListNode.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

namespace {

using Direction = CellIterator::Direction;

// The pin's row ends there and does not go on in the next one.
bool atHardLineEnd(const Pin& pin) noexcept {
  return pin.x == pin.node->page.size.cols - 1 && !pin.row().wrap();
}

bool isSpacer(const Cell& cell) noexcept {
  return cell.wide() == Cell::Wide::spacer_tail || cell.wide() == Cell::Wide::spacer_head;
}

// Which cells belong to the word under one cell: those with text that are
// boundary characters exactly when it is one.
class WordKind {
 public:
  WordKind(const Cell& cell, std::span<const char32_t> boundary) noexcept
      : boundary_(boundary), is_boundary_(isBoundary(cell)) {}

  bool matches(const Cell& cell) const noexcept { return cell.hasText() && isBoundary(cell) == is_boundary_; }

 private:
  bool isBoundary(const Cell& cell) const noexcept {
    return std::ranges::find(boundary_, cell.codepoint()) != boundary_.end();
  }

  std::span<const char32_t> boundary_;
  bool is_boundary_;
};

// Spacers are no cells of their own: a wide character's tail goes with the
// character, and the head that pads a row before a wrapped wide character is
// passed over.
Pin wordEnd(const Pin& from, const WordKind& kind) noexcept {
  Pin end = from;
  if (atHardLineEnd(from)) return end;
  CellIterator cells(from, Direction::down);
  (void)cells.next();
  while (const std::optional<Pin> cell = cells.next()) {
    const Cell::Wide wide = cell->cell().wide();
    if (wide == Cell::Wide::spacer_head) continue;
    if (wide != Cell::Wide::spacer_tail && !kind.matches(cell->cell())) break;
    end = *cell;
    if (atHardLineEnd(*cell)) break;
  }
  return end;
}

Pin wordStart(const Pin& from, const WordKind& kind) noexcept {
  Pin start = from;
  CellIterator cells(from, Direction::up);
  (void)cells.next();
  while (const std::optional<Pin> cell = cells.next()) {
    if (atHardLineEnd(*cell)) break;
    if (isSpacer(cell->cell())) continue;
    if (!kind.matches(cell->cell())) break;
    start = *cell;
  }
  return start;
}

}  // namespace

std::optional<Selection> Screen::wordAt(const Pin& pin, std::span<const char32_t> boundary) const noexcept {
  Pin at = pin;
  if (at.cell().wide() == Cell::Wide::spacer_tail && at.x > 0) --at.x;
  if (!at.cell().hasText()) return std::nullopt;
  const WordKind kind(at.cell(), boundary);
  return Selection::untracked(wordStart(at, kind), wordEnd(at, kind), false);
}

std::optional<Selection> Screen::nearestWordBetween(const Pin& start, const Pin& end,
                                                    std::span<const char32_t> boundary) const noexcept {
  CellIterator cells(start, start.before(end) ? Direction::down : Direction::up);
  while (const std::optional<Pin> cell = cells.next()) {
    if (std::optional<Selection> word = wordAt(*cell, boundary)) return word;
    if (cell->samePlace(end)) break;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
