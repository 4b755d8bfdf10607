/*
 * Checks how an arena takes memory from its upstream allocator, resizes blocks and reports
 * failure. The first test keeps the arena in an inner scope, so that its destructor has run before
 * the upstream's byte count is read again.
 */
#include "base/Arena.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

TEST(Arena, HandsOutAlignedBlocksAndReleasesThemTogether) {
  testing::CountingAllocator upstream;
  {
    Arena arena(upstream);
    for (const std::size_t alignment : {1u, 2u, 8u, 64u, 4096u}) {
      void* const block = arena.allocate(10, alignment);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment;
    }
    EXPECT_NE(arena.allocate(100000, 8), nullptr);  // larger than a chunk
    EXPECT_EQ(copyText(arena, "abc").value(), "abc");
    EXPECT_GT(upstream.live_bytes, 0u);
  }
  EXPECT_EQ(upstream.live_bytes, 0u);
}

TEST(Arena, GrowsTheLatestBlockInPlace) {
  Arena arena;
  void* const first = arena.allocate(8, 8);
  void* const second = arena.allocate(8, 8);
  // The latest block can grow from 8 to 64 bytes; `first` has `second` behind it, so it can shrink
  // but not grow.
  EXPECT_TRUE(arena.resize(second, 8, 64, 8));
  EXPECT_FALSE(arena.resize(first, 8, 64, 8));
  EXPECT_TRUE(arena.resize(first, 8, 4, 8));
  EXPECT_FALSE(arena.resize(second, 64, 1 << 20, 8));
  // The refused growth left `second` at 64 bytes, so the next one-byte block starts right behind
  // them.
  EXPECT_EQ(static_cast<char*>(arena.allocate(1, 1)), static_cast<char*>(second) + 64);
}

TEST(Arena, OutOfMemoryIsNull) {
  testing::FailingAllocator upstream(1, /*fail_after=*/true);
  Arena arena(upstream);
  EXPECT_EQ(arena.allocate(1, 1), nullptr);
  EXPECT_EQ(copyText(arena, "x"), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
