/*
 * Exercises the cache through get and put: what a lookup says before and after an answer is kept,
 * which requests count as the same, and how the table grows, runs out of memory and is freed. The
 * allocators passed in make the last two visible, one by failing after the first table and one by
 * counting.
 */
#include "font/DescriptorCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using Index = CollectionIndex;

// A null pointer means the request was never answered, while a pointer to nullopt means the font
// is known to be missing. A caller that mixed them up would search again for a missing font each
// time.
TEST(DescriptorCache, KeepsFoundAndMissingFontsApart) {
  DescriptorCache cache(heapAllocator());
  const discovery::Descriptor found{.family = "DejaVu Sans"};
  const discovery::Descriptor missing{.family = "Nimbrel Missing"};
  EXPECT_EQ(cache.get(found), nullptr);
  ASSERT_TRUE(cache.put(found, Index(Style::regular, 3)));
  ASSERT_TRUE(cache.put(missing, std::nullopt));
  ASSERT_NE(cache.get(found), nullptr);
  EXPECT_EQ(*cache.get(found), Index(Style::regular, 3));
  ASSERT_NE(cache.get(missing), nullptr);
  EXPECT_EQ(*cache.get(missing), std::nullopt);
  // A later answer replaces the earlier one.
  ASSERT_TRUE(cache.put(missing, Index(Style::regular, 4)));
  EXPECT_EQ(*cache.get(missing), Index(Style::regular, 4));
  EXPECT_EQ(cache.size(), 2u);
}

// The two requests differ only in a variation value, 400.25 against 400.75, and their hashes come
// out equal, so the answer put for one is returned for the other.
TEST(DescriptorCache, RequestsThatHashAlikeAreOne) {
  config::Arena arena;
  discovery::Descriptor light{.family = "Nimbrel Variable"};
  discovery::Descriptor lighter{.family = "Nimbrel Variable"};
  ASSERT_TRUE(light.variations.append(arena, {.id = 0x77676874, .value = 400.25}));
  ASSERT_TRUE(lighter.variations.append(arena, {.id = 0x77676874, .value = 400.75}));
  DescriptorCache cache(heapAllocator());
  ASSERT_TRUE(cache.put(light, Index(Style::regular, 1)));
  ASSERT_NE(cache.get(lighter), nullptr);
  EXPECT_EQ(*cache.get(lighter), Index(Style::regular, 1));
  // Any other field tells requests apart.
  EXPECT_EQ(cache.get({.family = "Nimbrel Variable"}), nullptr);
  EXPECT_EQ(cache.get({.family = "Nimbrel Variable", .codepoint = 0x41}), nullptr);
}

// A hundred answers take the table from 8 to 128 slots, growing at the 7th, 13th, 26th and 52nd.
// Each growth places the kept answers anew, and one lost on the way would show in the second loop.
TEST(DescriptorCache, GrowsKeepingEveryAnswer) {
  std::vector<std::string> families;
  for (int i = 0; i < 100; ++i) families.push_back("Family " + std::to_string(i));
  DescriptorCache cache(heapAllocator());
  for (std::size_t i = 0; i < families.size(); ++i) {
    ASSERT_TRUE(cache.put({.family = families[i]}, Index(Style::bold, std::uint16_t(i))));
  }
  for (std::size_t i = 0; i < families.size(); ++i) {
    const std::optional<Index>* kept = cache.get({.family = families[i]});
    ASSERT_NE(kept, nullptr) << i;
    EXPECT_EQ(*kept, Index(Style::bold, std::uint16_t(i)));
  }
  EXPECT_EQ(cache.size(), 100u);
}

TEST(DescriptorCache, WithoutRoomToGrowOnlyKeptRequestsCanBePut) {
  testing::FailingAllocator allocator(2, true);  // the first table, nothing after it
  DescriptorCache cache(allocator);
  std::vector<std::string> families;
  for (int i = 0; i < 7; ++i) families.push_back("Family " + std::to_string(i));
  // Eight slots take six answers before they must grow.
  for (std::size_t i = 0; i < 6; ++i) ASSERT_TRUE(cache.put({.family = families[i]}, std::nullopt));
  EXPECT_EQ(cache.put({.family = families[6]}, std::nullopt).error(), Error::OutOfMemory);
  EXPECT_EQ(cache.get({.family = families[6]}), nullptr);
  // The table is still at its limit, so this put also tries to grow and fails. It succeeds because
  // family 0 already has a slot to overwrite, and the count stays at 6.
  ASSERT_TRUE(cache.put({.family = families[0]}, Index(Style::italic, 9)));
  EXPECT_EQ(*cache.get({.family = families[0]}), Index(Style::italic, 9));
  EXPECT_EQ(cache.size(), 6u);
}

TEST(DescriptorCache, FreesWhatItAllocated) {
  testing::CountingAllocator allocator;
  {
    DescriptorCache cache(allocator);
    // Twenty answers pass through tables of 8, 16 and 32 slots. grow frees the first two and the
    // destructor the last, which is why the cache ends before the counts are read.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(cache.put({.codepoint = std::uint32_t(i)}, std::nullopt));
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
  EXPECT_EQ(allocator.allocations, allocator.frees);
}

}  // namespace
}  // namespace nimbrel::font
