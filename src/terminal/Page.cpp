/*
 * Lays a page out in memory the caller provides: the layout gives each region's start, the row
 * words are pointed at their cells, and the tables are set up at their offsets. The returned page
 * refers to that memory without owning it.
 */
#include "terminal/Page.h"

#include <cassert>
#include <limits>

namespace nimbrel::terminal {

Page Page::init(const Capacity& capacity, std::span<std::byte> memory) {
  const Layout layout = Layout::of(capacity);
  assert(memory.size() >= layout.total_size);
  // Row words hold 32-bit cell offsets.
  assert(layout.total_size <= std::numeric_limits<std::uint32_t>::max());
  const auto offset = [](const PageRegion& region) { return std::uint32_t(region.start); };

  Page page;
  // Cuts off what lies past the layout, so the page's span is exactly its block.
  page.memory = memory.first(layout.total_size);
  page.capacity = capacity;
  page.size = {capacity.cols, capacity.rows};
  page.rows_offset = offset(layout.rows);
  page.cells_offset = offset(layout.cells);
  const std::uint32_t row_bytes = std::uint32_t{capacity.cols} * sizeof(Cell);
  // getRow goes through memory, rows_offset and capacity, so these must be set before this loop.
  for (std::uint32_t y = 0; y < capacity.rows; ++y) page.getRow(y).setCells(page.cells_offset + y * row_bytes);

  std::byte* base = page.memory.data();
  page.styles = StyleSet(base, offset(layout.styles), layout.styles_layout);
  page.grapheme_alloc = GraphemeAlloc(base, offset(layout.grapheme_alloc), layout.grapheme_alloc_layout);
  page.grapheme_map = GraphemeMap(base, offset(layout.grapheme_map), layout.grapheme_map_layout);
  page.string_alloc = StringAlloc(base, offset(layout.string_alloc), layout.string_alloc_layout);
  page.hyperlink_set = HyperlinkSet(base, offset(layout.hyperlink_set), layout.hyperlink_set_layout);
  page.hyperlink_map = HyperlinkMap(base, offset(layout.hyperlink_map), layout.hyperlink_map_layout);
  return page;
}

}  // namespace nimbrel::terminal
