/*
 * Checks the memory layout of newly built pages at three capacities: the standard one, one
 * adjusted to 80 columns, and one given only columns and rows. The tables are read through the
 * base pointer of page.memory. expectFreshTables serves twice, on an untouched page and again
 * after the cells have been overwritten, where a changed table would mean that the regions
 * overlap.
 */
#include "terminal/Page.h"

#include <gtest/gtest.h>

#include <bit>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

// A set bit marks a free chunk, so a fresh bitmap must have exactly as many set bits as the page
// has chunks.
std::uint64_t freeChunks(std::span<const std::uint64_t> bitmap) {
  std::uint64_t count = 0;
  for (std::uint64_t word : bitmap) count += std::popcount(word);
  return count;
}

// The tables of a page as init leaves them: empty sets, all chunks free.
void expectFreshTables(const Page& page) {
  const std::byte* base = page.memory.data();
  EXPECT_EQ(page.styles.count(), 0u);
  EXPECT_EQ(page.styles.nextId(), 1);
  for (const Page::StyleSet::Slot& slot : page.styles.table(base)) ASSERT_EQ(slot.id, 0);
  for (std::uint32_t id = 0; id < page.styles.layout().cap; ++id) {
    ASSERT_EQ(page.styles.itemAt(base, Page::StyleSet::Id(id)).bucket, Page::StyleSet::no_bucket);
  }
  for (std::uint32_t id = 0; id < page.hyperlink_set.layout().cap; ++id) {
    ASSERT_EQ(page.hyperlink_set.itemAt(base, Page::HyperlinkSet::Id(id)).bucket, Page::HyperlinkSet::no_bucket);
  }
  // Byte capacities round up to whole chunks of 16 and 32 bytes: 17 grapheme bytes would need (17
  // + 15) / 16 = 2 chunks.
  EXPECT_EQ(freeChunks(page.grapheme_alloc.bitmap(base)), (page.capacity.grapheme_bytes + 15) / 16);
  EXPECT_EQ(freeChunks(page.string_alloc.bitmap(base)), (page.capacity.string_bytes + 31) / 32);
  EXPECT_EQ(page.grapheme_map.header(base).count, 0u);
  EXPECT_EQ(page.hyperlink_map.header(base).count, 0u);
}

TEST(Page, FreshStandardPage) {
  const TestPage test_page(Page::std_capacity);
  const Page& page = test_page.page;
  const std::byte* base = page.memory.data();

  EXPECT_EQ(page.memory.size(), 409600u);
  EXPECT_EQ(page.size.cols, 215);
  EXPECT_EQ(page.size.rows, 215);
  EXPECT_FALSE(page.dirty);
  // One 8-byte word for each of the 215 rows takes 1720 bytes, and the cells follow at once; the
  // cells of row 1 then start at 1720 + 1720 = 3440.
  EXPECT_EQ(page.cells_offset, 1720u);
  for (std::size_t y = 0; y < 215; ++y) {
    const Page::Row& row = page.getRow(y);
    ASSERT_EQ(row.word, 1720 + y * 215 * 8) << "row " << y << ": its cells offset and no flags";
    for (const Page::Cell& cell : page.getCells(row)) {
      ASSERT_EQ(cell.word, 0u);  // empty, narrow, style 0
    }
  }

  expectFreshTables(page);
  EXPECT_EQ(page.styles.layout().cap, 104u);
  EXPECT_EQ(page.hyperlink_set.layout().cap, 3u);
  // The 64 bytes of bitmap hold 512 bits, one for each 16-byte chunk, so the chunks end at 375584
  // + 8192 = 383776, where the grapheme map begins.
  EXPECT_EQ(page.grapheme_alloc.chunksOffset(), 375520u + 64);
  EXPECT_EQ(page.string_alloc.chunksOffset(), 394544u + 8);
  EXPECT_EQ(page.grapheme_map.metadataOffset(), 383776u + 16);
  EXPECT_EQ(page.grapheme_map.header(base),
            (OffsetHashMapHeader{.values = 2560, .keys = 512, .capacity = 512, .count = 0}));
  EXPECT_EQ(page.hyperlink_map.metadataOffset(), 396752u + 16);
  EXPECT_EQ(page.hyperlink_map.header(base),
            (OffsetHashMapHeader{.values = 320, .keys = 64, .capacity = 64, .count = 0}));
}

// Cells are found through the row word, so moving row words moves rows.
TEST(Page, RowsAreReachedThroughTheirRowWord) {
  TestPage test_page(Page::std_capacity);
  Page& page = test_page.page;
  page.getCells(page.getRow(1))[3].setCodepoint(U'x');
  std::swap(page.getRow(0), page.getRow(1));
  EXPECT_EQ(page.getCells(page.getRow(0))[3].codepoint(), U'x');
  EXPECT_EQ(page.getCells(page.getRow(1))[3].codepoint(), 0u);
}

// A page adjusted to another width fits in a standard block, and filling
// every cell leaves the tables after the cells untouched.
TEST(Page, AdjustedPageFillsItsStandardBlockWithoutOverlap) {
  const PageCapacity capacity = *Page::std_capacity.adjust(80);
  ASSERT_LE(PageLayout::of(capacity).total_size, std_page_size);
  TestPage test_page(capacity);
  Page& page = test_page.page;
  ASSERT_EQ(page.size.rows, 592);

  // All ones makes a stray write visible: it would turn the zero slot ids of the style table
  // nonzero.
  for (std::size_t y = 0; y < page.size.rows; ++y) {
    for (Page::Cell& cell : page.getCells(page.getRow(y))) cell.word = ~std::uint64_t{0};
  }
  const Page::Row& last = page.getRow(page.size.rows - 1);
  // cells() is a byte offset, so adding 80 cells of 8 bytes gives the end of the cell area.
  EXPECT_LE(last.cells() + 80 * 8, PageLayout::of(capacity).styles.start);
  expectFreshTables(page);
}

// With no style set, adding a style fails cleanly: there is no table to probe.
TEST(Page, PageWithoutTables) {
  TestPage test_page({.cols = 10, .rows = 4});
  Page& page = test_page.page;
  std::byte* base = page.memory.data();
  Style bold;
  bold.flags.set(Style::Flag::bold, true);
  EXPECT_EQ(page.styles.lookup(base, StyleSetContext{}, bold), std::nullopt);
  EXPECT_EQ(page.styles.add(base, StyleSetContext{}, bold).error(), Error::OutOfMemory);
  EXPECT_EQ(page.grapheme_alloc.bitmapCount(), 0u);
  // The maps keep a header even at capacity 0, so it can be read here.
  EXPECT_EQ(page.grapheme_map.header(base).capacity, 0u);
  EXPECT_EQ(page.hyperlink_map.header(base).capacity, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal
