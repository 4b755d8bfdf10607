#pragma once

// A list whose items never move once added, so pointers to them stay good
// while it grows: items live in segments of 8, 16, 32, ... items, and
// growing adds a segment without touching the others. Holds at most
// MaxItems; the segments come from the allocator given at construction.

#include <array>
#include <bit>
#include <cstddef>
#include <new>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::font {

namespace detail {

inline constexpr std::size_t first_segment = 8;

// Segment s holds first_segment * 2^s items, from first_segment * (2^s - 1) on.
constexpr std::size_t segmentOf(std::size_t index) { return std::bit_width(index / first_segment + 1) - 1; }
constexpr std::size_t segmentStart(std::size_t segment) { return first_segment * ((std::size_t(1) << segment) - 1); }
constexpr std::size_t segmentSize(std::size_t segment) { return first_segment << segment; }

}  // namespace detail

template <class T, std::size_t MaxItems>
class SegmentedList {
  static constexpr std::size_t segment_count = detail::segmentOf(MaxItems - 1) + 1;

 public:
  static constexpr std::size_t max_items = MaxItems;

  explicit SegmentedList(Allocator& allocator) noexcept : allocator_(&allocator) {}
  SegmentedList(SegmentedList&& other) noexcept
      : allocator_(other.allocator_), segments_(std::exchange(other.segments_, {})),
        size_(std::exchange(other.size_, 0)) {}
  SegmentedList& operator=(SegmentedList&&) = delete;
  ~SegmentedList() {
    for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
    for (std::size_t s = 0; s < segments_.size() && segments_[s] != nullptr; ++s) {
      allocator_->free(segments_[s], detail::segmentSize(s) * sizeof(T), alignof(T));
    }
  }

  std::size_t size() const noexcept { return size_; }
  bool full() const noexcept { return size_ == max_items; }
  T& operator[](std::size_t index) noexcept {
    return segments_[detail::segmentOf(index)][index - detail::segmentStart(detail::segmentOf(index))];
  }
  const T& operator[](std::size_t index) const noexcept {
    return segments_[detail::segmentOf(index)][index - detail::segmentStart(detail::segmentOf(index))];
  }

  // Moves the item in as the last. OutOfMemory when a segment cannot be
  // had or the list is full; the list is as it was then, the item untouched.
  [[nodiscard]] Result<T*> append(T&& item) noexcept {
    if (full()) return fail(Error::OutOfMemory);
    const std::size_t segment = detail::segmentOf(size_);
    if (segments_[segment] == nullptr) {
      void* block = allocator_->allocate(detail::segmentSize(segment) * sizeof(T), alignof(T));
      if (block == nullptr) return fail(Error::OutOfMemory);
      segments_[segment] = static_cast<T*>(block);
    }
    T* const slot = segments_[segment] + (size_ - detail::segmentStart(segment));
    new (slot) T(std::move(item));
    ++size_;
    return slot;
  }

 private:
  Allocator* allocator_;
  std::array<T*, segment_count> segments_{};
  std::size_t size_ = 0;
};

}  // namespace nimbrel::font
