/*
 * Checks that a wait on a race ends with exactly one verdict, whichever of exit, timeout or
 * cancellation comes first. Each test spawns `awaitVerdict` on a manual queue, so the 1 ms timeout
 * runs in virtual time, and settles the race before the wait, during it or not at all. The out
 * variables start at a verdict the test does not expect, so a wait that never wrote one shows up.
 */
#include "base/process/TerminationRace.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix::ProcessRunner {
namespace {

using namespace std::chrono_literals;
using Verdict = TerminationRace::Verdict;

// The race is taken by value so that the suspended task shares its ownership; `resumed` and
// `verdict` are references and must outlive the task.
Task<void> awaitVerdict(std::shared_ptr<TerminationRace> race, std::atomic<int>& resumed, Verdict& verdict) {
  verdict = co_await race->wait(1ms);
  ++resumed;
}

TEST(TerminationRace, AnExitAndATimeoutTogetherGiveOneVerdictAndOneResumption) {
  testing::ManualMainQueue queue;
  for (int n = 0; n < 1000; ++n) {
    auto race = std::make_shared<TerminationRace>();
    std::atomic<int> resumed{0};
    Verdict verdict = Verdict::canceled;
    TaskHandle<void> waiting = spawn(awaitVerdict(race, resumed, verdict), TaskContext(queue));
    // Lets the task reach its wait before the exit thread and the clock compete.
    queue.runUntilIdle();
    std::thread exit_thread([race] { race->settle(Verdict::exited); });
    queue.advance(1ms);
    exit_thread.join();
    queue.runUntilIdle();
    // Gives a leftover timer time to fire, which would show as a second resumption.
    queue.advance(10ms);
    EXPECT_TRUE(waiting.isDone());
    EXPECT_EQ(resumed.load(), 1);
    EXPECT_NE(verdict, Verdict::canceled);
    // A verdict after the first changes nothing.
    race->settle(Verdict::canceled);
    queue.runUntilIdle();
    EXPECT_EQ(resumed.load(), 1);
  }
}

TEST(TerminationRace, AVerdictBeforeTheWaitResumesAtOnceWithoutATimer) {
  testing::ManualMainQueue queue;
  auto race = std::make_shared<TerminationRace>();
  race->settle(Verdict::canceled);
  std::atomic<int> resumed{0};
  Verdict verdict = Verdict::exited;
  TaskHandle<void> waiting = spawn(awaitVerdict(race, resumed, verdict), TaskContext(queue));
  queue.runUntilIdle();
  EXPECT_TRUE(waiting.isDone());
  EXPECT_EQ(verdict, Verdict::canceled);
  EXPECT_FALSE(queue.advanceToNextTimer());
}

TEST(TerminationRace, ATimeoutWithoutAnExitTimesOutOnTime) {
  testing::ManualMainQueue queue;
  auto race = std::make_shared<TerminationRace>();
  std::atomic<int> resumed{0};
  Verdict verdict = Verdict::exited;
  TaskHandle<void> waiting = spawn(awaitVerdict(race, resumed, verdict), TaskContext(queue));
  queue.runUntilIdle();
  // 999 us is just short of the 1 ms timeout; the next 1 us lands exactly on it.
  queue.advance(999us);
  EXPECT_FALSE(waiting.isDone());
  queue.advance(1us);
  EXPECT_TRUE(waiting.isDone());
  EXPECT_EQ(verdict, Verdict::timedOut);
}

}  // namespace
}  // namespace vorlix::ProcessRunner
