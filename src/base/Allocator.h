#pragma once

// The core's memory interface. Model code allocates through an Allocator and
// turns a null result into Error::OutOfMemory, so an allocation failure is a
// value the caller handles, never an exception.

#include <cstddef>
#include <new>
#include <span>

#include "base/Error.h"

namespace nimbrel {

class Allocator {
 public:
  virtual ~Allocator() = default;

  // Null when the memory cannot be had. `alignment` is a power of two.
  [[nodiscard]] virtual void* allocate(std::size_t size, std::size_t alignment) noexcept = 0;
  // Grows or shrinks the block in place; false when that is not possible.
  [[nodiscard]] virtual bool resize(void* block, std::size_t old_size, std::size_t new_size,
                                    std::size_t alignment) noexcept = 0;
  // `size` and `alignment` are exactly those the block was allocated with.
  virtual void free(void* block, std::size_t size, std::size_t alignment) noexcept = 0;

  template <class T>
  [[nodiscard]] Result<std::span<T>> allocArray(std::size_t count) noexcept {
    void* block = allocate(count * sizeof(T), alignof(T));
    if (block == nullptr) return fail(Error::OutOfMemory);
    return std::span<T>(static_cast<T*>(block), count);
  }

  template <class T>
  void freeArray(std::span<T> array) noexcept {
    free(array.data(), array.size_bytes(), alignof(T));
  }

  template <class T, class... Args>
  [[nodiscard]] Result<T*> create(Args&&... args) noexcept {
    void* block = allocate(sizeof(T), alignof(T));
    if (block == nullptr) return fail(Error::OutOfMemory);
    return new (block) T(std::forward<Args>(args)...);
  }

  template <class T>
  void destroy(T* object) noexcept {
    object->~T();
    free(object, sizeof(T), alignof(T));
  }
};

// The C library's heap, with aligned allocation.
Allocator& heapAllocator() noexcept;

}  // namespace nimbrel
