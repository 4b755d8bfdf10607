#pragma once

// The closures posted to a main queue from any thread, taken by the main
// thread in the order they were posted. The lock is a leaf: no closure runs
// while it is held.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vorlix {

class PostBox {
 public:
  // True when the box was empty, so that the poster wakes the main thread once.
  bool push(std::function<void()> fn);
  std::deque<std::function<void()>> takeAll();
  bool empty() const;
  // Until something is posted or `timeout` passes; false on the timeout.
  bool waitForPost(std::chrono::nanoseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> closures_;
};

}  // namespace vorlix
