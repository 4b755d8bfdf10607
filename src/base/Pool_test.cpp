/*
 * Exercises Pool through allocators that count or refuse requests, so the tests can tell a block
 * served from the free list from one that needed a new chunk. Inner scopes destroy the pool before
 * the final counts are read.
 */
#include "base/Pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel {
namespace {

using testing::CountingAllocator;
using testing::FailingAllocator;

TEST(Pool, BlocksAreAlignedDistinctAndReusedFromTheFreeList) {
  CountingAllocator allocator;
  {
    Pool pool(allocator, 40, 16);
    EXPECT_EQ(pool.blockSize(), 48u);
    std::set<void*> seen;
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i) {
      void* block = *pool.take();
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
      EXPECT_TRUE(seen.insert(block).second);
      std::memset(block, 0xAB, pool.blockSize());  // blocks never overlap a header
      blocks.push_back(block);
    }
    // Capacities run 1, 2, 4, 8, 16, 32, 64, 64, 64: eight chunks hold 191 blocks, so 200 need
    // nine.
    const std::size_t chunks = allocator.allocations;
    EXPECT_LT(chunks, 10u);  // the arena grows geometrically
    // The list is last in, first out, so block 3 comes back before block 17.
    pool.give(blocks[17]);
    pool.give(blocks[3]);
    EXPECT_EQ(*pool.take(), blocks[3]);
    EXPECT_EQ(*pool.take(), blocks[17]);
    EXPECT_EQ(allocator.allocations, chunks);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
  EXPECT_EQ(allocator.frees, allocator.allocations);
}

TEST(Pool, PreheatAllocatesExactlyTheBlocksAskedFor) {
  CountingAllocator allocator;
  {
    Pool pool(allocator, 16384, 16384);
    ASSERT_TRUE(pool.preheat(4).has_value());
    EXPECT_EQ(allocator.allocations, 1u);
    // The header is rounded up to the 16384 alignment, so the chunk takes five times 16384 bytes.
    EXPECT_LT(allocator.live_bytes, 6 * 16384u);  // four blocks and a chunk header
    std::set<void*> blocks;
    for (int i = 0; i < 4; ++i) blocks.insert(*pool.take());
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(allocator.allocations, 1u);
    // The preheated chunk is used up, so a fifth block needs a second chunk.
    EXPECT_FALSE(blocks.contains(*pool.take()));
    EXPECT_EQ(allocator.allocations, 2u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
  FailingAllocator failing(1);
  Pool pool(failing, 64, 8);
  EXPECT_EQ(pool.preheat(3).error(), Error::OutOfMemory);
}

TEST(Pool, ReportsOutOfMemoryWhenTheArenaCannotGrow) {
  FailingAllocator allocator(2, /*fail_after=*/true);
  Pool pool(allocator, 16384, 16384);
  void* first = *pool.take();
  ASSERT_NE(first, nullptr);
  // The first chunk holds a single block, so this take must ask for another.
  EXPECT_EQ(pool.take().error(), Error::OutOfMemory);
  EXPECT_EQ(pool.create(), nullptr);
  pool.give(first);
  EXPECT_EQ(*pool.take(), first);  // the free list still serves
}

}  // namespace
}  // namespace nimbrel
