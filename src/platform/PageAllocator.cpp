/*
 * Serves each block as its own anonymous private mapping, with sizes rounded up to whole pages.
 * The allocator keeps no record of its blocks: resize and free work out the mapped length again
 * from the size the caller passes, so that size must round to the pages the block really has.
 */
#include "platform/PageAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace nimbrel::platform {

namespace {

std::size_t pageSize() noexcept {
  // The static asks the system once, on the first call.
  static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
  return size;
}

// Rounds up: with 4096-byte pages, 1 and 4096 both give 4096, and 4097 gives 8192.
std::size_t wholePages(std::size_t size) noexcept { return (size + pageSize() - 1) / pageSize() * pageSize(); }

class PageAllocator final : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    // mmap promises no alignment beyond a page and rejects a length of zero.
    if (alignment > pageSize() || size == 0) return nullptr;
    void* const block = ::mmap(nullptr, wholePages(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
  }

  bool resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t) noexcept override {
    // Zero would round to no pages and unmap the whole block; free is the way to release it.
    if (new_size == 0) return false;
    const std::size_t old_pages = wholePages(old_size);
    const std::size_t new_pages = wholePages(new_size);
    if (new_pages == old_pages) return true;
    // Unmaps only the tail: going from three pages to one gives back the last two, and the block
    // keeps its address.
    if (new_pages < old_pages) return ::munmap(static_cast<char*>(block) + new_pages, old_pages - new_pages) == 0;
    // Without MREMAP_MAYMOVE the mapping grows where it stands or not at all.
    return ::mremap(block, old_pages, new_pages, 0) != MAP_FAILED;
  }

  void free(void* block, std::size_t size, std::size_t) noexcept override { ::munmap(block, wholePages(size)); }
};

}  // namespace

Allocator& pageAllocator() noexcept {
  static PageAllocator allocator;
  return allocator;
}

}  // namespace nimbrel::platform
