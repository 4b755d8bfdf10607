#pragma once

// A growable circular buffer of plain values in an Allocator's memory: items
// go in at the back and leave at the front, so a window sliding over a long
// text keeps only what it still needs. The items from any position read as
// at most two contiguous spans.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::surface::search {

template <class T>
class RingBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit RingBuffer(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~RingBuffer() { release(); }
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;

  std::size_t size() const noexcept { return length_; }
  bool empty() const noexcept { return length_ == 0; }
  const T& operator[](std::size_t index) const noexcept { return items_[(head_ + index) % capacity_]; }
  const T& back() const noexcept { return (*this)[length_ - 1]; }

  // The items from `from` on: the part up to the buffer's end, then the
  // part that wrapped to its start (empty when none did).
  std::pair<std::span<const T>, std::span<const T>> spansFrom(std::size_t from) const noexcept {
    if (from >= length_) return {};
    const std::size_t start = (head_ + from) % capacity_;
    const std::size_t count = length_ - from;
    const std::size_t first = std::min(count, capacity_ - start);
    return {{items_ + start, first}, {items_, count - first}};
  }

  // Room for `more` items, so that appending that many cannot fail.
  // OutOfMemory, with the buffer as it was.
  [[nodiscard]] Result<void> reserve(std::size_t more) noexcept {
    if (more > capacity_ - length_) TRY(grow(length_ + more));
    return {};
  }

  // On OutOfMemory the buffer is as it was.
  [[nodiscard]] Result<void> append(std::span<const T> items) noexcept {
    TRY(reserve(items.size()));
    std::size_t tail = (head_ + length_) % capacity_;
    for (std::size_t done = 0; done < items.size();) {
      const std::size_t part = std::min(items.size() - done, capacity_ - tail);
      std::memcpy(items_ + tail, items.data() + done, part * sizeof(T));
      done += part;
      tail = (tail + part) % capacity_;
    }
    length_ += items.size();
    return {};
  }
  [[nodiscard]] Result<void> push(const T& item) noexcept { return append({&item, 1}); }

  // Drops the first `count` items; the memory stays for later items.
  void dropFront(std::size_t count) noexcept {
    count = std::min(count, length_);
    if (count == 0) return;
    head_ = (head_ + count) % capacity_;
    length_ -= count;
  }
  void clear() noexcept { head_ = length_ = 0; }

  void release() noexcept {
    if (items_ != nullptr) allocator_->free(items_, capacity_ * sizeof(T), alignof(T));
    items_ = nullptr;
    head_ = length_ = capacity_ = 0;
  }

 private:
  // Moves the items, in order, to the start of a larger block.
  [[nodiscard]] Result<void> grow(std::size_t needed) noexcept {
    const std::size_t capacity = std::max({needed, capacity_ * 2, std::size_t(64)});
    T* const moved = static_cast<T*>(allocator_->allocate(capacity * sizeof(T), alignof(T)));
    if (moved == nullptr) return fail(Error::OutOfMemory);
    const auto [first, second] = spansFrom(0);
    std::ranges::copy(first, moved);
    std::ranges::copy(second, moved + first.size());
    if (items_ != nullptr) allocator_->free(items_, capacity_ * sizeof(T), alignof(T));
    items_ = moved;
    capacity_ = capacity;
    head_ = 0;
    return {};
  }

  Allocator* allocator_;
  T* items_ = nullptr;
  std::size_t head_ = 0;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace nimbrel::surface::search
