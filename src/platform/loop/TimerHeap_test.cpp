/*
 * Tests the saturating time arithmetic that orders the timers, then the heap itself. The heap
 * tests go from ties, through removals at chosen places, to long random runs compared with a
 * sorted model. In the random runs checkHeap walks the whole tree after each step, so a broken
 * link shows up at the step that caused it.
 */
#include "platform/loop/TimerHeap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace nimbrel::platform {
namespace {

Timer at(std::int64_t nanoseconds) { return Timer{.deadline = {0, nanoseconds}}; }

// Checks the links and the heap order below `parent` and counts the timers.
std::size_t checkChildren(const Timer& parent) {
  std::size_t count = 0;
  // Starts at the parent because the first child's prev points there, then follows the siblings.
  const Timer* left = &parent;
  for (const Timer* child = parent.child; child != nullptr; child = child->next) {
    EXPECT_EQ(child->prev, left);
    EXPECT_GE(child->deadline.total(), parent.deadline.total());
    count += 1 + checkChildren(*child);
    left = child;
  }
  return count;
}

std::size_t checkHeap(const TimerHeap& heap) {
  const Timer* root = heap.peek();
  if (root == nullptr) return 0;
  EXPECT_EQ(root->prev, nullptr);
  EXPECT_EQ(root->next, nullptr);
  return 1 + checkChildren(*root);
}

TEST(MonotonicTime, TotalIsSaturatingNanoseconds) {
  struct Case {
    MonotonicTime time;
    std::uint64_t total;
    const char* why;
  };
  // 2⁶⁴ − 1 is 18'446'744'073'709'551'615, which splits into the seconds and nanoseconds of the
  // "exactly the largest count" row.
  const Case cases[] = {
      {{2, 5}, 2'000'000'005, "seconds and nanoseconds"},
      {{1, 1'500'000'000}, 2'500'000'000, "nanoseconds need not be below a second"},
      {{INT64_MAX, INT64_MAX}, UINT64_MAX, "the overflowed deadline is the latest"},
      {{18'446'744'073, 709'551'615}, UINT64_MAX, "exactly the largest count"},
      {{18'446'744'073, 709'551'616}, UINT64_MAX, "one past it saturates"},
      {{-1, 0}, 0, "before the clock's start"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.time.total(), c.total) << c.why;
}

TEST(MonotonicTime, AfterAddsToTheNanosecondField) {
  // 900'000'000 + 200'000'000 gives 1'100'000'000, with no carry into the seconds.
  const MonotonicTime later = MonotonicTime::after({3, 900'000'000}, 200'000'000);
  EXPECT_EQ(later.seconds, 3);
  EXPECT_EQ(later.nanoseconds, 1'100'000'000);
  const MonotonicTime never = MonotonicTime::after({3, 5}, UINT64_MAX);
  EXPECT_EQ(never.seconds, INT64_MAX);
  EXPECT_EQ(never.nanoseconds, INT64_MAX);
}

TEST(TimerHeap, OfTwoEqualDeadlinesTheFirstInsertedComesFirst) {
  TimerHeap heap;
  Timer first = at(5);
  Timer second = at(5);
  heap.insert(first);
  heap.insert(second);
  EXPECT_EQ(heap.pop(), &first);
  EXPECT_EQ(heap.pop(), &second);
  EXPECT_EQ(heap.pop(), nullptr);
}

TEST(TimerHeap, EqualDeadlinesInsertedUnderOneRootComeOutInOrder) {
  TimerHeap heap;
  Timer early = at(1);
  // Seven siblings leave one without a partner in the first merging pass, so the tie order is
  // checked for the odd one too.
  std::vector<Timer> equal(7, at(9));
  heap.insert(early);
  for (Timer& timer : equal) heap.insert(timer);
  EXPECT_EQ(heap.pop(), &early);
  for (Timer& timer : equal) EXPECT_EQ(heap.pop(), &timer);
}

TEST(TimerHeap, RemovingAnyTimerKeepsTheOthersInOrder) {
  TimerHeap heap;
  std::vector<Timer> timers;
  // The vector is filled before the first insert because growing it later would move timers the
  // heap already links to.
  for (std::int64_t deadline : {40, 10, 30, 20, 50, 15, 35}) timers.push_back(at(deadline));
  for (Timer& timer : timers) heap.insert(timer);
  heap.pop();                 // 10, giving the root's children a shape
  // After the pop, 15 is the root and 30 sits below 20 with 40 as its own child, so this removal
  // must also put 40 back into the heap.
  heap.remove(timers[2]);     // 30, inside the tree
  heap.remove(*heap.peek());  // 15, the root
  std::vector<std::uint64_t> order;
  while (Timer* timer = heap.pop()) order.push_back(timer->deadline.total());
  EXPECT_EQ(order, (std::vector<std::uint64_t>{20, 35, 40, 50}));
}

// Random inserts, removals and pops against a multiset of deadlines.
TEST(TimerHeap, FollowsASortedMultiset) {
  // Fixed seeds make a failing run repeatable from the seed and step in its message.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    std::vector<Timer> timers(64);
    std::vector<bool> inside(timers.size(), false);
    std::multimap<std::uint64_t, std::size_t> model;
    TimerHeap heap;
    for (int step = 0; step < 2000; ++step) {
      const std::size_t i = random() % timers.size();
      switch (random() % 3) {
        case 0:
          if (inside[i]) break;
          // Only 16 deadlines for 64 timers, so ties are frequent. Overwriting the whole timer
          // clears its links, which is allowed only because it is outside the heap.
          timers[i] = at(std::int64_t(random() % 16));
          heap.insert(timers[i]);
          model.emplace(timers[i].deadline.total(), i);
          inside[i] = true;
          break;
        case 1:
          if (!inside[i]) break;
          heap.remove(timers[i]);
          inside[i] = false;
          // The model is sorted by deadline, so finding a timer by its index takes a scan.
          for (auto it = model.begin(); it != model.end(); ++it) {
            if (it->second == i) {
              model.erase(it);
              break;
            }
          }
          break;
        case 2: {
          Timer* popped = heap.pop();
          if (model.empty()) {
            ASSERT_EQ(popped, nullptr);
            break;
          }
          ASSERT_NE(popped, nullptr);
          // Only the deadline is compared, so any of several tied timers may come out; the search
          // below then confirms that the one returned was really inside.
          ASSERT_EQ(popped->deadline.total(), model.begin()->first) << "seed " << seed << " step " << step;
          const std::size_t index = std::size_t(popped - timers.data());
          inside[index] = false;
          auto [first, last] = model.equal_range(popped->deadline.total());
          auto it = first;
          while (it != last && it->second != index) ++it;
          ASSERT_NE(it, last) << "a timer that was not inside";
          model.erase(it);
          break;
        }
      }
      ASSERT_EQ(checkHeap(heap), model.size()) << "seed " << seed << " step " << step;
    }
  }
}

}  // namespace
}  // namespace nimbrel::platform
