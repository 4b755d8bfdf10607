#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

std::uint64_t freeChunkBits(const Page& page) { return page.grapheme_alloc.bitmap(page.memory.data())[0]; }

TEST(PageGraphemes, FiveCodepointsMoveToALargerRun) {
  TestPage p({.cols = 4, .rows = 1, .grapheme_bytes = 8 * 16});
  ASSERT_TRUE(p.write(0, 1, U"a"));
  const std::u32string extra = U"\u0301\u0302\u0303\u0304\u0305";
  const std::uint64_t chunk_bits_after[] = {
      0b1111'1110,  // the first extra takes chunk 0
      0b1111'1110, 0b1111'1110, 0b1111'1110,  // the next three fit beside it
      0b1111'1001,  // the fifth moves to chunks 1-2; chunk 0 is free again
  };
  for (std::size_t i = 0; i < extra.size(); ++i) {
    ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 1), extra[i]));
    EXPECT_EQ(freeChunkBits(p.page), chunk_bits_after[i]) << "after " << i + 1;
    EXPECT_EQ(p.read(0, 1).text, U"a" + extra.substr(0, i + 1));
    ASSERT_EQ(p.check(), std::nullopt);
  }
  EXPECT_TRUE(p.row(0).grapheme());
  EXPECT_EQ(p.cell(0, 1).contentTag(), Cell::ContentTag::codepoint_grapheme);
}

// The grapheme chunks in use.
std::uint64_t usedChunks(const Page& page) {
  std::uint64_t used = 0;
  const auto bitmap = page.grapheme_alloc.bitmap(page.memory.data());
  for (const std::uint64_t word : bitmap) used += 64 - std::uint64_t(std::popcount(word));
  return used - (bitmap.size() * 64 - PageLayout::of(page.capacity).grapheme_alloc_layout.chunk_count);
}

// A slice moves to a run twice as large whenever its run is full, so a cell
// at the cap has moved six times, not once per four code points; it takes
// no code point beyond the cap.
TEST(PageGraphemes, RunsDoubleUpToTheCap) {
  TestPage p({.cols = 2, .rows = 1, .grapheme_bytes = 128 * 16});
  ASSERT_TRUE(p.write(0, 0, U"a"));
  std::u32string expected = U"a";
  std::vector<std::uint64_t> moved_at;
  const char32_t* run = nullptr;
  for (std::uint64_t len = 1; len <= Page::max_grapheme_codepoints; ++len) {
    const char32_t mark = U'\u0300' + char32_t(len % 0x70);
    ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 0), mark)) << len;
    expected += mark;
    const char32_t* now = p.page.lookupGrapheme(p.cell(0, 0))->data();
    if (run != nullptr && now != run) moved_at.push_back(len);
    run = now;
    // Only the current run is taken: the old one is free again.
    ASSERT_EQ(usedChunks(p.page), std::bit_ceil((len + 3) / 4)) << len;
  }
  EXPECT_EQ(moved_at, (std::vector<std::uint64_t>{5, 9, 17, 33, 65, 129}));
  EXPECT_EQ(p.read(0, 0).text, expected);
  ASSERT_EQ(p.check(), std::nullopt);

  EXPECT_EQ(p.page.appendGrapheme(p.row(0), p.cell(0, 0), U'\u0301').error(), Error::OutOfSpace);
  EXPECT_EQ(p.read(0, 0).text, expected);
  ASSERT_EQ(p.check(), std::nullopt);

  p.page.clearGrapheme(p.cell(0, 0));
  EXPECT_EQ(usedChunks(p.page), 0u);
}

// A cell marked as a grapheme whose map entry is missing has no code points
// to keep: appending starts its slice afresh, which makes the page whole.
TEST(PageGraphemes, GraphemeCellWithoutAnEntryStartsAfresh) {
  TestPage p({.cols = 2, .rows = 1, .grapheme_bytes = 4 * 16});
  ASSERT_TRUE(p.write(0, 1, U"e"));
  p.cell(0, 1).setContentTag(Cell::ContentTag::codepoint_grapheme);
  ASSERT_NE(p.check(), std::nullopt);
  ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 1), U'\u0301'));
  EXPECT_EQ(p.read(0, 1).text, U"e\u0301");
  EXPECT_EQ(p.check(), std::nullopt);
}

// Two chunks give a map of two entries: both fill up together, and a full
// map or memory fails a new cell while existing slices still grow in place.
TEST(PageGraphemes, FullMemoryFailsNewCellsOnly) {
  TestPage p({.cols = 4, .rows = 1, .grapheme_bytes = 2 * 16});
  ASSERT_TRUE(p.write(0, 0, U"a\u0301"));
  ASSERT_TRUE(p.write(0, 1, U"b\u0301"));
  ASSERT_TRUE(p.write(0, 2, U"c"));
  EXPECT_EQ(p.page.grapheme_map.header(p.page.memory.data()).count, 2u);

  EXPECT_EQ(p.page.appendGrapheme(p.row(0), p.cell(0, 2), U'\u0301').error(), Error::OutOfMemory);
  EXPECT_EQ(p.read(0, 2).text, U"c");
  EXPECT_EQ(p.cell(0, 2).contentTag(), Cell::ContentTag::codepoint);
  ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 0), U'\u0302'));
  ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 0), U'\u0303'));
  ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 0), U'\u0304'));
  // A fifth needs a second chunk: none is free, and the slice stays as it was.
  EXPECT_EQ(p.page.appendGrapheme(p.row(0), p.cell(0, 0), U'\u0305').error(), Error::OutOfMemory);
  EXPECT_EQ(p.read(0, 0).text, U"a\u0301\u0302\u0303\u0304");
  EXPECT_EQ(p.check(), std::nullopt);
}

// Eight chunks give a map of eight slots, which takes new cells only until
// three quarters of them are used, so that its probe sequences stay short.
TEST(PageGraphemes, MapTakesNewCellsUpToThreeQuartersFull) {
  TestPage p({.cols = 8, .rows = 1, .grapheme_bytes = 8 * 16});
  for (std::size_t x = 0; x < 6; ++x) ASSERT_TRUE(p.write(0, x, U"á"));
  ASSERT_TRUE(p.write(0, 6, U"b"));
  EXPECT_EQ(p.page.appendGrapheme(p.row(0), p.cell(0, 6), U'́').error(), Error::OutOfMemory);
  EXPECT_EQ(p.read(0, 6).text, U"b");
  EXPECT_NE(freeChunkBits(p.page), 0u);
  ASSERT_TRUE(p.page.appendGrapheme(p.row(0), p.cell(0, 0), U'̂'));
  EXPECT_EQ(p.read(0, 0).text, U"á̂");
  EXPECT_EQ(p.check(), std::nullopt);
}

TEST(PageGraphemes, ClearingKeepsTheCodepoint) {
  TestPage p({.cols = 4, .rows = 1, .grapheme_bytes = 4 * 16});
  ASSERT_TRUE(p.write(0, 3, U"e\u0301\u0302\u0303\u0304\u0305"));
  p.page.clearGrapheme(p.cell(0, 3));
  EXPECT_EQ(p.read(0, 3).text, U"e");
  EXPECT_EQ(p.cell(0, 3).contentTag(), Cell::ContentTag::codepoint);
  EXPECT_EQ(p.page.lookupGrapheme(p.cell(0, 3)), std::nullopt);
  EXPECT_EQ(freeChunkBits(p.page), 0b1111u);
  // The row's flag is the caller's to clear; it stays a valid hint.
  EXPECT_TRUE(p.row(0).grapheme());
  EXPECT_EQ(p.check(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::terminal
