#pragma once

// A counting semaphore whose waits may have a deadline, signalled by a
// child's termination handler on the wait thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vorlix::ProcessRunner {

class ExitSemaphore {
 public:
  void release() {
    {
      std::lock_guard guard(mutex_);
      ++count_;
    }
    released_.notify_all();
  }
  // False when the deadline passed first.
  bool acquireUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!released_.wait_until(lock, deadline, [this] { return count_ > 0; })) return false;
    --count_;
    return true;
  }
  void acquire() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::size_t count_ = 0;
};

}  // namespace vorlix::ProcessRunner
