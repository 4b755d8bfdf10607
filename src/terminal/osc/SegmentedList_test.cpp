#include "terminal/osc/SegmentedList.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::terminal::osc {
namespace {

using List = SegmentedList<int, 2>;

static_assert(!std::is_copy_constructible_v<List> && !std::is_copy_assignable_v<List>);

std::vector<int> itemsOf(const List& list) { return {list.begin(), list.end()}; }

// Items inline and in two segments move together; the list left behind owns nothing.
TEST(SegmentedList, AMoveLeavesTheSourceEmptySoEachSegmentIsFreedOnce) {
  testing::CountingAllocator alloc;
  List first;
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7};
  for (const int item : expected) ASSERT_TRUE(first.append(alloc, item));
  List second(std::move(first));
  List third;
  third = std::move(second);
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(itemsOf(third), expected);
  for (List* list : {&first, &second, &third}) list->release(alloc);
  EXPECT_EQ(alloc.frees, alloc.allocations);
  EXPECT_EQ(alloc.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal::osc
