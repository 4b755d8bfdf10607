#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

#include "Allocator.h"

namespace nimbrel::terminal::osc {

// An array of trivially copyable items whose storage comes from an Allocator.
// It is a plain handle: copies share the storage, and its owner releases it
// once with the allocator that filled it.
template <class T>
class GrowableArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  std::span<T> items() const { return {items_, length_}; }
  std::size_t size() const { return length_; }
  std::size_t capacity() const { return capacity_; }
  T* data() const { return items_; }

  // Makes room for `needed` items, growing by half the capacity plus 128 items
  // at a time, to `max_capacity` at the most (which must hold `needed`).
  [[nodiscard]] Result<void> reserve(Allocator& alloc, std::size_t needed,
                                     std::size_t max_capacity = std::numeric_limits<std::uint32_t>::max()) {
    if (needed <= capacity_) return {};
    std::size_t grown = capacity_;
    while (grown < needed) grown += grown / 2 + 128;
    grown = std::min(grown, max_capacity);
    if (items_ != nullptr && alloc.resize(items_, bytes(capacity_), bytes(grown), alignof(T))) {
      capacity_ = grown;
      return {};
    }
    T* const moved = static_cast<T*>(alloc.allocate(bytes(grown), alignof(T)));
    if (moved == nullptr) return fail(Error::OutOfMemory);
    if (length_ != 0) std::memcpy(moved, items_, bytes(length_));
    if (capacity_ != 0) alloc.free(items_, bytes(capacity_), alignof(T));
    items_ = moved;
    capacity_ = grown;
    return {};
  }

  [[nodiscard]] Result<void> append(Allocator& alloc, const T& item,
                                    std::size_t max_capacity = std::numeric_limits<std::uint32_t>::max()) {
    TRY(reserve(alloc, length_ + 1, max_capacity));
    items_[length_++] = item;
    return {};
  }

  // Drops the items from `length` on; the storage stays.
  void truncate(std::size_t length) {
    if (length < length_) length_ = static_cast<std::uint32_t>(length);
  }

  // Equal when the items are, wherever they are stored.
  friend bool operator==(const GrowableArray& a, const GrowableArray& b) {
    return std::ranges::equal(a.items(), b.items());
  }

  // Frees the storage; the array is empty afterwards.
  void release(Allocator& alloc) {
    if (capacity_ != 0) alloc.free(items_, bytes(capacity_), alignof(T));
    *this = {};
  }

 private:
  static std::size_t bytes(std::size_t count) { return count * sizeof(T); }

  T* items_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace nimbrel::terminal::osc
