#include "terminal/PageCapacity.h"

#include <algorithm>
#include <limits>

#include "terminal/PageLayout.h"

namespace nimbrel::terminal {

Result<PageCapacity> PageCapacity::adjust(std::uint16_t new_cols) const {
  const PageLayout layout = PageLayout::of(*this);
  // Everything but the rows, the cells and the style set keeps its size; what
  // is left of the block is the room for rows and cells.
  const std::uint64_t tables = layout.grapheme_alloc.size + layout.grapheme_map.size +
                               layout.string_alloc.size + layout.hyperlink_set.size +
                               layout.hyperlink_map.size;
  const std::uint64_t rest = (layout.total_size - tables) / 8 * 8;
  const std::uint64_t room = rest > layout.styles.size ? rest - layout.styles.size : 0;
  // A row takes its row word and a word per cell.
  const std::uint64_t new_rows = room / sizeof(Row) / (std::uint64_t{new_cols} + 1);
  if (new_rows == 0) return fail(Error::OutOfMemory);

  PageCapacity adjusted = *this;
  adjusted.cols = new_cols;
  // A narrow version of a large page may have room for more rows than a page can count.
  adjusted.rows = std::uint16_t(std::min<std::uint64_t>(new_rows, std::numeric_limits<std::uint16_t>::max()));
  return adjusted;
}

}  // namespace nimbrel::terminal
