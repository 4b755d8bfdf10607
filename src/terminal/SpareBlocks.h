#pragma once

// Page blocks of their own (larger than the standard size) that pages gave
// back, kept for new pages of the same size as the block pool keeps
// standard ones: output whose pages outgrow the standard size reuses their
// blocks instead of taking memory from the allocator and giving it back
// page after page, which leaves the heap ever more fragmented. The blocks
// kept stay within a byte bound; the rest go back to the allocator.

#include <cstddef>
#include <span>

#include "base/Allocator.h"

namespace nimbrel::terminal {

class SpareBlocks {
 public:
  explicit SpareBlocks(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~SpareBlocks();
  SpareBlocks(const SpareBlocks&) = delete;
  SpareBlocks& operator=(const SpareBlocks&) = delete;

  // A kept block of exactly `size` bytes, all zero; empty when none is kept.
  std::span<std::byte> take(std::size_t size) noexcept;
  // Keeps the block when the blocks kept then take at most `limit` bytes,
  // else frees it. Its alignment is that of every page block.
  void give(std::span<std::byte> block, std::size_t limit) noexcept;

  // Frees every kept block.
  void clear() noexcept;

  std::size_t bytes() const noexcept { return bytes_; }

 private:
  struct Spare {
    Spare* next;
    std::size_t size;
  };

  Allocator& allocator_;
  Spare* first_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace nimbrel::terminal
