/*
 * Pins down what other tests rely on in the manual queue: timer order and exact times,
 * cancellation, descriptor polling, posts from other threads and installation. Most tests set up
 * callbacks that record into a local vector, move the virtual clock or run to idle, and then
 * compare the record. Only the test with posting threads waits in real time.
 */
#include "base/testing/ManualMainQueue.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/QueueOrder.h"

namespace vorlix::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ManualMainQueue, TimersFireInVirtualTimeOrderAtTheirOwnTimes) {
  ManualMainQueue queue;
  const auto start = queue.now();
  std::vector<std::pair<std::string, std::chrono::nanoseconds>> fired;
  // Builds a callback that notes its name and the virtual time since the start at the moment it
  // fires.
  const auto record = [&](std::string name) {
    return [&, name] { fired.emplace_back(name, queue.now() - start); };
  };
  queue.postAfter(30ms, record("30"));
  // Two timers share the 10 ms deadline, with another started between them; they must fire in the
  // order they were started.
  queue.postAfter(10ms, record("10 first"));
  queue.startTimer(20ms, false, record("20"));
  queue.postAfter(10ms, record("10 second"));
  queue.postAfter(50ms, record("50"));
  queue.advance(40ms);
  EXPECT_THAT(fired, ElementsAre(std::pair{std::string("10 first"), std::chrono::nanoseconds(10ms)},
                                 std::pair{std::string("10 second"), std::chrono::nanoseconds(10ms)},
                                 std::pair{std::string("20"), std::chrono::nanoseconds(20ms)},
                                 std::pair{std::string("30"), std::chrono::nanoseconds(30ms)}));
  EXPECT_EQ(queue.now() - start, 40ms);
  // Reaches 50 ms in total, the deadline of the one timer that the first advance left pending.
  queue.advance(10ms);
  EXPECT_EQ(fired.back().first, "50");
}

TEST(ManualMainQueue, TimersStartedByTimersFitIntoTheSameAdvance) {
  ManualMainQueue queue;
  std::vector<std::string> fired;
  queue.postAfter(10ms, [&] {
    fired.push_back("outer");
    // Due at 10 + 5 = 15 ms, so it must fire before the 20 ms timer although it was started last.
    queue.postAfter(5ms, [&] { fired.push_back("inner"); });
  });
  queue.postAfter(20ms, [&] { fired.push_back("later"); });
  queue.advance(20ms);
  EXPECT_THAT(fired, ElementsAre("outer", "inner", "later"));
}

TEST(ManualMainQueue, ARepeatingTimerFiresEveryIntervalUntilCancelled) {
  ManualMainQueue queue;
  const auto start = queue.now();
  std::vector<std::chrono::nanoseconds> ticks;
  TimerId timer;
  // `timer` is captured by reference because the id is known only once `startTimer` returns; the
  // first tick needs an advance, so it is set by then.
  timer = queue.startTimer(10ms, true, [&] {
    ticks.push_back(queue.now() - start);
    if (ticks.size() == 3) queue.cancel(timer);
  });
  // Leaves room for ten ticks; the cancellation from inside the third stops them at 30 ms.
  queue.advance(100ms);
  EXPECT_THAT(ticks, ElementsAre(10ms, 20ms, 30ms));
}

TEST(ManualMainQueue, ACancelledTimerNeverFires) {
  ManualMainQueue queue;
  std::vector<std::string> fired;
  const TimerId doomed = queue.postAfter(20ms, [&] { fired.push_back("doomed"); });
  // Fires first, at 10 ms, while the doomed timer is still pending for 20 ms.
  queue.postAfter(10ms, [&] {
    fired.push_back("canceller");
    queue.cancel(doomed);
  });
  queue.advance(1s);
  EXPECT_THAT(fired, ElementsAre("canceller"));
}

TEST(ManualMainQueue, TheWallClockMovesWithTheMonotonicOne) {
  ManualMainQueue queue;
  const auto wall = queue.wallNow();
  queue.advance(90s);
  EXPECT_EQ(queue.wallNow() - wall, 90s);
}

TEST(ManualMainQueue, WatchedDescriptorsArePolledAtEachStep) {
  ManualMainQueue queue;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::vector<FdEvents> seen;
  const WatchId watch = queue.watchFd(fds[0], FdEvents::readable, [&](FdEvents events) {
    char byte;
    // Takes the byte out so that the pipe is no longer readable in the next round; `runUntilIdle`
    // goes on for as long as a round runs something.
    ASSERT_EQ(::read(fds[0], &byte, 1), 1);
    seen.push_back(events);
  });
  queue.runUntilIdle();
  EXPECT_THAT(seen, IsEmpty());
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  queue.runUntilIdle();
  EXPECT_THAT(seen, ElementsAre(FdEvents::readable));
  queue.unwatch(watch);
  // This byte stays unread: with the watch gone, `seen` must keep its single entry.
  ASSERT_EQ(::write(fds[1], "y", 1), 1);
  queue.runUntilIdle();
  EXPECT_EQ(seen.size(), 1u);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(ManualMainQueue, PostsOfManyThreadsRunOnceEachInTheirThreadsOrder) {
  ManualMainQueue queue;
  PostingThreads posting(queue);
  // Waits for 8 × 10,000 = 80,000 closures. The workers post while the queue runs, and
  // `waitForPost` sleeps up to 10 ms instead of spinning when nothing is there.
  while (!posting.allRan()) {
    queue.runUntilIdle();
    queue.waitForPost(10ms);
  }
  posting.join();
  // Runs anything posted beyond the expected count, so that a duplicate would show in the check.
  queue.runUntilIdle();
  posting.expectEachRanOnceInOrder();
}

TEST(ManualMainQueue, IsTheInstalledQueueWhileItLives) {
  MainQueue* const before = MainQueue::installed();
  {
    ManualMainQueue queue;
    EXPECT_EQ(&MainQueue::shared(), &queue);
  }
  EXPECT_EQ(MainQueue::installed(), before);
}

}  // namespace
}  // namespace vorlix::testing
