#pragma once

// The threads waiting for a mutex that a busy holder keeps taking again.
// std::mutex promises no fairness: a holder that unlocks and relocks at once
// can keep a waiter out for as long as it works. A waiter that takes the
// mutex through lock() is counted until it holds it, and the holder, between
// steps of its work, lets such waiters in first.
//
// The count guards no data: what the mutex guards stays guarded by the mutex
// alone, and a holder that misses a waiter's arrival only lets it in one
// step later. Arrivals are release and the holder's reads acquire all the
// same, which costs nothing here and leaves nothing to argue about.

#include <atomic>
#include <mutex>

namespace nimbrel::platform {

class LockWaiters {
 public:
  // Locks `mutex`, counted as a waiter until it is held.
  std::unique_lock<std::mutex> lock(std::mutex& mutex) noexcept {
    waiting_.fetch_add(1, std::memory_order_release);
    std::unique_lock held(mutex);
    if (waiting_.fetch_sub(1, std::memory_order_acq_rel) == 1) waiting_.notify_all();
    return held;
  }

  // Whether a thread is waiting in lock().
  bool any() const noexcept { return waiting_.load(std::memory_order_acquire) != 0; }

  // Blocks until no thread waits in lock(). The caller must not hold the
  // mutex the waiters want.
  void awaitNone() const noexcept {
    for (unsigned count; (count = waiting_.load(std::memory_order_acquire)) != 0;) {
      waiting_.wait(count, std::memory_order_acquire);
    }
  }

 private:
  std::atomic<unsigned> waiting_{0};
};

}  // namespace nimbrel::platform
