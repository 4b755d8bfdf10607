/*
 * Checks the chunk allocator at three levels: the layout arithmetic and initial bitmap, the free
 * functions on hand-made bitmaps, and whole allocators under random takes and releases. The last
 * part sends the same requests to a BitmapAllocator and to a plain FirstFitModel and compares the
 * results, then the bitmap chunk by chunk. The model scans from chunk 0 for each take, so an
 * allocator scan start that moved too far ahead shows as a different first chunk or a failed take.
 */
#include "terminal/BitmapAllocator.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <random>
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
  // One byte already takes a chunk and a whole bitmap word; 8208 bytes are 513 chunks, one more
  // than eight words can describe, so the chunks start at 72 instead of 64.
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
    // Two extra words in front put the region at offset 16, so a write that ignored the offset
    // would land in them.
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
    // A layout of no chunks has an empty bitmap, and back() needs an element.
    if (c.words > 0) {
      EXPECT_EQ(bitmap.back(), c.last_word);
    }
    EXPECT_EQ(block[0] | block[1], 0u);  // nothing before the region is touched
  }
}

constexpr std::uint64_t all = ~std::uint64_t{0};
constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// First fit on hand-made bitmaps (a set bit is a free chunk).
TEST(BitmapAllocator, TakeChunks) {
  struct Case {
    const char* what;
    std::vector<std::uint64_t> bitmap;
    std::uint64_t count;
    std::optional<std::uint64_t> first;
    std::vector<std::uint64_t> after;
  };
  // In the case of 100 chunks, a start at bit 63 of word 0 needs 1 + 64 + 35 chunks, but bit 0 of
  // word 2 is clear; a start in word 1 fails on the same word, so the run begins at word 3, chunk
  // 192, and takes the low 36 bits of word 4. With 97 chunks, word 1 offers 32 and word 2 offers
  // 64, one short.
  const Case cases[] = {
      {"one chunk: lowest free bit of the first non-empty word", {0, 0b1000}, 1, 67, {0, 0}},
      {"a short run takes the lowest fitting place", {0b1110'0110'1101}, 3, 9, {0b0000'0110'1101}},
      {"a short run never crosses words", {top_bit, 1}, 2, std::nullopt, {top_bit, 1}},
      {"a whole word", {all >> 1, all}, 64, 64, {all >> 1, 0}},
      {"65 chunks from the top bit of word 0 on", {top_bit, all}, 65, 63, {0, 0}},
      {"a long run ends in the bottom of a word", {all << 60, all, 0xFF}, 70, 60, {0, 0, 0xFC}},
      {"a long run spans full words", {top_bit | 1, all, all, 0b11}, 130, 63, {1, 0, 0, 0b10}},
      {"a long run needs its last word's bottom bits", {top_bit, all, 0b10, all, all}, 100, 192, {top_bit, all, 0b10, 0, all >> 36 << 36}},
      {"a blocked middle word moves the search to it",
       {top_bit, all, all >> 1, all, all, all},
       150,
       192,
       {top_bit, all, all >> 1, 0, 0, all << 22}},
      {"a long run may not reach past the bitmap", {0, all << 32, all}, 97, std::nullopt, {0, all << 32, all}},
      {"a long run fills the bitmap exactly", {all, all}, 128, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint64_t> bitmap = c.bitmap;
    EXPECT_EQ(takeChunks(bitmap, c.count), c.first);
    EXPECT_EQ(bitmap, c.after);
  }
}

TEST(BitmapAllocator, ReleaseChunksAcrossWords) {
  std::vector<std::uint64_t> bitmap = {0, 0, 0};
  // Chunks 60 to 129: four in word 0, all 64 of word 1 and two in word 2.
  releaseChunks(bitmap, 60, 70);
  EXPECT_EQ(bitmap, (std::vector<std::uint64_t>{all << 60, all, 0b11}));
}

TEST(BitmapAllocator, FreeRunAround) {
  const std::vector<std::uint64_t> bitmap = {0b0111'0110, all, top_bit};
  EXPECT_EQ(freeRunAround(bitmap, 1), 2u);
  EXPECT_EQ(freeRunAround(bitmap, 5), 3u);  // from below it to above it
  EXPECT_EQ(freeRunAround(bitmap, 64), 64u);
  EXPECT_EQ(freeRunAround(bitmap, 191), 1u);  // runs end at their word
}

// The simplest first fit that the allocator must agree with: the lowest start
// whose run is free, where runs of at most 64 chunks stay inside one word.
class FirstFitModel {
 public:
  explicit FirstFitModel(std::uint64_t chunks) : free_(chunks, true) {}

  std::optional<std::uint64_t> take(std::uint64_t count) {
    for (std::uint64_t start = 0; start + count <= free_.size(); ++start) {
      // A run of 2 at chunk 63 would end in word 1, so it is passed over even when both chunks are
      // free.
      if (count <= 64 && start / 64 != (start + count - 1) / 64) continue;
      bool fits = true;
      for (std::uint64_t chunk = start; chunk < start + count && fits; ++chunk) fits = free_[chunk];
      if (!fits) continue;
      for (std::uint64_t chunk = start; chunk < start + count; ++chunk) free_[chunk] = false;
      return start;
    }
    return std::nullopt;
  }
  void release(std::uint64_t first, std::uint64_t count) {
    for (std::uint64_t chunk = first; chunk < first + count; ++chunk) free_[chunk] = true;
  }
  bool isFree(std::uint64_t chunk) const { return free_[chunk]; }

 private:
  std::vector<bool> free_;
};

// A few words, the last one partial, and enough words that the scans start
// past many of them.
class AgreesWithFirstFitModel : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(AgreesWithFirstFitModel, OverRandomTakesAndReleases) {
  const std::uint64_t chunk_count = GetParam();
  const auto layout = BitmapAllocator<16>::layout(chunk_count * 16);
  std::vector<std::uint64_t> block(layout.total_size / 8);
  auto* base = reinterpret_cast<std::byte*>(block.data());
  BitmapAllocator<16> allocator(base, 0, layout);
  FirstFitModel model(chunk_count);
  struct Run {
    std::uint32_t offset;
    std::uint64_t bytes;
  };
  std::vector<Run> live;
  std::mt19937 random(7);
  // Chunk counts on both sides of 64 and 128, where a run changes search or reaches into another
  // word.
  const std::uint64_t sizes[] = {1, 2, 3, 5, 16, 63, 64, 65, 70, 128, 129, 200};

  for (int step = 0; step < 20000; ++step) {
    // Two steps in five release once something is live, so takes prevail and also meet a crowded
    // bitmap.
    if (!live.empty() && random() % 5 < 2) {
      const std::size_t index = random() % live.size();
      const Run run = live[index];
      live.erase(live.begin() + std::ptrdiff_t(index));
      allocator.free(base, run.offset, run.bytes);
      // The offset turns back into a chunk index, and the bytes must be those given to alloc, as
      // the run's length is not stored.
      model.release((run.offset - allocator.chunksOffset()) / 16, BitmapAllocator<16>::chunksFor(run.bytes));
    } else {
      // Taking off 0 to 15 bytes keeps the chunk count: 5 chunks are asked for as 65 to 80 bytes.
      // The smallest request is 1 byte.
      const std::uint64_t bytes = sizes[random() % std::size(sizes)] * 16 - random() % 16;
      const auto offset = allocator.alloc(base, bytes);
      const auto expected = model.take(BitmapAllocator<16>::chunksFor(bytes));
      // A fatal check, since after one difference the two states no longer match and later steps
      // would say nothing.
      ASSERT_EQ(offset.has_value(), expected.has_value()) << "step " << step;
      if (!offset) continue;
      ASSERT_EQ((*offset - allocator.chunksOffset()) / 16, *expected) << "step " << step;
      live.push_back({*offset, bytes});
    }
    const auto bitmap = allocator.bitmap(base);
    // Equal offsets alone would not show a run marked with the wrong length.
    for (std::uint64_t chunk = 0; chunk < chunk_count; ++chunk) {
      ASSERT_EQ((bitmap[chunk / 64] >> (chunk % 64) & 1) != 0, model.isFree(chunk)) << "step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chunks, AgreesWithFirstFitModel, ::testing::Values(300, 1024));

}  // namespace
}  // namespace nimbrel::terminal
