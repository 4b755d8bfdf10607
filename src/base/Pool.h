#pragma once

// A pool of equal-sized blocks: released blocks go on a free list and are handed
// out again first; new ones are carved from a growing arena, so churn never
// reaches the backing allocator. Blocks keep their addresses for their lifetime.

#include <cstddef>

#include "base/Allocator.h"

namespace nimbrel {

class Pool {
 public:
  // `block_size` is rounded up to `alignment` (a power of two) and to the size
  // of a free-list link.
  Pool(Allocator& allocator, std::size_t block_size, std::size_t alignment) noexcept;
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // A block from the free list, else a new one from the arena; OutOfMemory when
  // the arena cannot grow. Its content is whatever its last user left.
  [[nodiscard]] Result<void*> take() noexcept;
  // Gives a block back to the free list.
  void give(void* block) noexcept;

  // A new block from the arena, bypassing the free list; null when the arena
  // cannot grow.
  [[nodiscard]] void* create() noexcept;

  // Puts `count` new blocks on the free list, allocated as one chunk of
  // exactly that many, so blocks wanted ahead cost no more than their count.
  [[nodiscard]] Result<void> preheat(std::size_t count) noexcept;

  std::size_t blockSize() const noexcept { return block_size_; }
  std::size_t alignment() const noexcept { return alignment_; }
  Allocator& allocator() const noexcept { return allocator_; }

 private:
  struct Chunk;
  // Allocates a chunk of `capacity` blocks as the newest; false when it cannot.
  bool addChunk(std::size_t capacity) noexcept;
  std::byte* blockOfNewestChunk(std::size_t index) const noexcept;
  struct FreeBlock {
    FreeBlock* next;
  };

  Allocator& allocator_;
  std::size_t alignment_;
  std::size_t block_size_;
  Chunk* chunks_ = nullptr;       // newest first
  std::size_t chunk_used_ = 0;    // blocks handed out of the newest chunk
  FreeBlock* free_ = nullptr;
};

}  // namespace nimbrel
