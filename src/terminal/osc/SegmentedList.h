#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "base/Allocator.h"

namespace nimbrel::terminal::osc {

// A list whose first `Inline` items live in the list itself and whose further
// items go to segments from an Allocator, the first holding 2 * Inline items
// and each next one twice as many. Items never move once added. Its owner
// releases it once with the allocator that filled it; like GrowableArray it
// moves but never copies, so no two lists hold one segment.
template <class T, std::size_t Inline>
class SegmentedList {
  static_assert(std::is_trivially_copyable_v<T> && Inline > 0);

 public:
  SegmentedList() = default;
  SegmentedList(const SegmentedList&) = delete;
  SegmentedList& operator=(const SegmentedList&) = delete;
  // The list moved from is left empty.
  SegmentedList(SegmentedList&& other) noexcept { take(other); }
  // The list moved onto must hold no segments: release it first.
  SegmentedList& operator=(SegmentedList&& other) noexcept {
    take(other);
    return *this;
  }

  // Reads the list; ranges and algorithms take it as a forward range.
  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(const SegmentedList& list, std::size_t index) : list_(&list), index_(index) {}
    const T& operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const SegmentedList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, len_}; }

  const T& operator[](std::size_t index) const {
    if (index < Inline) return prealloc_segment_[index];
    const Place place = placeOf(index);
    return dynamic_segments_[place.segment][place.offset];
  }

  [[nodiscard]] Result<void> append(Allocator& alloc, const T& item) {
    if (len_ < Inline) {
      prealloc_segment_[len_++] = item;
      return {};
    }
    const Place place = placeOf(len_);
    if (place.segment == segment_count_) TRY(addSegment(alloc));
    dynamic_segments_[place.segment][place.offset] = item;
    ++len_;
    return {};
  }

  // Equal when the items are, wherever they are stored.
  friend bool operator==(const SegmentedList& a, const SegmentedList& b) { return std::ranges::equal(a, b); }

  // Frees every segment, then the table of segments; the list is empty afterwards.
  void release(Allocator& alloc) {
    for (std::uint32_t segment = 0; segment < segment_count_; ++segment) {
      alloc.free(dynamic_segments_[segment], segmentSize(segment) * sizeof(T), alignof(T));
    }
    if (segment_count_ != 0) alloc.free(dynamic_segments_, segment_count_ * sizeof(T*), alignof(T*));
    *this = SegmentedList();
  }

 private:
  struct Place {
    std::size_t segment;
    std::size_t offset;
  };

  void take(SegmentedList& other) noexcept {
    std::copy_n(other.prealloc_segment_, Inline, prealloc_segment_);
    dynamic_segments_ = std::exchange(other.dynamic_segments_, nullptr);
    segment_count_ = std::exchange(other.segment_count_, 0);
    len_ = std::exchange(other.len_, 0);
  }

  static std::size_t segmentSize(std::size_t segment) { return 2 * Inline << segment; }

  // Segment s starts after 2 * Inline * (2^s - 1) dynamic items.
  static Place placeOf(std::size_t index) {
    const std::size_t dynamic_index = index - Inline;
    const std::size_t segment = std::bit_width(dynamic_index / (2 * Inline) + 1) - 1;
    return {segment, dynamic_index - 2 * Inline * ((std::size_t{1} << segment) - 1)};
  }

  Result<void> addSegment(Allocator& alloc) {
    auto* const segment =
        static_cast<T*>(alloc.allocate(segmentSize(segment_count_) * sizeof(T), alignof(T)));
    if (segment == nullptr) return fail(Error::OutOfMemory);
    auto* const table = static_cast<T**>(alloc.allocate((segment_count_ + 1) * sizeof(T*), alignof(T*)));
    if (table == nullptr) {
      alloc.free(segment, segmentSize(segment_count_) * sizeof(T), alignof(T));
      return fail(Error::OutOfMemory);
    }
    for (std::uint32_t i = 0; i < segment_count_; ++i) table[i] = dynamic_segments_[i];
    table[segment_count_] = segment;
    if (segment_count_ != 0) alloc.free(dynamic_segments_, segment_count_ * sizeof(T*), alignof(T*));
    dynamic_segments_ = table;
    ++segment_count_;
    return {};
  }

  T prealloc_segment_[Inline]{};
  T** dynamic_segments_ = nullptr;
  std::uint32_t segment_count_ = 0;
  std::size_t len_ = 0;
};

}  // namespace nimbrel::terminal::osc
