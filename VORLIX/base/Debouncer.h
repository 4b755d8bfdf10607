#pragma once

// Collapses a burst of requests into one run, `delay` after the last of
// them, on the main queue. A delay of 0 runs on the queue's next turn, never
// inside `schedule`. Destroying the debouncer cancels the waiting request.

#include <chrono>
#include <functional>

#include "base/MainQueue.h"

namespace vorlix {

class Debouncer {
 public:
  explicit Debouncer(std::chrono::nanoseconds delay, MainQueue& queue = MainQueue::shared());
  ~Debouncer();
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  // Replaces any waiting request with `callback`.
  void schedule(std::function<void()> callback);
  void cancel();

 private:
  std::chrono::nanoseconds delay_;
  MainQueue& queue_;
  // The latest request's timer; cancelling one that already fired does nothing.
  TimerId pending_;
};

}  // namespace vorlix
