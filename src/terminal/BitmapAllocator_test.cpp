#include "terminal/BitmapAllocator.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace nimbrel::terminal {
namespace {

TEST(BitmapAllocator, LayoutInWholeChunks) {
  struct Case {
    std::uint64_t bytes;
    std::uint64_t chunk_count;
    std::uint64_t bitmap_words;
    std::uint64_t total_size;
  };
  const Case grapheme_cases[] = {
      {0, 0, 0, 0},
      {1, 1, 1, 8 + 16},
      {8192, 512, 8, 64 + 8192},
      {8208, 513, 9, 72 + 8208},
  };
  for (const Case& c : grapheme_cases) {
    const auto layout = BitmapAllocator<16>::layout(c.bytes);
    EXPECT_EQ(layout.chunk_count, c.chunk_count) << c.bytes;
    EXPECT_EQ(layout.bitmap_words, c.bitmap_words) << c.bytes;
    EXPECT_EQ(layout.chunks_start, c.bitmap_words * 8) << c.bytes;
    EXPECT_EQ(layout.total_size, c.total_size) << c.bytes;
  }
  EXPECT_EQ(BitmapAllocator<32>::layout(2048).total_size, 8u + 2048);
  EXPECT_EQ(BitmapAllocator<32>::layout(33).chunk_count, 2u);
}

// Exactly the real chunks are free: the bits past the last chunk stay clear.
TEST(BitmapAllocator, InitialisationFreesExactlyTheChunks) {
  struct Case {
    std::uint64_t chunks;
    std::uint64_t words;
    std::uint64_t last_word;
  };
  const Case cases[] = {
      {513, 9, 0x1},
      {512, 8, ~std::uint64_t{0}},
      {70, 2, 0x3F},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunks);
    const auto layout = BitmapAllocator<16>::layout(c.chunks * 16);
    std::vector<std::uint64_t> block(2 + layout.total_size / 8);
    auto* base = reinterpret_cast<std::byte*>(block.data());
    const BitmapAllocator<16> allocator(base, 16, layout);

    EXPECT_EQ(allocator.bitmapOffset(), 16u);
    EXPECT_EQ(allocator.chunksOffset(), 16 + c.words * 8);
    const auto bitmap = allocator.bitmap(base);
    ASSERT_EQ(bitmap.size(), c.words);
    std::uint64_t free_chunks = 0;
    for (std::uint64_t word : bitmap) free_chunks += std::popcount(word);
    EXPECT_EQ(free_chunks, c.chunks);
    if (c.words > 0) {
      EXPECT_EQ(bitmap.back(), c.last_word);
    }
    EXPECT_EQ(block[0] | block[1], 0u);  // nothing before the region is touched
  }
}

}  // namespace
}  // namespace nimbrel::terminal
