#pragma once

// A growable list whose storage lives in a configuration arena. Growing
// moves the elements to a larger block and leaves the old one to the arena,
// so a copy of the list is a view that stays valid while the arena lives.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

#include "Error.h"
#include "config/Arena.h"

namespace nimbrel::config {

template <class T>
class ArenaList {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  std::span<T> items() noexcept { return {items_, length_}; }
  std::span<const T> items() const noexcept { return {items_, length_}; }
  T* begin() noexcept { return items_; }
  T* end() noexcept { return items_ + length_; }
  const T* begin() const noexcept { return items_; }
  const T* end() const noexcept { return items_ + length_; }
  T& operator[](std::size_t index) noexcept { return items_[index]; }
  const T& operator[](std::size_t index) const noexcept { return items_[index]; }
  std::size_t size() const noexcept { return length_; }
  bool empty() const noexcept { return length_ == 0; }

  // Makes room for `count` more elements, so that appending them cannot fail.
  [[nodiscard]] Result<void> reserve(Arena& arena, std::size_t count) noexcept {
    if (count <= capacity_ - length_) return {};
    const std::size_t wanted = std::max({length_ + count, capacity_ * 2, std::size_t(4)});
    if (items_ != nullptr && arena.resize(items_, capacity_ * sizeof(T), wanted * sizeof(T), alignof(T))) {
      capacity_ = wanted;
      return {};
    }
    const std::span<T> grown = TRY(arena.allocArray<T>(wanted));
    if (length_ > 0) std::memcpy(grown.data(), items_, length_ * sizeof(T));
    items_ = grown.data();
    capacity_ = wanted;
    return {};
  }

  [[nodiscard]] Result<void> append(Arena& arena, const T& item) noexcept {
    TRY(reserve(arena, 1));
    items_[length_++] = item;
    return {};
  }

  // Keeps the storage for the elements to come.
  void clear() noexcept { length_ = 0; }

  // The elements after it move up one place, keeping their order.
  void removeAt(std::size_t index) noexcept {
    std::copy(items_ + index + 1, items_ + length_, items_ + index);
    --length_;
  }

  // Equal when both hold equal elements in the same order.
  friend bool operator==(const ArenaList& a, const ArenaList& b) noexcept {
    return std::ranges::equal(a.items(), b.items());
  }

 private:
  T* items_ = nullptr;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace nimbrel::config
