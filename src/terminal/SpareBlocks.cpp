/*
 * Keeps page blocks in a linked list whose records lie inside the blocks themselves, so keeping
 * one allocates nothing. give() zeroes a block before writing its record, and take() wipes that
 * record again, so the block leaves all zero. bytes_ is the total size of the blocks in the list.
 */
#include "terminal/SpareBlocks.h"

#include <cstring>
#include <new>

#include "terminal/PageLayout.h"

namespace nimbrel::terminal {

SpareBlocks::~SpareBlocks() { clear(); }

void SpareBlocks::clear() noexcept {
  while (first_ != nullptr) {
    Spare* spare = first_;
    // Read before the free, because the link lies in the block being freed.
    first_ = spare->next;
    allocator_.free(spare, spare->size, PageLayout::block_alignment);
  }
  bytes_ = 0;
}

std::span<std::byte> SpareBlocks::take(std::size_t size) noexcept {
  for (Spare** link = &first_; *link != nullptr; link = &(*link)->next) {
    Spare* spare = *link;
    if (spare->size != size) continue;
    *link = spare->next;
    bytes_ -= size;
    // The record was the only non-zero part of a kept block.
    std::memset(static_cast<void*>(spare), 0, sizeof(Spare));
    return {reinterpret_cast<std::byte*>(spare), size};
  }
  return {};
}

void SpareBlocks::give(std::span<std::byte> block, std::size_t limit) noexcept {
  if (bytes_ + block.size() > limit) {
    allocator_.free(block.data(), block.size(), PageLayout::block_alignment);
    return;
  }
  std::memset(block.data(), 0, block.size());
  first_ = new (block.data()) Spare{first_, block.size()};
  bytes_ += block.size();
}

}  // namespace nimbrel::terminal
