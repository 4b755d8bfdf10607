/*
 * Runs posts, descriptor callbacks and timers on the calling main thread, against clocks that move
 * only on request. Everything goes through `step`, which `runUntilIdle` repeats until a round runs
 * nothing; the advancing methods alternate between moving the clocks and running to idle. Only
 * `post` skips the main-thread check, as other threads use it.
 */
#include "base/testing/ManualMainQueue.h"

#include <thread>

#include <utility>

#include "base/MainThread.h"

namespace vorlix::testing {

namespace {

using namespace std::chrono_literals;

// Far from zero, so that code subtracting durations from now stays in range;
// the wall clock starts at 2024-05-01T12:00:00Z.
constexpr auto start_time = std::chrono::steady_clock::time_point(24h * 365);
constexpr auto start_wall_time = std::chrono::system_clock::time_point(1'714'564'800s);

}  // namespace

ManualMainQueue::ManualMainQueue() : now_(start_time), wall_now_(start_wall_time), previous_(installed()) {
  install(*this);
}

ManualMainQueue::~ManualMainQueue() {
  // A queue installed later stays in place if this one goes first.
  if (installed() == this) install(previous_);
}

void ManualMainQueue::post(std::function<void()> fn) { posts_.push(std::move(fn)); }

TimerId ManualMainQueue::startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) {
  assertMainThread("ManualMainQueue::startTimer");
  return timers_.start(now_, interval, repeating, std::move(fn));
}

void ManualMainQueue::cancel(TimerId timer) {
  assertMainThread("ManualMainQueue::cancel");
  timers_.cancel(timer);
}

WatchId ManualMainQueue::watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) {
  assertMainThread("ManualMainQueue::watchFd");
  return watches_.add(fd, events, [this, fn = std::move(fn)](FdEvents ready) {
    // Tells `step` that a callback ran during the poll; otherwise the round could look idle.
    ran_watch_ = true;
    fn(ready);
  });
}

void ManualMainQueue::unwatch(WatchId watch) {
  assertMainThread("ManualMainQueue::unwatch");
  watches_.remove(watch);
}

void ManualMainQueue::runUntilIdle() {
  assertMainThread("ManualMainQueue::runUntilIdle");
  while (step()) {
  }
}

void ManualMainQueue::advance(std::chrono::nanoseconds duration) {
  const auto target = now_ + duration;
  runUntilIdle();
  // The deadline is read anew each time because callbacks may start or cancel timers. With timers
  // at 10 and 30 ms, advancing by 40 ms stops the clocks at 10, 30 and then 40.
  for (auto deadline = timers_.nextDeadline(); deadline && *deadline <= target; deadline = timers_.nextDeadline()) {
    moveClocksTo(*deadline);
    runUntilIdle();
  }
  moveClocksTo(target);
  runUntilIdle();
}

bool ManualMainQueue::advanceToNextTimer() {
  const auto deadline = timers_.nextDeadline();
  if (!deadline) return false;
  // A timer may already be overdue; the clocks must not go back to its deadline.
  moveClocksTo(std::max(*deadline, now_));
  runUntilIdle();
  return true;
}

bool ManualMainQueue::step() {
  ran_watch_ = false;
  watches_.poll(std::chrono::nanoseconds(0));
  bool ran = ran_watch_;
  // Posts made by these closures wait for the next round.
  for (auto& fn : posts_.takeAll()) {
    fn();
    ran = true;
  }
  while (timers_.fireNext(now_)) ran = true;
  return ran;
}

void ManualMainQueue::moveClocksTo(std::chrono::steady_clock::time_point time) {
  // Adds the difference rather than a fixed time, so a wall time given to `setWallNow` keeps its
  // offset.
  wall_now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(time - now_);
  now_ = time;
}

// Only real time passes here: the virtual clocks stand still, so timers set for later do not come
// due. `holds` is asked before the deadline is checked, so it is asked at least once even with a
// zero timeout.
bool ManualMainQueue::runUntil(const std::function<bool()>& holds, std::chrono::nanoseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    runUntilIdle();
    if (holds()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace vorlix::testing
