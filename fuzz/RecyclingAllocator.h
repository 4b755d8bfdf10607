#pragma once

// An allocator that keeps large freed blocks for the next input. Every
// terminal a fuzzer makes takes megabytes of page memory, and the sanitizer's
// heap maps such blocks fresh each time: the page faults, not the code under
// test, would set the pace. A kept block stays poisoned until it is handed
// out again, so a use after free is still caught, and every large block is
// handed out filled with one pattern, so that an input behaves the same
// whether it runs first or after thousands of others.

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "base/Allocator.h"

namespace nimbrel::fuzzing {

class RecyclingAllocator final : public Allocator {
 public:
  // Room for every block the budget can keep, so that a free never allocates.
  RecyclingAllocator() { kept_.reserve(max_kept_bytes / min_kept_size); }
  // The kept blocks go back before the leak check that follows the last input.
  ~RecyclingAllocator() override {
    for (const Block& block : kept_) {
      ASAN_UNPOISON_MEMORY_REGION(block.memory, block.size);
      heapAllocator().free(block.memory, block.size, block.alignment);
    }
  }
  RecyclingAllocator(const RecyclingAllocator&) = delete;
  RecyclingAllocator& operator=(const RecyclingAllocator&) = delete;

  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    if (size < min_kept_size) return heapAllocator().allocate(size, alignment);
    void* block = takeKept(size, alignment);
    if (block == nullptr) block = heapAllocator().allocate(size, alignment);
    if (block != nullptr) std::memset(block, fill_byte, size);
    return block;
  }

  bool resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t alignment) noexcept override {
    // A kept block must be freed at the size it was made with.
    if (old_size >= min_kept_size || new_size >= min_kept_size) return new_size == old_size;
    return heapAllocator().resize(block, old_size, new_size, alignment);
  }

  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    if (size < min_kept_size || kept_bytes_ + size > max_kept_bytes) {
      heapAllocator().free(block, size, alignment);
      return;
    }
    ASAN_POISON_MEMORY_REGION(block, size);
    kept_.push_back({block, size, alignment});
    kept_bytes_ += size;
  }

 private:
  static constexpr std::size_t min_kept_size = 64 * 1024;
  static constexpr std::size_t max_kept_bytes = 64 * 1024 * 1024;
  // What the sanitizer's heap writes into the start of a fresh block.
  static constexpr unsigned char fill_byte = 0xBE;

  struct Block {
    void* memory;
    std::size_t size;
    std::size_t alignment;
  };

  void* takeKept(std::size_t size, std::size_t alignment) noexcept {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->size != size || it->alignment != alignment) continue;
      void* block = it->memory;
      kept_.erase(it);
      kept_bytes_ -= size;
      ASAN_UNPOISON_MEMORY_REGION(block, size);
      return block;
    }
    return nullptr;
  }

  std::vector<Block> kept_;
  std::size_t kept_bytes_ = 0;
};

}  // namespace nimbrel::fuzzing
