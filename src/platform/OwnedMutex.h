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
  // Whether the calling thread holds it, as far as this type knows.
  bool heldHere() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

  // For code that runs while its caller holds the mutex through a plain
  // std::mutex reference: for the scope's length the calling thread counts
  // as its holder, so that taking it again is caught as above.
  class HeldByCaller {
   public:
    explicit HeldByCaller(OwnedMutex& mutex) : mutex_(mutex) {
      mutex_.owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    ~HeldByCaller() { mutex_.owner_.store({}, std::memory_order_relaxed); }
    HeldByCaller(const HeldByCaller&) = delete;
    HeldByCaller& operator=(const HeldByCaller&) = delete;

   private:
    OwnedMutex& mutex_;
  };

 private:
#ifdef NDEBUG
  void checkNotHeldHere() const {}
#else
  void checkNotHeldHere() const;
#endif

  std::atomic<std::thread::id> owner_{};
};

}  // namespace nimbrel::platform
