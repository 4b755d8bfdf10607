/*
 * Exercises the map with keys that collide on purpose and allocators that count or fail. The tests
 * check that a failed growth changes nothing visible, that a retry recovers, that removal reorders
 * as promised, and that moves hand over ownership. Most end by releasing the map and comparing the
 * allocator's counters, which catches leaks.
 */
#include "input/OrderedHashMap.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::input {
namespace {

using testing::CountingAllocator;
using testing::FailingAllocator;

// Few hash values, so that probes meet collisions.
struct CollidingKey {
  // Keys 1, 6 and 11 all hash to 1, so only eql tells them apart.
  static std::uint32_t hash(const int& key) { return std::uint32_t(key % 5); }
  static bool eql(const int& a, const int& b) { return a == b; }
};
using Map = OrderedHashMap<int, int, CollidingKey>;

static_assert(!std::is_copy_constructible_v<Map> && !std::is_copy_assignable_v<Map>);

std::vector<int> keysOf(const Map& map) {
  std::vector<int> keys;
  for (const Map::Entry& entry : map.entries()) keys.push_back(entry.key);
  return keys;
}

TEST(OrderedHashMap, OutOfMemoryLeavesTheMapAsItWas) {
  // Growing allocates the entries, then the index: each can be the one that fails.
  for (std::size_t fail_at = 1; fail_at <= 6; ++fail_at) {
    FailingAllocator allocator(fail_at);
    Map map;
    Result<Map::Slot> put;
    // Stays put when an insertion fails, so afterwards it is both the number of stored keys and
    // the first key that must be missing.
    int key = 0;
    while ((put = map.getOrPut(allocator, key, -key))) ++key;
    EXPECT_EQ(put, fail(Error::OutOfMemory)) << fail_at;
    std::vector<int> expected(std::size_t(key), 0);
    for (int k = 0; k < key; ++k) expected[std::size_t(k)] = k;
    EXPECT_EQ(keysOf(map), expected) << fail_at;
    EXPECT_TRUE(map.consistent()) << fail_at;
    for (int k = 0; k <= key; ++k) EXPECT_EQ(map.find(k).has_value(), k < key) << fail_at;
    map.release(allocator);
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

TEST(OrderedHashMap, ARetriedReserveGrowsTheIndexTheFailureLeftSmall) {
  // The second allocation is the index of the first growth; the fourth is the
  // index of the second, after its entries grew.
  FailingAllocator allocator(4);
  Map map;
  int key = 0;
  while (map.getOrPut(allocator, key, key)) ++key;
  ASSERT_TRUE(allocator.failed());
  // Starts with the very key that failed, so the first insertion here is the retry.
  for (int more = key; more < key + 100; ++more) ASSERT_TRUE(map.getOrPut(allocator, more, more));
  EXPECT_TRUE(map.consistent());
  EXPECT_EQ(map.size(), std::size_t(key + 100));
  map.release(allocator);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(OrderedHashMap, SwapRemoveMovesTheLastEntry) {
  FailingAllocator allocator(0);
  Map map;
  // With at least eight index slots, 1, 6 and 11 take slots 1, 2 and 3, which pushes 2 from its
  // own slot 2 on to slot 4.
  for (const int key : {1, 6, 11, 2}) ASSERT_TRUE(map.getOrPut(allocator, key, key));
  map.swapRemove(0);
  EXPECT_EQ(keysOf(map), (std::vector{2, 6, 11}));
  EXPECT_TRUE(map.consistent());
  EXPECT_EQ(map.find(1), std::nullopt);
  EXPECT_EQ(map.find(11), 2u);
  map.release(allocator);
}

TEST(OrderedHashMap, AMoveLeavesTheSourceEmptySoEachBlockIsFreedOnce) {
  CountingAllocator allocator;
  Map first;
  for (const int key : {1, 6, 2}) ASSERT_TRUE(first.getOrPut(allocator, key, key));
  Map second(std::move(first));
  Map third;
  // The target is freshly made and holds no storage, as move assignment requires.
  third = std::move(second);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(first.find(1), std::nullopt);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(keysOf(third), (std::vector{1, 6, 2}));
  EXPECT_TRUE(third.consistent());
  // Releasing the two emptied maps must free nothing, or the frees would outnumber the
  // allocations.
  for (Map* map : {&first, &second, &third}) map->release(allocator);
  EXPECT_EQ(allocator.frees, allocator.allocations);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::input
