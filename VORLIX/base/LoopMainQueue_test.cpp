/*
 * Drives the loop with real clocks, threads and a pipe. `run` returns only after `stop`, so each
 * test arranges for some callback or thread to call it, and looks at what was recorded afterwards.
 */
#include "base/LoopMainQueue.h"

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/QueueOrder.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(LoopMainQueue, PostsOfManyThreadsRunOnceEachInTheirThreadsOrder) {
  LoopMainQueue queue;
  testing::PostingThreads posting(queue);
  // The repeating timer checks for the end of the posts, and keeps the loop turning until then.
  const TimerId check = queue.startTimer(1ms, true, [&] {
    if (posting.allRan()) queue.stop();
  });
  queue.run();
  queue.cancel(check);
  posting.join();
  posting.expectEachRanOnceInOrder();
}

TEST(LoopMainQueue, TimersFireInDeadlineOrderNoEarlierThanAsked) {
  LoopMainQueue queue;
  const auto start = queue.now();
  std::vector<std::string> fired;
  std::vector<std::chrono::nanoseconds> at;
  const auto record = [&](std::string name) {
    // `name` is copied because the parameter is gone when the closure runs; the vectors outlive it
    // and are held by reference.
    return [&, name] {
      fired.push_back(name);
      at.push_back(queue.now() - start);
    };
  };
  // The longest delay is started first, so the order of firing cannot come from the order of
  // starting.
  queue.postAfter(30ms, [&] {
    record("30")();
    queue.stop();
  });
  queue.postAfter(10ms, record("10"));
  queue.postAfter(20ms, record("20"));
  const TimerId cancelled = queue.postAfter(15ms, record("cancelled"));
  queue.cancel(cancelled);
  queue.run();
  EXPECT_THAT(fired, ElementsAre("10", "20", "30"));
  // Only lower bounds are checked, since a busy machine may fire a timer late.
  EXPECT_GE(at[0], 10ms);
  EXPECT_GE(at[1], 20ms);
  EXPECT_GE(at[2], 30ms);
}

TEST(LoopMainQueue, AClosurePostedByAClosureRunsOnALaterTurn) {
  LoopMainQueue queue;
  std::vector<std::string> calls;
  queue.post([&] {
    calls.push_back("first");
    // Posted while the first batch runs, so it comes after "second", which was already in that
    // batch.
    queue.post([&] {
      calls.push_back("posted by first");
      queue.stop();
    });
  });
  queue.post([&] { calls.push_back("second"); });
  queue.run();
  EXPECT_THAT(calls, ElementsAre("first", "second", "posted by first"));
}

TEST(LoopMainQueue, AWatchedPipeWakesTheLoopOnTheMainThread) {
  LoopMainQueue queue;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string read_text;
  const WatchId watch = queue.watchFd(fds[0], FdEvents::readable, [&](FdEvents events) {
    EXPECT_EQ(events, FdEvents::readable);
    EXPECT_TRUE(isMainThread());
    char buffer[16];
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got > 0) read_text.append(buffer, static_cast<std::size_t>(got));
    // A read of 0 means that the writer closed its end and "ping" has been drained.
    if (got == 0) queue.stop();
  });
  std::thread writer([&] {
    std::this_thread::sleep_for(5ms);
    ASSERT_EQ(::write(fds[1], "ping", 4), 4);
    ::close(fds[1]);
  });
  queue.run();
  writer.join();
  // The watch goes before the descriptor is closed, as the system may give a closed number to
  // another file.
  queue.unwatch(watch);
  ::close(fds[0]);
  EXPECT_EQ(read_text, "ping");
}

TEST(LoopMainQueue, StopFromAnotherThreadEndsRun) {
  LoopMainQueue queue;
  std::thread stopper([&] {
    // The pause makes it likely that `run` is already waiting, so that `stop` has to wake it.
    std::this_thread::sleep_for(5ms);
    queue.stop();
  });
  queue.run();
  stopper.join();
}

}  // namespace
}  // namespace vorlix
