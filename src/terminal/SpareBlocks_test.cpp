#include "terminal/SpareBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestAllocators.h"
#include "terminal/PageLayout.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

constexpr std::size_t block = 2 * PageLayout::block_alignment;

std::span<std::byte> dirtyBlock(Allocator& allocator, std::size_t size) {
  const std::span<std::byte> memory{static_cast<std::byte*>(allocator.allocate(size, PageLayout::block_alignment)),
                                    size};
  std::ranges::fill(memory, std::byte{0x5A});
  return memory;
}

bool allZero(std::span<const std::byte> memory) {
  return std::ranges::all_of(memory, [](std::byte b) { return b == std::byte{0}; });
}

// A kept block comes back all zero for its own size only; the rest of the
// blocks stay kept until the set goes, which frees them.
TEST(SpareBlocks, KeptBlocksServeTheirSizeAllZero) {
  CountingAllocator allocator;
  {
    SpareBlocks spares(allocator);
    const std::span<std::byte> small = dirtyBlock(allocator, block);
    const std::span<std::byte> large = dirtyBlock(allocator, 2 * block);
    spares.give(small, 3 * block);
    spares.give(large, 3 * block);
    EXPECT_EQ(spares.bytes(), 3 * block);
    EXPECT_TRUE(spares.take(3 * block).empty());

    const std::span<std::byte> taken = spares.take(block);
    EXPECT_EQ(taken.data(), small.data());
    EXPECT_EQ(taken.size(), block);
    EXPECT_TRUE(allZero(taken));
    EXPECT_TRUE(spares.take(block).empty());
    EXPECT_EQ(spares.bytes(), 2 * block);
    allocator.free(taken.data(), taken.size(), PageLayout::block_alignment);
    EXPECT_EQ(allocator.frees, 1u);
  }
  EXPECT_EQ(allocator.frees, 2u);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

// A block that would take the kept bytes past the limit goes back at once.
TEST(SpareBlocks, BlocksBeyondTheLimitAreFreed) {
  CountingAllocator allocator;
  SpareBlocks spares(allocator);
  spares.give(dirtyBlock(allocator, block), 2 * block);
  spares.give(dirtyBlock(allocator, 2 * block), 2 * block);
  EXPECT_EQ(allocator.frees, 1u);
  EXPECT_EQ(spares.bytes(), block);
  EXPECT_EQ(allocator.live_bytes, block);
}

}  // namespace
}  // namespace nimbrel::terminal
