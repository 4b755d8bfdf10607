/*
 * Blocks come from the heap allocator, and what it grants or takes back is counted under one lock.
 * The failing and capped kinds first decide under that lock whether to refuse. They release it
 * before calling the counting kind, which takes the same non-recursive mutex again.
 */
#include "TestAllocators.h"

#include <algorithm>

namespace nimbrel::testing {

void* CountingAllocator::allocate(std::size_t size, std::size_t alignment) noexcept {
  void* block = heapAllocator().allocate(size, alignment);
  if (block != nullptr) {
    std::lock_guard lock(count_lock_);
    ++allocations;
    live_bytes += size;
    peak_bytes = std::max(peak_bytes, live_bytes);
  }
  return block;
}

bool CountingAllocator::resize(void* block, std::size_t old_size, std::size_t new_size,
                               std::size_t alignment) noexcept {
  if (!heapAllocator().resize(block, old_size, new_size, alignment)) return false;
  std::lock_guard lock(count_lock_);
  live_bytes = live_bytes - old_size + new_size;
  peak_bytes = std::max(peak_bytes, live_bytes);
  return true;
}

void CountingAllocator::free(void* block, std::size_t size, std::size_t alignment) noexcept {
  {
    std::lock_guard lock(count_lock_);
    ++frees;
    live_bytes -= size;
  }
  heapAllocator().free(block, size, alignment);
}

void* FailingAllocator::allocate(std::size_t size, std::size_t alignment) noexcept {
  {
    std::lock_guard lock(count_lock_);
    ++attempts_;
    // With fail_at_ 3, calls 1 and 2 pass and 3 fails; call 4 passes unless fail_after_ is set.
    const bool fail = fail_at_ != 0 && (attempts_ == fail_at_ || (fail_after_ && attempts_ > fail_at_));
    if (fail) {
      failed_ = true;
      return nullptr;
    }
  }
  return CountingAllocator::allocate(size, alignment);
}

void* CappedAllocator::allocate(std::size_t size, std::size_t alignment) noexcept {
  {
    std::lock_guard lock(count_lock_);
    // Comparing with the room left avoids a sum that could overflow: cap 100 with 60 live admits
    // 40, not 41.
    if (size > cap_ - live_bytes) return nullptr;
  }
  return CountingAllocator::allocate(size, alignment);
}

}  // namespace nimbrel::testing
