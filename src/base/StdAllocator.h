#pragma once

// Lets a standard container take its memory from an Allocator. The container
// sees a failed allocation as std::bad_alloc; the code that grows it catches
// that at once with catchOutOfMemory, so only OutOfMemory crosses a function.

#include <cstddef>
#include <new>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel {

template <class T>
class StdAllocator {
 public:
  using value_type = T;

  explicit StdAllocator(Allocator& allocator) noexcept : allocator_(&allocator) {}
  template <class U>
  StdAllocator(const StdAllocator<U>& other) noexcept : allocator_(&other.allocator()) {}

  T* allocate(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* const block = allocator_->allocate(count * sizeof(T), alignof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) noexcept { allocator_->free(block, count * sizeof(T), alignof(T)); }

  Allocator& allocator() const noexcept { return *allocator_; }

  template <class U>
  bool operator==(const StdAllocator<U>& other) const noexcept {
    return allocator_ == &other.allocator();
  }

 private:
  Allocator* allocator_;
};

// Runs `grow`, which may grow a container over a StdAllocator, turning a
// failed allocation into OutOfMemory. `grow` returns nothing.
template <class Grow>
[[nodiscard]] Result<void> catchOutOfMemory(Grow&& grow) noexcept {
  try {
    std::forward<Grow>(grow)();
    return {};
  } catch (const std::bad_alloc&) {
    return fail(Error::OutOfMemory);
  }
}

}  // namespace nimbrel
