#pragma once

// A mutex that, in debug builds, knows which thread holds it, so that code
// called back while the lock is held and taking it again stops with a
// message instead of deadlocking. It is a std::mutex, so code that takes one
// by reference can be handed it; only locks taken through this type record
// their thread.

#include <atomic>
#include <mutex>
#include <thread>

namespace nimbrel::platform {

class OwnedMutex : public std::mutex {
 public:
  void lock() {
    checkNotHeldHere();
    std::mutex::lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  bool try_lock() {
    checkNotHeldHere();
    if (!std::mutex::try_lock()) return false;
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  void unlock() {
    owner_.store({}, std::memory_order_relaxed);
    std::mutex::unlock();
  }

 private:
#ifdef NDEBUG
  void checkNotHeldHere() const {}
#else
  void checkNotHeldHere() const;
#endif

  std::atomic<std::thread::id> owner_{};
};

}  // namespace nimbrel::platform
