/*
 * Drives the debouncer on a manually advanced queue, so delays pass in virtual time and the
 * expected run times are exact. RunLog hands out callbacks that record a name and the elapsed
 * time, and the tests compare that list after moving the clock. Each test declares the queue, then
 * the log, then the debouncer, so that destruction runs in reverse and the debouncer can still
 * cancel on a live queue.
 */
#include "base/Debouncer.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ManualMainQueue;

// Each run as its name and the virtual time since the test began.
struct RunLog {
  explicit RunLog(ManualMainQueue& main_queue) : queue(main_queue), start(main_queue.now()) {}

  ManualMainQueue& queue;
  std::chrono::steady_clock::time_point start;
  std::vector<std::pair<std::string, std::chrono::nanoseconds>> runs;

  std::function<void()> callback(std::string name) {
    // The callback holds a pointer to this log, so the log must stay in place for as long as the
    // callback may run.
    return [this, name] { runs.emplace_back(name, queue.now() - start); };
  }
};

TEST(Debouncer, ABurstRunsOnlyItsLastRequestOneDelayAfterIt) {
  ManualMainQueue queue;
  RunLog log(queue);
  Debouncer debouncer(300ms, queue);
  debouncer.schedule(log.callback("first"));
  queue.advance(10ms);
  debouncer.schedule(log.callback("second"));
  queue.advance(10ms);
  debouncer.schedule(log.callback("third"));
  // The third request came at 20ms and is due at 320ms; this step stops at 319ms, just short of
  // it.
  queue.advance(299ms);
  EXPECT_THAT(log.runs, IsEmpty());
  // The step goes far past the due time, yet the log must show 320ms, the moment the timer was due
  // and not where the clock ends up.
  queue.advance(5s);
  EXPECT_THAT(log.runs, ElementsAre(std::pair<std::string, std::chrono::nanoseconds>("third", 320ms)));
}

TEST(Debouncer, CancelDropsTheRequestAndALaterOneRunsNormally) {
  ManualMainQueue queue;
  RunLog log(queue);
  Debouncer debouncer(300ms, queue);
  debouncer.schedule(log.callback("cancelled"));
  queue.advance(100ms);
  debouncer.cancel();
  queue.advance(1s);
  EXPECT_THAT(log.runs, IsEmpty());
  debouncer.schedule(log.callback("later"));
  queue.advance(1s);
  // The second request was made at 100ms + 1s = 1100ms, so it runs 300ms later at 1400ms.
  EXPECT_THAT(log.runs, ElementsAre(std::pair<std::string, std::chrono::nanoseconds>("later", 1400ms)));
  // The request already ran: cancelling it now changes nothing.
  debouncer.cancel();
}

TEST(Debouncer, DestructionCancelsTheWaitingRequest) {
  ManualMainQueue queue;
  RunLog log(queue);
  // The optional lets the test destroy the debouncer while the queue is still there to be
  // advanced.
  std::optional<Debouncer> debouncer(std::in_place, 300ms, queue);
  debouncer->schedule(log.callback("orphan"));
  debouncer.reset();
  queue.advance(1s);
  EXPECT_THAT(log.runs, IsEmpty());
}

TEST(Debouncer, ADelayOfZeroRunsOnTheNextTurnNotInsideSchedule) {
  ManualMainQueue queue;
  RunLog log(queue);
  Debouncer debouncer(0s, queue);
  debouncer.schedule(log.callback("soon"));
  EXPECT_THAT(log.runs, IsEmpty());
  queue.runUntilIdle();
  EXPECT_THAT(log.runs, ElementsAre(std::pair<std::string, std::chrono::nanoseconds>("soon", 0s)));
}

}  // namespace
}  // namespace vorlix
