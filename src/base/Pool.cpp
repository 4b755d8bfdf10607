/*
 * Carves equal blocks out of chunks taken from an Allocator and links returned blocks into a list
 * stored inside the blocks themselves. take() tries that list, then create(), which adds a chunk
 * when the newest is full. Chunks go back to the allocator only in the destructor, so no block may
 * be used after that.
 */
#include "base/Pool.h"

#include <algorithm>

namespace nimbrel {

namespace {
constexpr std::size_t roundUp(std::size_t value, std::size_t alignment) {
  // Works only for a power of two: 40 at alignment 16 gives 55 & ~15 = 48.
  return (value + alignment - 1) & ~(alignment - 1);
}
// Each new chunk holds twice the blocks of the previous one, up to this many.
constexpr std::size_t kMaxBlocksPerChunk = 64;
}  // namespace

// A chunk's header sits at its start; its blocks follow at the pool's alignment.
struct Pool::Chunk {
  Chunk* next;
  std::size_t capacity;  // blocks
  std::size_t bytes;     // whole allocation, header included
};

// alignment_ must stay declared before block_size_, whose initializer reads it.
Pool::Pool(Allocator& allocator, std::size_t block_size, std::size_t alignment) noexcept
    : allocator_(allocator),
      alignment_(std::max(alignment, alignof(FreeBlock))),
      block_size_(roundUp(std::max(block_size, sizeof(FreeBlock)), alignment_)) {}

Pool::~Pool() {
  const std::size_t chunk_alignment = std::max(alignment_, alignof(Chunk));
  while (chunks_ != nullptr) {
    // Read first, because the header lies in the memory being freed.
    Chunk* next = chunks_->next;
    allocator_.free(chunks_, chunks_->bytes, chunk_alignment);
    chunks_ = next;
  }
}

bool Pool::addChunk(std::size_t capacity) noexcept {
  const std::size_t bytes = roundUp(sizeof(Chunk), alignment_) + capacity * block_size_;
  void* memory = allocator_.allocate(bytes, std::max(alignment_, alignof(Chunk)));
  if (memory == nullptr) return false;
  chunks_ = new (memory) Chunk{chunks_, capacity, bytes};
  chunk_used_ = 0;
  return true;
}

std::byte* Pool::blockOfNewestChunk(std::size_t index) const noexcept {
  return reinterpret_cast<std::byte*>(chunks_) + roundUp(sizeof(Chunk), alignment_) + block_size_ * index;
}

void* Pool::create() noexcept {
  if (chunks_ == nullptr || chunk_used_ == chunks_->capacity) {
    const std::size_t capacity =
        chunks_ == nullptr ? 1 : std::min(chunks_->capacity * 2, kMaxBlocksPerChunk);
    if (!addChunk(capacity)) return nullptr;
  }
  return blockOfNewestChunk(chunk_used_++);
}

Result<void> Pool::preheat(std::size_t count) noexcept {
  if (count == 0) return {};
  if (!addChunk(count)) return fail(Error::OutOfMemory);
  // Leaves chunk_used_ at `count`, so the chunk counts as full and the next create() adds another:
  // 8 blocks after preheat(4).
  for (chunk_used_ = 0; chunk_used_ < count; ++chunk_used_) give(blockOfNewestChunk(chunk_used_));
  return {};
}

Result<void*> Pool::take() noexcept {
  if (free_ != nullptr) {
    FreeBlock* block = free_;
    free_ = block->next;
    return static_cast<void*>(block);
  }
  void* block = create();
  if (block == nullptr) return fail(Error::OutOfMemory);
  return block;
}

void Pool::give(void* block) noexcept {
  // The link overwrites the start of the block. Giving the same block twice without a take()
  // between would make the list loop.
  free_ = new (block) FreeBlock{free_};
}

}  // namespace nimbrel
