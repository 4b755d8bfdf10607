#include "base/CachedValue.h"

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::ManualMainQueue;

std::function<std::chrono::nanoseconds()> clockOf(const ManualMainQueue& queue) {
  return [&queue] { return queue.now().time_since_epoch(); };
}

// A value that is the number of fetches so far.
struct Counted {
  int fetches = 0;
  std::function<int()> fetch() {
    return [this] { return ++fetches; };
  }
};

TEST(CachedValue, KeepsAFetchedValueForItsDurationThenFetchesAgain) {
  ManualMainQueue queue;
  Counted counted;
  CachedValue<int> cache(counted.fetch(), 500ms, queue, clockOf(queue));
  EXPECT_EQ(cache.get(), 1);
  queue.advance(100ms);
  EXPECT_EQ(cache.get(), 1);
  queue.advance(399ms);
  EXPECT_EQ(cache.get(), 1);
  queue.advance(101ms);
  EXPECT_EQ(cache.get(), 2);
  EXPECT_EQ(counted.fetches, 2);
}

TEST(CachedValue, AGetDoesNotExtendTheExpiry) {
  ManualMainQueue queue;
  Counted counted;
  CachedValue<int> cache(counted.fetch(), 500ms, queue, clockOf(queue));
  cache.get();
  for (int i = 0; i < 4; ++i) {
    queue.advance(100ms);
    EXPECT_EQ(cache.get(), 1);
  }
  queue.advance(100ms);
  EXPECT_EQ(cache.get(), 2);
}

// The queue's timers stand still while the machine sleeps; the continuous
// clock does not.
TEST(CachedValue, AValueFetchedBeforeASuspendIsNotKeptAfterIt) {
  ManualMainQueue queue;
  Counted counted;
  std::chrono::nanoseconds continuous = 0s;
  CachedValue<int> cache(counted.fetch(), 500ms, queue, [&continuous] { return continuous; });
  EXPECT_EQ(cache.get(), 1);
  continuous += 10min;
  EXPECT_EQ(cache.get(), 2);
}

TEST(CachedValue, ADestroyedCachesExpiryHasNoEffect) {
  ManualMainQueue queue;
  Counted counted;
  std::optional<CachedValue<int>> cache(std::in_place, counted.fetch(), 500ms, queue, clockOf(queue));
  cache->get();
  queue.runUntilIdle();
  cache.reset();
  queue.advance(1s);
  // A fresh cache in the same memory is not cleared by the old task.
  cache.emplace(counted.fetch(), 500ms, queue, clockOf(queue));
  EXPECT_EQ(cache->get(), 2);
  queue.advance(1s);
  EXPECT_EQ(counted.fetches, 2);
  EXPECT_FALSE(queue.advanceToNextTimer());
}

}  // namespace
}  // namespace vorlix
