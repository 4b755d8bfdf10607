#pragma once

// The items, length and capacity that GrowableArray and ArenaArray share,
// grown through an Allocator passed to every call that may allocate. Copies
// share the items; the two arrays decide who may copy it and who frees.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::detail {

template <class T>
class ArrayStorage {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  static constexpr std::size_t max_items = std::numeric_limits<std::uint32_t>::max();

  std::span<T> items() noexcept { return {items_, length_}; }
  std::span<const T> items() const noexcept { return {items_, length_}; }
  T* begin() noexcept { return items_; }
  T* end() noexcept { return items_ + length_; }
  const T* begin() const noexcept { return items_; }
  const T* end() const noexcept { return items_ + length_; }
  T& operator[](std::size_t index) noexcept { return items_[index]; }
  const T& back() const noexcept { return items_[length_ - 1]; }
  const T& operator[](std::size_t index) const noexcept { return items_[index]; }
  std::size_t size() const noexcept { return length_; }
  bool empty() const noexcept { return length_ == 0; }
  std::size_t capacity() const noexcept { return capacity_; }

  // Makes room for `count` items in all, so that appending up to that many
  // cannot fail. The capacity at least doubles, to `max_capacity` at the
  // most: an arena never frees the blocks left behind, and doubling keeps
  // them within the size of the last one. On OutOfMemory (also when `count`
  // passes `max_capacity`) the array is as it was.
  [[nodiscard]] Result<void> reserve(Allocator& alloc, std::size_t count,
                                     std::size_t max_capacity = max_items) noexcept {
    if (count <= capacity_) return {};
    if (count > std::min(max_capacity, max_items)) return fail(Error::OutOfMemory);
    const std::size_t grown = std::min({std::max({count, std::size_t(capacity_) * 2, min_growth}), max_capacity,
                                        max_items});
    if (items_ != nullptr && alloc.resize(items_, bytes(capacity_), bytes(grown), alignof(T))) {
      capacity_ = std::uint32_t(grown);
      return {};
    }
    T* const moved = static_cast<T*>(alloc.allocate(bytes(grown), alignof(T)));
    if (moved == nullptr) return fail(Error::OutOfMemory);
    if (length_ != 0) std::memcpy(moved, items_, bytes(length_));
    if (capacity_ != 0) alloc.free(items_, bytes(capacity_), alignof(T));
    items_ = moved;
    capacity_ = std::uint32_t(grown);
    return {};
  }

  // On OutOfMemory the array is as it was.
  [[nodiscard]] Result<void> append(Allocator& alloc, const T& item) noexcept {
    TRY(reserve(alloc, std::size_t(length_) + 1));
    items_[length_++] = item;
    return {};
  }

  // Appends `count` copies of `item`; on OutOfMemory the array is as it was.
  [[nodiscard]] Result<void> append(Allocator& alloc, const T& item, std::size_t count) noexcept {
    if (count > max_items - length_) return fail(Error::OutOfMemory);
    TRY(reserve(alloc, length_ + count));
    std::fill_n(items_ + length_, count, item);
    length_ += std::uint32_t(count);
    return {};
  }

  // Drops the items from `length` on; the storage stays.
  void truncate(std::size_t length) noexcept {
    if (length < length_) length_ = std::uint32_t(length);
  }
  void clear() noexcept { length_ = 0; }

  // The items after it move up one place, keeping their order.
  void removeAt(std::size_t index) noexcept {
    std::copy(items_ + index + 1, items_ + length_, items_ + index);
    --length_;
  }

  // Frees the storage; the array is empty afterwards.
  void release(Allocator& alloc) noexcept {
    if (capacity_ != 0) alloc.free(items_, bytes(capacity_), alignof(T));
    *this = {};
  }

 private:
  static constexpr std::size_t min_growth = 8;

  static std::size_t bytes(std::size_t count) noexcept { return count * sizeof(T); }

  T* items_ = nullptr;
  std::uint32_t length_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace nimbrel::detail
