#pragma once

// Page blocks of the standard page size, 16 KiB aligned. A block is all zero
// whenever the pool holds it, so a page can be laid out in it at once; new
// blocks come from an arena and are zeroed when first handed out.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Pool.h"

namespace nimbrel::terminal {

class PageBlockPool {
 public:
  explicit PageBlockPool(Allocator& allocator) noexcept;

  // An all-zero block of std_page_size bytes; OutOfMemory when the arena
  // cannot grow.
  [[nodiscard]] Result<std::span<std::byte>> take() noexcept;
  // Puts `count` new blocks, allocated together, on the free list.
  [[nodiscard]] Result<void> preheat(std::size_t count) noexcept;
  // Zeroes the block and keeps it for a later take.
  void give(std::span<std::byte> block) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  Pool arena_;
  FreeBlock* free_ = nullptr;
};

}  // namespace nimbrel::terminal
