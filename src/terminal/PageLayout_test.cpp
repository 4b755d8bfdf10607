#include "terminal/PageLayout.h"

#include <gtest/gtest.h>

namespace nimbrel::terminal {
namespace {

struct Regions {
  PageRegion rows, cells, styles, grapheme_alloc, grapheme_map, string_alloc, hyperlink_set, hyperlink_map;
  std::uint64_t total_size;
};

void expectRegions(const PageLayout& layout, const Regions& expected) {
  EXPECT_EQ(layout.rows, expected.rows);
  EXPECT_EQ(layout.cells, expected.cells);
  EXPECT_EQ(layout.styles, expected.styles);
  EXPECT_EQ(layout.grapheme_alloc, expected.grapheme_alloc);
  EXPECT_EQ(layout.grapheme_map, expected.grapheme_map);
  EXPECT_EQ(layout.string_alloc, expected.string_alloc);
  EXPECT_EQ(layout.hyperlink_set, expected.hyperlink_set);
  EXPECT_EQ(layout.hyperlink_map, expected.hyperlink_map);
  EXPECT_EQ(layout.total_size, expected.total_size);
}

// Worked out by hand from the layout rules; see each region's comment.
TEST(PageLayout, StandardPage) {
  expectRegions(PageLayout::of(std_capacity),
                {
                    .rows = {0, 1720},                  // 215 words
                    .cells = {1720, 369800},            // 215 * 215 words
                    .styles = {371520, 4000},           // 128 ids, then 104 items of 36
                    .grapheme_alloc = {375520, 8256},   // 8 words, 512 chunks of 16
                    .grapheme_map = {383776, 10768},    // 16 + 512, keys 2048 at 528, values 8192 at 2576
                    .string_alloc = {394544, 2056},     // 1 word, 64 chunks of 32
                    .hyperlink_set = {396600, 152},     // 4 ids, 3 items of 48 from 8
                    .hyperlink_map = {396752, 464},     // 16 + 64, keys 256 at 80, values 128 at 336
                    .total_size = 409600,               // 397216 rounded up to 25 * 16384
                });
}

// A small page where the style set's size (116, not a multiple of 8) pushes
// the grapheme allocator to the next multiple of 8.
TEST(PageLayout, RegionsAreAligned) {
  const PageCapacity capacity = {
      .cols = 3, .rows = 1, .styles = 3, .hyperlink_bytes = 100, .grapheme_bytes = 20, .string_bytes = 33};
  expectRegions(PageLayout::of(capacity),
                {
                    .rows = {0, 8},
                    .cells = {8, 24},
                    .styles = {32, 116},           // 4 ids, 3 items of 36 from 8
                    .grapheme_alloc = {152, 40},   // 148 aligned to 8; 1 word, 2 chunks
                    .grapheme_map = {192, 64},     // 16 + 2, keys at 20, values at 32
                    .string_alloc = {256, 72},     // 1 word, 2 chunks of 32
                    .hyperlink_set = {328, 56},    // 2 entries: 2 ids, 1 item from 8
                    .hyperlink_map = {384, 240},   // 32 slots: 16 + 32, keys 128, values 64
                    .total_size = 16384,
                });
}

TEST(PageLayout, TablesThatAreAskedForNoRoom) {
  struct Case {
    const char* what;
    PageCapacity capacity;
    std::uint64_t styles_size;
    std::uint64_t hyperlink_set_size;
    std::uint64_t hyperlink_map_capacity;
    std::uint64_t grapheme_alloc_size;
    std::uint64_t grapheme_map_capacity;
  };
  const Case cases[] = {
      {"no styles", {.cols = 10, .rows = 10, .styles = 0, .hyperlink_bytes = 192, .grapheme_bytes = 8192},
       0, 152, 64, 8256, 512},
      {"hyperlink bytes below one entry", {.cols = 10, .rows = 10, .styles = 128, .hyperlink_bytes = 47},
       4000, 0, 0, 0, 0},
      {"one hyperlink entry", {.cols = 10, .rows = 10, .styles = 128, .hyperlink_bytes = 48},
       4000, 8, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PageLayout layout = PageLayout::of(c.capacity);
    EXPECT_EQ(layout.styles.size, c.styles_size);
    EXPECT_EQ(layout.hyperlink_set.size, c.hyperlink_set_size);
    EXPECT_EQ(layout.hyperlink_map_layout.capacity, c.hyperlink_map_capacity);
    EXPECT_EQ(layout.grapheme_alloc.size, c.grapheme_alloc_size);
    EXPECT_EQ(layout.grapheme_map_layout.capacity, c.grapheme_map_capacity);
    // A map of no slots is still its header.
    EXPECT_GE(layout.hyperlink_map.size, 16u);
    EXPECT_GE(layout.grapheme_map.size, 16u);
  }
}

// Sizes are 64-bit: a capacity beyond what a page can address is measured,
// not wrapped, so its caller can refuse it.
TEST(PageLayout, HugeCapacitiesDoNotWrap) {
  const PageCapacity capacity = {.cols = 65535, .rows = 65535, .grapheme_bytes = 0xFFFFFFFF};
  const PageLayout layout = PageLayout::of(capacity);
  EXPECT_EQ(layout.cells.size, 65535ull * 65535 * 8);
  EXPECT_GT(layout.total_size, layout.cells.size + 0xFFFFFFFFull);
  EXPECT_EQ(layout.total_size % 16384, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal
