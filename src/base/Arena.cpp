/*
 * Carves blocks off the front chunk of a linked list. When one does not fit, allocate links a new
 * upstream chunk in front, and the old chunk's tail stays unused. The destructor walks the list to
 * return the chunks.
 */
#include "base/Arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nimbrel::config {

namespace {

constexpr std::size_t smallest_chunk = 4096;
constexpr std::size_t chunk_alignment = alignof(std::max_align_t);

// Needs a power of two: 17 aligned to 8 gives 24.
std::uintptr_t alignUp(std::uintptr_t address, std::size_t alignment) {
  return (address + alignment - 1) & ~std::uintptr_t(alignment - 1);
}

}  // namespace

Arena::~Arena() {
  while (chunk_ != nullptr) {
    // Read before the free, because the link lives inside the chunk.
    Chunk* const previous = chunk_->previous;
    upstream_.free(chunk_, chunk_->size, chunk_alignment);
    chunk_ = previous;
  }
}

void* Arena::carve(std::size_t size, std::size_t alignment) noexcept {
  const auto base = reinterpret_cast<std::uintptr_t>(chunk_);
  const std::size_t offset = alignUp(base + used_, alignment) - base;
  // Checking the offset first keeps the subtraction from wrapping.
  if (offset > chunk_->size || size > chunk_->size - offset) return nullptr;
  used_ = offset + size;
  latest_ = reinterpret_cast<std::byte*>(chunk_) + offset;
  return latest_;
}

void* Arena::allocate(std::size_t size, std::size_t alignment) noexcept {
  if (chunk_ != nullptr) {
    if (void* const block = carve(size, alignment)) return block;
  }
  // The extra alignment bytes cover the worst padding after the header, so the final carve fits.
  const std::size_t chunk_size = std::max(smallest_chunk, sizeof(Chunk) + alignment + size);
  void* const memory = upstream_.allocate(chunk_size, chunk_alignment);
  if (memory == nullptr) return nullptr;
  chunk_ = new (memory) Chunk{chunk_, chunk_size};
  used_ = sizeof(Chunk);
  return carve(size, alignment);
}

bool Arena::resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t) noexcept {
  if (new_size <= old_size) return true;
  const auto* start = reinterpret_cast<std::byte*>(chunk_);
  // Only the latest block has free space behind it.
  if (block != latest_ || static_cast<std::byte*>(block) + new_size > start + chunk_->size) return false;
  used_ += new_size - old_size;
  return true;
}

Result<std::string_view> copyText(Allocator& allocator, std::string_view text) noexcept {
  auto* const copy = static_cast<char*>(allocator.allocate(text.size() + 1, 1));
  if (copy == nullptr) return fail(Error::OutOfMemory);
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());  // an empty view may have no data
  copy[text.size()] = '\0';
  return std::string_view(copy, text.size());
}

}  // namespace nimbrel::config
