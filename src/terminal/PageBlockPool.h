#pragma once

// Page blocks of the standard page size, 16 KiB aligned. A block given back
// is zeroed and kept for a later take, so a page can be laid out in it at
// once; new blocks come from an arena and hold whatever their memory held
// until their taker zeroes what it reads.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Pool.h"

namespace nimbrel::terminal {

// Memory for a page, and whether it is all zero already.
struct PageBlock {
  std::span<std::byte> memory;
  bool zeroed = false;
};

class PageBlockPool {
 public:
  explicit PageBlockPool(Allocator& allocator) noexcept;

  // A block of std_page_size bytes: one given back, all zero, else a new one
  // from the arena, not zeroed. OutOfMemory when the arena cannot grow.
  [[nodiscard]] Result<PageBlock> take() noexcept;
  // Puts `count` new blocks, allocated together, in the arena ahead of use.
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
