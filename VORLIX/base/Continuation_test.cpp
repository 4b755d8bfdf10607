/*
 * Drives tasks that wait on a continuation through a main queue the test runs by hand, so that the
 * steps between the callback and the resumed task can be told apart. The callback comes from the
 * test's own thread, then from a detached thread, and in the last test not at all, which leaves a
 * fault line in a child process.
 */
#include "base/Continuation.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"
#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::ManualMainQueue;

TEST(Continuation, ACallbackResumesTheTaskOnALaterTurnWithItsValue) {
  ManualMainQueue queue;
  std::optional<Continuation<std::string>> pending;
  std::vector<std::string> log;
  const auto task = [&]() -> Task<void> {
    const auto start = [&](Continuation<std::string> continuation) {
      log.push_back("started");
      pending = std::move(continuation);
    };
    log.push_back("got " + co_await withContinuation<std::string>(start));
  };
  TaskHandle<void> handle = spawn(task(), TaskContext(queue));
  queue.runUntilIdle();
  ASSERT_TRUE(pending);
  pending->resume("first");
  // The state is already marked as resumed, so this value is discarded and no second resumption is
  // posted.
  pending->resume("second");
  // `resume` only posts to the queue: the task moves on when the queue next runs.
  EXPECT_THAT(log, ElementsAre("started"));
  queue.runUntilIdle();
  EXPECT_THAT(log, ElementsAre("started", "got first"));
  EXPECT_TRUE(handle.isDone());
}

TEST(Continuation, AnotherThreadMayResumeIt) {
  ManualMainQueue queue;
  const auto task = []() -> Task<bool> {
    const auto start = [](Continuation<int> continuation) {
      // The thread's copy keeps the shared state alive after `start` returns and drops its own.
      std::thread([continuation] { continuation.resume(5); }).detach();
    };
    const int value = co_await withContinuation<int>(start);
    co_return value == 5 && isMainThread();
  };
  EXPECT_TRUE(testing::blockingWait(task(), queue));
}

// In a child process: the waiting task is never freed, and the child ends
// before a leak check could count it.
TEST(ContinuationDeathTest, OneDroppedWithoutResumingIsLogged) {
  // This style runs the test program afresh for the child instead of carrying on from a bare fork,
  // which matters once other threads have run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing::StandardErrorSink::install();
        ManualMainQueue queue;
        const auto start = [](Continuation<int>) {};
        const auto task = [&start]() -> Task<int> { co_return co_await withContinuation<int>(start); };
        const TaskHandle<int> handle = spawn(task(), TaskContext(queue));
        queue.runUntilIdle();
        std::_Exit(handle.isDone() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "fault \\(task\\): a continuation went without resuming its task, which now waits for ever");
}

}  // namespace
}  // namespace vorlix
