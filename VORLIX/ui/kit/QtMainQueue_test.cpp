/*
 * Tests the Qt main queue on a live event loop: its installing, the order of posts and timers, and
 * watches on a pipe. Each test makes its own queue on the stack, and those that expect callbacks
 * turn the loop with QTest::qWaitFor or qWait. A wait for something to happen ends as soon as it
 * has; the fixed 50 ms waits give an unwanted callback time to show itself.
 */
#include "ui/kit/QtMainQueue.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <chrono>
#include <vector>

#include "base/testing/QueueOrder.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using vorlix::FdEvents;
using vorlix::ui::QtMainQueue;

// A ceiling and no delay: qWaitFor returns once its condition holds, so only a failing test takes
// the ten seconds.
constexpr int wait_ms = 10'000;

TEST(QtMainQueue, IsTheSharedQueueWhileItLives) {
  vorlix::MainQueue* const before = vorlix::MainQueue::installed();
  {
    QtMainQueue queue;
    EXPECT_EQ(&vorlix::MainQueue::shared(), &queue);
  }
  EXPECT_EQ(vorlix::MainQueue::installed(), before);
}

TEST(QtMainQueue, PostsFromEightThreadsRunOnTheMainThreadInEachThreadsOrder) {
  QtMainQueue queue;
  vorlix::testing::PostingThreads posting(queue);
  posting.join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return posting.allRan(); }, wait_ms));
  posting.expectEachRanOnceInOrder();
}

TEST(QtMainQueue, TimersFireInTheOrderOfTheirTimesAndNeverEarly) {
  QtMainQueue queue;
  std::vector<int> fired;
  // Taken before the timers are made, so the time measured at the first firing holds the whole 20
  // ms interval.
  const auto start = queue.now();
  std::chrono::steady_clock::duration first_at{};
  queue.postAfter(60ms, [&] { fired.push_back(3); });
  queue.postAfter(20ms, [&] {
    first_at = queue.now() - start;
    fired.push_back(1);
  });
  queue.postAfter(40ms, [&] { fired.push_back(2); });
  // Due between the 20 ms and 40 ms timers: if the cancel did not take, the list would read 1, 0,
  // 2.
  const vorlix::TimerId cancelled = queue.postAfter(30ms, [&] { fired.push_back(0); });
  queue.cancel(cancelled);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 3; }, wait_ms));
  EXPECT_THAT(fired, ElementsAre(1, 2, 3));
  EXPECT_GE(first_at, 20ms);
}

TEST(QtMainQueue, ARepeatingTimerRunsUntilItCancelsItself) {
  QtMainQueue queue;
  int runs = 0;
  // Declared ahead of the call because the callback captures it by reference; it is read at the
  // third run, long after startTimer has returned.
  vorlix::TimerId timer;
  timer = queue.startTimer(5ms, true, [&] {
    if (++runs == 3) queue.cancel(timer);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 3; }, wait_ms));
  QTest::qWait(50);
  EXPECT_EQ(runs, 3);
}

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    for (const int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  void closeWriter() {
    ::close(fds_[1]);
    // Keeps the destructor from closing the number again, when it may already belong to another
    // descriptor.
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(QtMainQueue, AWatchSeesAReadablePipeAndItsHangUpAndNothingOnceUnwatched) {
  QtMainQueue queue;
  Pipe pipe;
  std::vector<char> read;
  int calls = 0;
  const vorlix::WatchId watch = queue.watchFd(pipe.reader(), FdEvents::readable, [&](FdEvents events) {
    EXPECT_EQ(events, FdEvents::readable);
    ++calls;
    char byte = 0;
    while (::read(pipe.reader(), &byte, 1) == 1) read.push_back(byte);
  });
  ASSERT_EQ(::write(pipe.writer(), "x", 1), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return read.size() == 1; }, wait_ms));
  pipe.closeWriter();
  // A closed write end makes the read end readable with nothing to read, so the hang-up shows in
  // the number of calls and not in the bytes.
  const int before_hang_up = calls;
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls > before_hang_up; }, wait_ms));
  queue.unwatch(watch);
  const int after_unwatch = calls;
  QTest::qWait(50);
  EXPECT_EQ(calls, after_unwatch);
  EXPECT_THAT(read, ElementsAre('x'));
}

TEST(QtMainQueue, AWritableWatchMayUnwatchItselfFromItsCallback) {
  QtMainQueue queue;
  Pipe pipe;
  int calls = 0;
  vorlix::WatchId watch;
  // An empty pipe can be written to at once and stays so, so without the unwatch the calls would
  // go on past one.
  watch = queue.watchFd(pipe.writer(), FdEvents::readable | FdEvents::writable, [&](FdEvents events) {
    EXPECT_EQ(events, FdEvents::writable);
    ++calls;
    queue.unwatch(watch);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, wait_ms));
  QTest::qWait(50);
  EXPECT_EQ(calls, 1);
}

}  // namespace
