#include "surface/SelectAll.h"

#include "terminal/RowIterator.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::RowIterator;

bool showsText(const terminal::Cell& cell) noexcept {
  return cell.hasText() && cell.codepoint() != U'\t' && cell.codepoint() != U' ';
}

// The first cell showing text met walking the rows, each row from its
// left end going down and from its right end going up.
std::optional<Pin> firstShowingText(RowIterator rows, bool from_right) noexcept {
  while (const std::optional<Pin> row = rows.next()) {
    const terminal::Page& page = row->node->page;
    const std::span<const terminal::Cell> cells = page.getCells(page.getRow(row->y));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::size_t x = from_right ? cells.size() - 1 - i : i;
      if (showsText(cells[x])) return Pin{.node = row->node, .y = row->y, .x = std::uint16_t(x)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<terminal::Selection> selectAllBounds(const terminal::Screen& screen) noexcept {
  const std::optional<Pin> first = firstShowingText(screen.pages.rowIterator(RowIterator::Direction::down), false);
  if (!first) return std::nullopt;
  const std::optional<Pin> last = firstShowingText(screen.pages.rowIterator(RowIterator::Direction::up), true);
  return terminal::Selection::untracked(*first, *last, false);
}

}  // namespace nimbrel::surface
