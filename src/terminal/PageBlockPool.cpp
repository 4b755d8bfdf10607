#include "terminal/PageBlockPool.h"

#include <cassert>
#include <cstring>

#include "terminal/PageLayout.h"

namespace nimbrel::terminal {

PageBlockPool::PageBlockPool(Allocator& allocator) noexcept
    : arena_(allocator, std_page_size, PageLayout::block_alignment) {}

Result<std::span<std::byte>> PageBlockPool::take() noexcept {
  if (free_ != nullptr) {
    FreeBlock* block = free_;
    free_ = block->next;
    // The link was the only non-zero part of a free block.
    std::memset(static_cast<void*>(block), 0, sizeof(FreeBlock));
    return std::span(reinterpret_cast<std::byte*>(block), std_page_size);
  }
  void* block = arena_.create();
  if (block == nullptr) return fail(Error::OutOfMemory);
  std::memset(block, 0, std_page_size);
  return std::span(static_cast<std::byte*>(block), std_page_size);
}

Result<void> PageBlockPool::preheat(std::size_t count) noexcept {
  TRY(arena_.preheat(count));
  for (std::size_t i = 0; i < count; ++i) give({static_cast<std::byte*>(*arena_.take()), std_page_size});
  return {};
}

void PageBlockPool::give(std::span<std::byte> block) noexcept {
  assert(block.size() == std_page_size);
  std::memset(block.data(), 0, block.size());
  free_ = new (block.data()) FreeBlock{free_};
}

}  // namespace nimbrel::terminal
