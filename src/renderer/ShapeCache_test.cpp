/*
 * Checks eviction order, a failed allocation and clearing, with allocators whose live byte count
 * shows whether every copy was freed. Most hashes share the low byte 7, so that nine runs are
 * enough to overflow one bucket of 8.
 */
#include "renderer/ShapeCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::renderer {
namespace {

using font::shape::Cell;

// A run whose single glyph tells which run it is.
std::vector<Cell> runOf(std::uint32_t glyph) { return {Cell{.glyph_index = glyph}}; }

// The `n`th hash of bucket 7.
std::uint64_t inBucket7(std::uint64_t n) { return (n << 8) | 7; }

TEST(ShapeCache, TheNinthRunOfABucketEvictsOnlyItsLeastRecentlyUsed) {
  nimbrel::testing::CountingAllocator allocator;
  {
    // Lives in an inner scope so that its destructor has run before the live bytes are read.
    ShapeCache cache(allocator);
    for (std::uint32_t n = 0; n < 8; ++n) ASSERT_TRUE(cache.put(inBucket7(n), runOf(n)));
    ASSERT_TRUE(cache.put(8, runOf(100)));  // another bucket
    // Using run 0 makes run 1 the least recently used.
    ASSERT_TRUE(cache.get(inBucket7(0)).has_value());
    ASSERT_TRUE(cache.put(inBucket7(8), runOf(8)));

    EXPECT_FALSE(cache.get(inBucket7(1)).has_value());
    for (std::uint32_t n : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
      const auto cells = cache.get(inBucket7(n));
      ASSERT_TRUE(cells.has_value()) << n;
      EXPECT_EQ(cells->front().glyph_index, n);
    }
    EXPECT_EQ(cache.get(8)->front().glyph_index, 100u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(ShapeCache, AFailedCopyKeepsTheBucket) {
  nimbrel::testing::SwitchedAllocator allocator;
  {
    ShapeCache cache(allocator);
    for (std::uint32_t n = 0; n < 8; ++n) ASSERT_TRUE(cache.put(inBucket7(n), runOf(n)));
    // Switched on only once the bucket is full, so the ninth put would have to evict if its copy
    // succeeded.
    allocator.failing = true;
    EXPECT_FALSE(cache.put(inBucket7(8), runOf(8)));
    for (std::uint32_t n = 0; n < 8; ++n) EXPECT_TRUE(cache.get(inBucket7(n)).has_value()) << n;
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(ShapeCache, ClearingFreesEveryRunAndLeavesItUsable) {
  nimbrel::testing::CountingAllocator allocator;
  ShapeCache cache(allocator);
  for (std::uint32_t n = 0; n < 8; ++n) ASSERT_TRUE(cache.put(inBucket7(n), runOf(n)));
  ASSERT_TRUE(cache.put(8, runOf(100)));
  cache.clear();
  // The cache still exists here, so it is clear and not the destructor that freed the runs.
  EXPECT_EQ(allocator.live_bytes, 0u);
  EXPECT_FALSE(cache.get(8).has_value());
  for (std::uint32_t n = 0; n < 8; ++n) EXPECT_FALSE(cache.get(inBucket7(n)).has_value()) << n;
  // A full bucket again, with nothing left over from before.
  for (std::uint32_t n = 10; n < 18; ++n) ASSERT_TRUE(cache.put(inBucket7(n), runOf(n)));
  // Runs 10 to 17 fill the 8 places exactly, so the oldest of them is still kept.
  EXPECT_EQ(cache.get(inBucket7(10))->front().glyph_index, 10u);
}

}  // namespace
}  // namespace nimbrel::renderer
