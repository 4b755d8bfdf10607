#pragma once

// The parser fuzzers' allocator: counts the bytes it has handed out and not
// taken back, so that a target can require that nothing stays allocated, and
// fails every `period`-th allocation when `period` is set, so that every
// out-of-memory path gets its turn. Blocks larger than `max_block` fail too,
// for targets whose inputs can ask for more than a fuzzer should touch.

#include <cstddef>
#include <limits>

#include "base/Allocator.h"

namespace nimbrel::fuzzing {

class FuzzAllocator final : public Allocator {
 public:
  explicit FuzzAllocator(unsigned period, std::size_t max_block = std::numeric_limits<std::size_t>::max())
      : period_(period), max_block_(max_block) {}

  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    if (size > max_block_) return nullptr;
    if (period_ != 0 && ++count_ % period_ == 0) return nullptr;
    void* block = heapAllocator().allocate(size, alignment);
    if (block != nullptr) live_bytes += size;
    return block;
  }
  bool resize(void*, std::size_t, std::size_t, std::size_t) noexcept override { return false; }
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    live_bytes -= size;
    heapAllocator().free(block, size, alignment);
  }

  std::size_t live_bytes = 0;

 private:
  unsigned period_;
  std::size_t max_block_;
  unsigned count_ = 0;
};

}  // namespace nimbrel::fuzzing
