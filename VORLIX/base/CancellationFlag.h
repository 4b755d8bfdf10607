#pragma once

// Tells a worker on another thread to stop: set once, never reset, read from
// any thread between units of work.

#include <mutex>

namespace vorlix {

class CancellationFlag {
 public:
  void cancel() {
    const std::lock_guard lock(mutex_);
    flag_ = true;
  }
  bool isCancelled() const {
    const std::lock_guard lock(mutex_);
    return flag_;
  }

 private:
  mutable std::mutex mutex_;
  bool flag_ = false;
};

}  // namespace vorlix
