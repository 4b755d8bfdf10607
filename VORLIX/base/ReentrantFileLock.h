#pragma once

// A store's cross-process lock for locked operations that call each other:
// the outermost section takes the lock and the sections inside it run at
// once under it. A direct nested withLock would open a second descriptor,
// wait for its own caller's lock until the timeout and then write unlocked.
//
// Not thread-safe: the store serialises its own calls.

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "base/CrossProcessFileLock.h"

namespace vorlix {

class ReentrantFileLock {
 public:
  explicit ReentrantFileLock(CrossProcessFileLock lock) : lock_(std::move(lock)) {}

  template <class Body>
  decltype(auto) withFileLock(Body&& body) {
    if (fileLockDepth_ < 1) {
      return lock_.withLock([this, &body]() -> decltype(auto) {
        const Section section(fileLockDepth_);
        return std::forward<Body>(body)();
      });
    }
    const Section section(fileLockDepth_);
    return std::forward<Body>(body)();
  }

  // The locked sections running on the call stack.
  std::int64_t fileLockDepth() const { return fileLockDepth_; }

 private:
  // Counts one section while it lives; a counter that overflows is a fault.
  class Section {
   public:
    explicit Section(std::int64_t& depth) : depth_(depth) {
      if (__builtin_add_overflow(depth_, 1, &depth_)) std::abort();
    }
    ~Section() {
      if (__builtin_sub_overflow(depth_, 1, &depth_)) std::abort();
    }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

   private:
    std::int64_t& depth_;
  };

  CrossProcessFileLock lock_;
  std::int64_t fileLockDepth_ = 0;
};

}  // namespace vorlix
