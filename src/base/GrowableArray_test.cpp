/*
 * Exercises GrowableArray against allocators that count live bytes, fail on request or hand out
 * arena memory. The tests fill an array, compare its items with a vector, and release it with the
 * same allocator where the bytes are counted. A live byte count of 0 at the end then shows that no
 * block was lost.
 */
#include "base/GrowableArray.h"

#include <gtest/gtest.h>

#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "support/TestAllocators.h"

namespace nimbrel {
namespace {

using testing::CountingAllocator;
using testing::FailingAllocator;

// An owned array never copies, so no block is freed twice; an array on an
// arena is a handle that configuration values copy and nest.
static_assert(!std::is_copy_constructible_v<GrowableArray<int>> && !std::is_copy_assignable_v<GrowableArray<int>>);
static_assert(std::is_trivially_copyable_v<ArenaArray<int>>);

std::vector<int> itemsOf(const GrowableArray<int>& array) { return {array.begin(), array.end()}; }

TEST(GrowableArray, KeepsWhatIsAppendedAcrossGrowth) {
  // The heap moves the items on every growth; the arena grows its latest block in place.
  FailingAllocator heap(0);
  config::Arena arena;
  // The casts give both elements one type, without which the braced list has no deducible type.
  for (Allocator* alloc : {static_cast<Allocator*>(&heap), static_cast<Allocator*>(&arena)}) {
    GrowableArray<int> array;
    std::vector<int> expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    for (const int item : expected) ASSERT_TRUE(array.append(*alloc, item));
    EXPECT_EQ(itemsOf(array), expected);
    EXPECT_GE(array.capacity(), array.size());
    array.release(*alloc);
    EXPECT_TRUE(array.empty());
  }
  EXPECT_EQ(heap.live_bytes, 0u);
}

// One allocation succeeds and the next fails, so the array can fill its first block but never
// grow.
TEST(GrowableArray, OutOfMemoryLeavesTheArrayAsItWas) {
  FailingAllocator alloc(2, true);
  GrowableArray<int> array;
  Result<void> appended;
  // The appended item is the current size, so the array holds 0, 1, 2 and so on until the append
  // that needs a second block fails.
  while ((appended = array.append(alloc, int(array.size())))) {}
  EXPECT_EQ(appended, fail(Error::OutOfMemory));
  // The failed append must leave the block full: exactly as many items as its capacity.
  const std::size_t capacity = array.capacity();
  std::vector<int> expected(capacity);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(itemsOf(array), expected);
  EXPECT_EQ(array.reserve(alloc, capacity + 1), fail(Error::OutOfMemory));
  EXPECT_EQ(array.capacity(), capacity);
  array.release(alloc);
  EXPECT_EQ(alloc.live_bytes, 0u);
}

TEST(GrowableArray, AppendsCopiesAllOrNone) {
  FailingAllocator alloc(2, true);  // the second allocation and all after it fail
  GrowableArray<int> array;
  ASSERT_TRUE(array.append(alloc, 7, 3));
  // Appending zero copies succeeds and adds nothing.
  ASSERT_TRUE(array.append(alloc, 8, 0));
  EXPECT_EQ(itemsOf(array), (std::vector<int>{7, 7, 7}));
  // With three items held, as many more as the whole capacity cannot fit, whatever that capacity
  // is, so this has to allocate and fails.
  EXPECT_EQ(array.append(alloc, 9, array.capacity()), fail(Error::OutOfMemory));
  // Three items plus max_items is over the limit by itself.
  EXPECT_EQ(array.append(alloc, 9, GrowableArray<int>::max_items), fail(Error::OutOfMemory));
  EXPECT_EQ(itemsOf(array), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(array.back(), 7);
  array.release(alloc);
  EXPECT_EQ(alloc.live_bytes, 0u);
}

// The third argument of reserve() caps the capacity. Asking for 11 ends at 20, since growth takes
// more than was asked but stops at the cap; 21 fails although this allocator still has memory to
// give.
TEST(GrowableArray, GrowthStopsAtTheLimit) {
  FailingAllocator alloc(0);
  GrowableArray<char> array;
  ASSERT_TRUE(array.reserve(alloc, 10, 20));
  ASSERT_TRUE(array.reserve(alloc, 11, 20));
  EXPECT_EQ(array.capacity(), 20u);
  EXPECT_EQ(array.reserve(alloc, 21, 20), fail(Error::OutOfMemory));
  EXPECT_EQ(array.capacity(), 20u);
  array.release(alloc);
}

TEST(GrowableArray, AMoveLeavesTheSourceEmptySoEachBlockIsFreedOnce) {
  CountingAllocator alloc;
  GrowableArray<int> first;
  for (const int item : {1, 2, 3}) ASSERT_TRUE(first.append(alloc, item));
  GrowableArray<int> second(std::move(first));
  GrowableArray<int> third;
  // The target is still empty here, as move assignment requires: it would overwrite the storage of
  // a filled one without freeing it.
  third = std::move(second);
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(itemsOf(third), (std::vector{1, 2, 3}));
  // Releasing the two emptied arrays must free nothing, otherwise there would be more frees than
  // allocations.
  for (GrowableArray<int>* array : {&first, &second, &third}) array->release(alloc);
  EXPECT_EQ(alloc.frees, alloc.allocations);
  EXPECT_EQ(alloc.live_bytes, 0u);
}

TEST(GrowableArray, RemovingKeepsTheOrder) {
  config::Arena arena;
  GrowableArray<int> array;
  for (const int item : {1, 2, 3, 4, 5}) ASSERT_TRUE(array.append(arena, item));
  array.removeAt(1);
  EXPECT_EQ(itemsOf(array), (std::vector{1, 3, 4, 5}));
  // Index 3 is the last item by now, so there is nothing behind it to move up.
  array.removeAt(3);
  EXPECT_EQ(itemsOf(array), (std::vector{1, 3, 4}));
  // Truncating to more than the current size changes nothing.
  array.truncate(5);
  EXPECT_EQ(itemsOf(array), (std::vector{1, 3, 4}));
  array.truncate(1);
  EXPECT_EQ(itemsOf(array), (std::vector{1}));
  const std::size_t capacity = array.capacity();
  // Clearing drops the items but keeps the storage for reuse.
  array.clear();
  EXPECT_TRUE(array.empty());
  EXPECT_EQ(array.capacity(), capacity);
}

}  // namespace
}  // namespace nimbrel
