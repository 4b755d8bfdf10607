/*
 * Keeps one row alive in a one-row page with a memory block of its own, and compares other rows
 * with it later. The allocator pointer doubles as the mark of ownership: null means there is no
 * block to free, which is the state a moved-from copy is left in.
 */
#include "terminal/RowCopy.h"

#include <cstring>
#include <utility>

#include "terminal/RowEquality.h"

namespace nimbrel::terminal {

Result<RowCopy> RowCopy::of(Allocator& allocator, const Page& page, std::uint16_t y) noexcept {
  // Tables just large enough for the row's own entries, so the copy fits;
  // a row of plain cells needs none.
  const Page::Capacity capacity = mayHoldManagedMemory(page.getRow(y))
                                      ? page.exactRowCapacity(y, y + 1u)
                                      : Page::Capacity{.cols = page.size.cols, .rows = 1};
  const std::size_t size = PageLayout::of(capacity).total_size;
  void* block = allocator.allocate(size, PageLayout::block_alignment);
  if (block == nullptr) return fail(Error::OutOfMemory);
  std::memset(block, 0, size);
  // The copy owns the block from here on, so when the clone below fails, the destructor frees it.
  RowCopy copy(allocator, Page::init(capacity, {static_cast<std::byte*>(block), size}));
  TRY(copy.page_.cloneRowFrom(page, copy.page_.getRow(0), page.getRow(y), 0, page.size.cols));
  return copy;
}

RowCopy::RowCopy(RowCopy&& other) noexcept
    : allocator_(std::exchange(other.allocator_, nullptr)), page_(other.page_) {}

RowCopy& RowCopy::operator=(RowCopy&& other) noexcept {
  if (this != &other) {
    release();
    // Only the allocator is cleared in `other`; its page still describes the block, but release()
    // no longer acts on it.
    allocator_ = std::exchange(other.allocator_, nullptr);
    page_ = other.page_;
  }
  return *this;
}

RowCopy::~RowCopy() { release(); }

void RowCopy::release() noexcept {
  if (allocator_ != nullptr) allocator_->free(page_.memory.data(), page_.memory.size(), PageLayout::block_alignment);
  allocator_ = nullptr;
}

bool RowCopy::shownBy(const Page& page, const Row& row) const noexcept {
  return showsSameRow(page, row, page_, page_.getRow(0));
}

}  // namespace nimbrel::terminal
