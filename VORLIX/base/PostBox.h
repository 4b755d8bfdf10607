#pragma once

// The closures posted to a main queue from any thread, taken by the main
// thread in the order they were posted. The lock is a leaf: no closure runs
// while it is held. A post wakes the main thread before it lets go of the
// lock, so that a main thread that takes its closure and then destroys the
// queue never pulls the box from under the poster.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vorlix {

class PostBox {
 public:
  // `wake_fd`, when not -1, is an eventfd written when a post finds the box
  // empty.
  explicit PostBox(int wake_fd = -1) : wake_fd_(wake_fd) {}

  void push(std::function<void()> fn);
  std::deque<std::function<void()>> takeAll();
  bool empty() const;
  // Until something is posted or `timeout` passes; false on the timeout.
  bool waitForPost(std::chrono::nanoseconds timeout);

 private:
  const int wake_fd_;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> closures_;
};

}  // namespace vorlix
