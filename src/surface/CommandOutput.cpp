#include "surface/CommandOutput.h"

#include "terminal/CellIterator.h"
#include "terminal/PageListNode.h"
#include "terminal/PromptIterator.h"

namespace nimbrel::surface {

namespace {

using terminal::CellIterator;
using terminal::Pin;
using terminal::PromptIterator;
using Direction = PromptIterator::Direction;

constexpr std::uint8_t output_content = 0;

bool isOutputText(const terminal::Cell& cell) noexcept {
  return cell.semanticContent() == output_content && cell.hasText();
}

// The rows of one command: the first cell of the first and the last cell of the last.
struct Block {
  Pin first;
  Pin last;
};

// The last cell of the row above `prompt`; none at the top of the list.
std::optional<Pin> endAbove(const Pin& prompt, std::uint16_t cols) noexcept {
  const terminal::PinMove above = prompt.up(1);
  if (above.overflowed()) return std::nullopt;
  return Pin{.node = above.pin.node, .y = above.pin.y, .x = std::uint16_t(cols - 1)};
}

std::optional<Block> blockAround(const terminal::PageList& pages, const Pin& pin) noexcept {
  if (const std::optional<Pin> above = terminal::promptIterator(pin, Direction::up).next()) {
    PromptIterator down = terminal::promptIterator(*above, Direction::down);
    (void)down.next();  // the prompt above itself
    if (const std::optional<Pin> next = down.next()) {
      const std::optional<Pin> last = endAbove(*next, pages.cols);
      if (!last) return std::nullopt;
      return Block{*above, *last};
    }
    const std::optional<Pin> bottom = pages.bottomRightPin(terminal::point::Tag::screen);
    if (!bottom) return std::nullopt;
    return Block{*above, *bottom};
  }
  const std::optional<Pin> below = terminal::promptIterator(pin, Direction::down).next();
  if (!below) return std::nullopt;
  const std::optional<Pin> last = endAbove(*below, pages.cols);
  if (!last) return std::nullopt;
  return Block{pages.topLeftPin(terminal::point::Tag::screen), *last};
}

// The first output cell with text walking from `from` towards `to`, both included.
std::optional<Pin> outputTextFrom(const Pin& from, const Pin& to, Direction direction) noexcept {
  CellIterator cells(from, direction);
  while (const std::optional<Pin> cell = cells.next()) {
    if (direction == Direction::down ? to.before(*cell) : cell->before(to)) return std::nullopt;
    if (isOutputText(cell->cell())) return cell;
  }
  return std::nullopt;
}

}  // namespace

std::optional<terminal::Selection> commandOutputAround(const terminal::Screen& screen, const Pin& pin) noexcept {
  if (pin.cell().semanticContent() != output_content) return std::nullopt;
  const std::optional<Block> block = blockAround(screen.pages, pin);
  if (!block) return std::nullopt;
  const std::optional<Pin> start = outputTextFrom(block->first, block->last, Direction::down);
  if (!start) return std::nullopt;
  const std::optional<Pin> end = outputTextFrom(block->last, *start, Direction::up);
  return terminal::Selection::untracked(*start, *end, false);
}

}  // namespace nimbrel::surface
