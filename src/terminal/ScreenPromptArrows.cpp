// How many arrow presses move a shell's line editor from the cursor to a
// clicked cell. The editor moves one press per character of its input, so
// only input cells count: the prompt text and the empty cells past the end of
// the input take no press.

#include <algorithm>

#include "terminal/PageListNode.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {
namespace {

constexpr std::uint8_t input_content = 1;

bool isInput(const Cell& cell) noexcept { return cell.semanticContent() == input_content; }



bool sameCell(const Pin& pin, std::size_t x, const Pin& other) noexcept {
  return pin.node == other.node && pin.y == other.y && x == other.x;
}

bool takesArrows(Screen::PromptClick click) noexcept {
  using enum Screen::PromptClick;
  return click == cl_line || click == cl_m || click == cl_v || click == cl_w;
}

// Rightwards: the input cells from the cursor's own up to the clicked one,
// which is where the cursor lands and so takes no press. The walk follows
// soft wraps into the command line's continuation rows, where the input
// begins after their prompt; it ends with the logical line, so a click past
// the input counts every input cell from the cursor on.
std::uint64_t rightMoves(const Pin& cursor, const Pin& click) noexcept {
  std::uint64_t moves = 0;
  Pin row = cursor;
  std::size_t from = cursor.x;
  for (;;) {
    const std::span<const Cell> cells = row.rowCells();
    for (std::size_t x = from; x < cells.size(); ++x) {
      if (sameCell(row, x, click)) return moves;
      if (isInput(cells[x])) ++moves;
    }
    if (!row.row().wrap()) return moves;
    const PinMove below = row.down(1);
    if (below.overflowed()) return moves;
    row = below.pin;
    if (row.row().semanticPrompt() != Row::SemanticPrompt::prompt_continuation) return moves;
    const std::span<const Cell> next = row.rowCells();
    from = std::size_t(std::ranges::find_if(next, isInput) - next.begin());
  }
}

// Leftwards: the input cells before the cursor's, back to the clicked one
// included, through the rows this one continues.
std::uint64_t leftMoves(const Pin& cursor, const Pin& click) noexcept {
  std::uint64_t moves = 0;
  Pin row = cursor;
  std::size_t end = cursor.x;
  for (;;) {
    const std::span<const Cell> cells = row.rowCells();
    for (std::size_t x = end; x-- > 0;) {
      if (isInput(cells[x])) ++moves;
      if (sameCell(row, x, click)) return moves;
    }
    if (!row.row().cont()) return moves;
    const PinMove above = row.up(1);
    if (above.overflowed()) return moves;
    row = above.pin;
    end = row.rowCells().size();
  }
}

}  // namespace

Screen::ArrowMoves Screen::promptArrowMoves(const Pin& click) const noexcept {
  const bool in_input = cursor.semantic_content == input_content || isInput(*cursor.page_cell);
  if (!in_input || !takesArrows(prompt_click)) return {};
  const Pin& at = *cursor.pin;
  if (sameCell(at, at.x, click)) return {};
  if (at.before(click)) return {.right = rightMoves(at, click)};
  return {.left = leftMoves(at, click)};
}

}  // namespace nimbrel::terminal
