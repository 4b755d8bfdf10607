#pragma once

// A main queue on a poll loop of its own, for the processes without Qt (the
// command-line roles and the test tools): `run` turns the loop until `stop`.
// Each turn waits for the next post, timer or ready descriptor, then calls
// the ready descriptors' watches, the closures posted before the turn and
// the timers due.

#include <atomic>

#include "base/FdWatchSet.h"
#include "base/MainQueue.h"
#include "base/PostBox.h"
#include "base/TimerQueue.h"

namespace vorlix {

class LoopMainQueue final : public MainQueue {
 public:
  LoopMainQueue();
  ~LoopMainQueue() override;
  LoopMainQueue(const LoopMainQueue&) = delete;
  LoopMainQueue& operator=(const LoopMainQueue&) = delete;

  void post(std::function<void()> fn) override;
  TimerId startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) override;
  void cancel(TimerId timer) override;
  WatchId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) override;
  void unwatch(WatchId watch) override;
  std::chrono::steady_clock::time_point now() const override;
  std::chrono::system_clock::time_point wallNow() const override;

  // On the main thread; returns after the turn in which `stop` was called.
  void run();
  // From any thread.
  void stop();

 private:
  void turn();

  int wake_fd_;
  PostBox posts_;
  TimerQueue timers_;
  FdWatchSet watches_;
  std::atomic<bool> stopping_{false};
};

}  // namespace vorlix
