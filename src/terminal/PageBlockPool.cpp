/*
 * Hands out page-sized blocks, using up a list threaded through the returned blocks before turning
 * to the arena, and tells the caller through the zeroed flag which of the two it got.
 */
#include "terminal/PageBlockPool.h"

#include <cassert>
#include <cstring>

#include "terminal/PageLayout.h"

namespace nimbrel::terminal {

PageBlockPool::PageBlockPool(Allocator& allocator) noexcept
    : arena_(allocator, std_page_size, PageLayout::block_alignment) {}

Result<PageBlock> PageBlockPool::take() noexcept {
  if (free_ != nullptr) {
    FreeBlock* block = free_;
    free_ = block->next;
    // The link was the only non-zero part of a free block.
    std::memset(static_cast<void*>(block), 0, sizeof(FreeBlock));
    return PageBlock{std::span(reinterpret_cast<std::byte*>(block), std_page_size), true};
  }
  void* block = TRY(arena_.take());
  return PageBlock{std::span(static_cast<std::byte*>(block), std_page_size), false};
}

Result<void> PageBlockPool::preheat(std::size_t count) noexcept { return arena_.preheat(count); }

void PageBlockPool::give(std::span<std::byte> block) noexcept {
  assert(block.size() == std_page_size);
  std::memset(block.data(), 0, block.size());
  // Must follow the zeroing, as the link lives in the block's own first bytes. The block given
  // back last is taken first.
  free_ = new (block.data()) FreeBlock{free_};
}

}  // namespace nimbrel::terminal
