#pragma once

// The main queue of tests: its monotonic and wall clocks are virtual and move
// only when the test advances them, so timers fire at exact times. Watched
// descriptors are polled without waiting at every step; posts from other
// threads are taken in order. While it lives it is the installed queue (the
// one before it comes back when it goes).

#include <chrono>

#include "base/FdWatchSet.h"
#include "base/MainQueue.h"
#include "base/PostBox.h"
#include "base/TimerQueue.h"

namespace vorlix::testing {

class ManualMainQueue final : public MainQueue {
 public:
  ManualMainQueue();
  ~ManualMainQueue() override;
  ManualMainQueue(const ManualMainQueue&) = delete;
  ManualMainQueue& operator=(const ManualMainQueue&) = delete;

  void post(std::function<void()> fn) override;
  TimerId startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) override;
  void cancel(TimerId timer) override;
  WatchId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) override;
  void unwatch(WatchId watch) override;
  std::chrono::steady_clock::time_point now() const override { return now_; }
  std::chrono::system_clock::time_point wallNow() const override { return wall_now_; }

  // Runs ready descriptors, posts and due timers until none is left, without
  // moving the clocks.
  void runUntilIdle();
  // Moves both clocks forward by `duration`, firing the timers due on the
  // way at their own times, in time order, and running what each leaves to do.
  void advance(std::chrono::nanoseconds duration);
  // Moves the clocks to the next timer's deadline and runs it; false when no
  // timer is left.
  bool advanceToNextTimer();
  // Runs until idle, again and again, until `holds` does or `timeout` of
  // real time passed (work of other threads, a core's, lands meanwhile);
  // whether it held.
  bool runUntil(const std::function<bool()>& holds, std::chrono::nanoseconds timeout = std::chrono::seconds(10));
  // Waits, in real time, for a post from another thread.
  bool waitForPost(std::chrono::nanoseconds timeout) { return posts_.waitForPost(timeout); }

  void setWallNow(std::chrono::system_clock::time_point time) { wall_now_ = time; }

 private:
  // One round of descriptors, posts and due timers; false when it ran nothing.
  bool step();
  void moveClocksTo(std::chrono::steady_clock::time_point time);

  PostBox posts_;
  TimerQueue timers_;
  FdWatchSet watches_;
  std::chrono::steady_clock::time_point now_;
  std::chrono::system_clock::time_point wall_now_;
  MainQueue* previous_;
  bool ran_watch_ = false;
};

}  // namespace vorlix::testing
