#pragma once

// Where everything of a page lives in its block, as a pure function of the
// page's capacity. Regions follow one another, each aligned; the block's size
// is the end of the last one rounded up to 16 KiB, so blocks come and go in
// whole pages of memory. Sizes are 64-bit: a capacity may ask for more than a
// page can address, which its caller checks.

#include <bit>
#include <cstdint>

#include "terminal/BitmapAllocator.h"
#include "terminal/Cell.h"
#include "terminal/HyperlinkEntry.h"
#include "terminal/OffsetHashMap.h"
#include "terminal/PageCapacity.h"
#include "terminal/RefCountedSet.h"
#include "terminal/Row.h"
#include "terminal/Style.h"

namespace nimbrel::terminal {

using StyleSet = RefCountedSet<StyleSetContext>;
using HyperlinkSet = RefCountedSet<HyperlinkSetContext>;
inline constexpr std::uint32_t grapheme_chunk_size = 16;  // four code points
using GraphemeAlloc = BitmapAllocator<grapheme_chunk_size>;
using StringAlloc = BitmapAllocator<32>;

// A cell's extra code points: where the first is in the block, and how many.
// They lie in a run of 1, 2, 4, 8, ... whole chunks, the fewest that hold
// them: a growing slice moves to a run twice as large, so appending copies
// each code point a bounded number of times on average.
struct GraphemeSlice {
  std::uint32_t offset = 0;
  std::uint64_t len = 0;

  // The bytes of the run that holds a slice of `len` code points (at least 1).
  static constexpr std::uint64_t runBytes(std::uint64_t len) {
    return std::bit_ceil(GraphemeAlloc::chunksFor(len * sizeof(char32_t))) * grapheme_chunk_size;
  }
  // The code points that fit in that run.
  static constexpr std::uint64_t runCapacity(std::uint64_t len) { return runBytes(len) / sizeof(char32_t); }
};
using GraphemeMap = OffsetHashMap<GraphemeSlice>;     // cell offset -> its extra code points
using HyperlinkMap = OffsetHashMap<std::uint16_t>;    // cell offset -> hyperlink id
// The hyperlink map has room for 16 linked cells per hyperlink entry.
inline constexpr std::uint64_t linked_cells_per_hyperlink = 16;

struct PageRegion {
  std::uint64_t start = 0;
  std::uint64_t size = 0;

  constexpr std::uint64_t end() const { return start + size; }
  constexpr bool operator==(const PageRegion&) const = default;
};

struct PageLayout {
  static constexpr std::uint64_t block_alignment = 16384;

  PageRegion rows;
  PageRegion cells;
  PageRegion styles;
  PageRegion grapheme_alloc;
  PageRegion grapheme_map;
  PageRegion string_alloc;
  PageRegion hyperlink_set;
  PageRegion hyperlink_map;
  StyleSet::Layout styles_layout;
  GraphemeAlloc::Layout grapheme_alloc_layout;
  GraphemeMap::Layout grapheme_map_layout;
  StringAlloc::Layout string_alloc_layout;
  HyperlinkSet::Layout hyperlink_set_layout;
  HyperlinkMap::Layout hyperlink_map_layout;
  std::uint64_t regions_end = 0;  // where the last region ends
  std::uint64_t total_size = 0;

  static constexpr PageLayout of(const PageCapacity& capacity);
};

constexpr PageLayout PageLayout::of(const PageCapacity& capacity) {
  const auto alignUp = [](std::uint64_t n, std::uint64_t alignment) {
    return (n + alignment - 1) / alignment * alignment;
  };
  // The smallest power of two that is at least n, or 0 for no table.
  const auto tableSize = [](std::uint64_t n) { return n == 0 ? 0 : std::bit_ceil(n); };

  PageLayout layout;
  std::uint64_t end = 0;
  const auto next = [&](std::uint64_t alignment, std::uint64_t size) {
    const PageRegion region{alignUp(end, alignment), size};
    end = region.end();
    return region;
  };

  layout.rows = next(sizeof(Row), std::uint64_t{capacity.rows} * sizeof(Row));
  layout.cells = next(sizeof(Cell), std::uint64_t{capacity.rows} * capacity.cols * sizeof(Cell));

  layout.styles_layout = StyleSet::layout(std::uint32_t(tableSize(capacity.styles)));
  layout.styles = next(4, layout.styles_layout.total_size);

  layout.grapheme_alloc_layout = GraphemeAlloc::layout(capacity.grapheme_bytes);
  layout.grapheme_alloc = next(8, layout.grapheme_alloc_layout.total_size);
  layout.grapheme_map_layout = GraphemeMap::layout(tableSize(layout.grapheme_alloc_layout.chunk_count));
  layout.grapheme_map = next(8, layout.grapheme_map_layout.total_size);

  layout.string_alloc_layout = StringAlloc::layout(capacity.string_bytes);
  layout.string_alloc = next(8, layout.string_alloc_layout.total_size);

  const std::uint64_t hyperlink_entries = capacity.hyperlink_bytes / HyperlinkSetContext::item_size;
  layout.hyperlink_set_layout = HyperlinkSet::layout(std::uint32_t(tableSize(hyperlink_entries)));
  layout.hyperlink_set = next(8, layout.hyperlink_set_layout.total_size);
  layout.hyperlink_map_layout = HyperlinkMap::layout(tableSize(hyperlink_entries * linked_cells_per_hyperlink));
  layout.hyperlink_map = next(4, layout.hyperlink_map_layout.total_size);

  layout.regions_end = end;
  layout.total_size = alignUp(end, block_alignment);
  return layout;
}

// Standard page blocks are pooled at this size.
inline constexpr std::uint64_t std_page_size = PageLayout::of(std_capacity).total_size;

// What the standard capacity gives, as the rest of the model counts on it.
static_assert(PageLayout::of(std_capacity).styles_layout.table_cap == 128 &&
              PageLayout::of(std_capacity).styles_layout.cap == 104);
static_assert(PageLayout::of(std_capacity).hyperlink_set_layout.table_cap == 4 &&
              PageLayout::of(std_capacity).hyperlink_set_layout.cap == 3);
static_assert(PageLayout::of(std_capacity).grapheme_map_layout.capacity == 512);
static_assert(PageLayout::of(std_capacity).hyperlink_map_layout.capacity == 64);
// 25 blocks of 16 KiB: the regions end at 397216.
static_assert(std_page_size == 409600);

}  // namespace nimbrel::terminal
