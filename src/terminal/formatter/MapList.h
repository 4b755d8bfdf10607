#pragma once

// A growable list of plain values in memory of a caller's allocator: the
// formatters' maps of output bytes to cells. Growth that fails leaves the list
// as it was.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <type_traits>

#include "Allocator.h"
#include "Error.h"

namespace nimbrel::terminal::formatter {

template <class T>
class MapList {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit MapList(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~MapList() { release(); }
  MapList(const MapList&) = delete;
  MapList& operator=(const MapList&) = delete;

  // Appends `count` copies of `value`. OutOfMemory when the list cannot grow.
  [[nodiscard]] Result<void> append(const T& value, std::size_t count = 1) noexcept {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T) - size_) return fail(Error::OutOfMemory);
    TRY(reserve(size_ + count));
    std::fill_n(storage_.data() + size_, count, value);
    size_ += count;
    return {};
  }

  std::span<const T> items() const noexcept { return storage_.first(size_); }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const T& back() const noexcept { return storage_[size_ - 1]; }
  void clear() noexcept { size_ = 0; }

  // Gives the memory back; the list is then empty.
  void release() noexcept {
    if (!storage_.empty()) allocator_->freeArray(storage_);
    storage_ = {};
    size_ = 0;
  }

 private:
  [[nodiscard]] Result<void> reserve(std::size_t wanted) noexcept {
    if (wanted <= storage_.size()) return {};
    const std::size_t grown = std::max({wanted, storage_.size() * 2, std::size_t{64}});
    const std::size_t capacity = std::min(grown, std::numeric_limits<std::size_t>::max() / sizeof(T));
    if (!storage_.empty() &&
        allocator_->resize(storage_.data(), storage_.size_bytes(), capacity * sizeof(T), alignof(T))) {
      storage_ = {storage_.data(), capacity};
      return {};
    }
    std::span<T> larger = TRY(allocator_->allocArray<T>(capacity));
    std::copy_n(storage_.data(), size_, larger.data());
    if (!storage_.empty()) allocator_->freeArray(storage_);
    storage_ = larger;
    return {};
  }

  Allocator* allocator_;
  std::span<T> storage_;
  std::size_t size_ = 0;
};

}  // namespace nimbrel::terminal::formatter
