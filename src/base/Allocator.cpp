#include "base/Allocator.h"

namespace nimbrel {

namespace {

class HeapAllocator final : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    return ::operator new(size, std::align_val_t(alignment), std::nothrow);
  }

  bool resize(void*, std::size_t old_size, std::size_t new_size, std::size_t) noexcept override {
    // The heap cannot grow a block in place; shrinking keeps the block as it is.
    return new_size <= old_size;
  }

  void free(void* block, std::size_t, std::size_t alignment) noexcept override {
    ::operator delete(block, std::align_val_t(alignment));
  }
};

}  // namespace

Allocator& heapAllocator() noexcept {
  static HeapAllocator heap;
  return heap;
}

}  // namespace nimbrel
