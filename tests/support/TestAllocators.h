#pragma once

// Allocators for tests: one that fails on demand, to walk every OutOfMemory
// path, and one that counts, to prove that code meant not to allocate doesn't.

#include <cstddef>
#include <mutex>

#include "base/Allocator.h"

namespace nimbrel::testing {

// Counts calls and live bytes, passing everything through to the heap.
class CountingAllocator : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override;
  bool resize(void* block, std::size_t old_size, std::size_t new_size,
              std::size_t alignment) noexcept override;
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override;

  std::size_t allocations = 0;
  std::size_t frees = 0;
  std::size_t live_bytes = 0;
  // The most live bytes at any one time; a test may lower it to start again.
  std::size_t peak_bytes = 0;

 protected:
  // Several threads may share one, as a surface's threads do; read the
  // counts once they are joined.
  std::mutex count_lock_;
};

// Fails the Nth allocation counted from 1 (and every one after it when
// `fail_after` is set); 0 never fails. Resizes in place never succeed.
class FailingAllocator : public CountingAllocator {
 public:
  explicit FailingAllocator(std::size_t fail_at, bool fail_after = false)
      : fail_at_(fail_at), fail_after_(fail_after) {}

  void* allocate(std::size_t size, std::size_t alignment) noexcept override;
  bool resize(void*, std::size_t, std::size_t, std::size_t) noexcept override { return false; }

  std::size_t attempts() const { return attempts_; }
  bool failed() const { return failed_; }

 private:
  std::size_t fail_at_;
  bool fail_after_;
  std::size_t attempts_ = 0;
  bool failed_ = false;
};

// Refuses what would take the live bytes past `cap`, as a machine without
// more memory would; resizes in place never succeed.
class CappedAllocator : public CountingAllocator {
 public:
  explicit CappedAllocator(std::size_t cap) : cap_(cap) {}

  void* allocate(std::size_t size, std::size_t alignment) noexcept override;
  bool resize(void*, std::size_t, std::size_t, std::size_t) noexcept override { return false; }

 private:
  std::size_t cap_;
};

// Allocates until `failing` is set, for a failure after a set-up that
// allocates an unknown number of times.
struct SwitchedAllocator final : CountingAllocator {
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    return failing ? nullptr : CountingAllocator::allocate(size, alignment);
  }
  bool failing = false;
};

}  // namespace nimbrel::testing
