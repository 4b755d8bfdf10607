#pragma once

// An array of trivially copyable items whose storage comes from an Allocator
// passed to every call that may allocate. Its owner releases it once with
// the allocator that filled it. It moves but never copies, so no two arrays
// hold one block: a copy would be freed twice. Values on a configuration
// arena, whose copies may share their items, are ArenaArrays instead.

#include <algorithm>
#include <utility>

#include "base/ArrayStorage.h"

namespace nimbrel {

template <class T>
class GrowableArray : private detail::ArrayStorage<T> {
  using Storage = detail::ArrayStorage<T>;

 public:
  using Storage::max_items;

  GrowableArray() = default;
  GrowableArray(const GrowableArray&) = delete;
  GrowableArray& operator=(const GrowableArray&) = delete;
  // The array moved from is left empty.
  GrowableArray(GrowableArray&& other) noexcept : Storage(std::exchange<Storage>(other, {})) {}
  // The array moved onto must hold no storage: release it first.
  GrowableArray& operator=(GrowableArray&& other) noexcept {
    Storage::operator=(std::exchange<Storage>(other, {}));
    return *this;
  }

  using Storage::append;
  using Storage::back;
  using Storage::begin;
  using Storage::capacity;
  using Storage::clear;
  using Storage::empty;
  using Storage::end;
  using Storage::items;
  using Storage::release;
  using Storage::removeAt;
  using Storage::reserve;
  using Storage::size;
  using Storage::truncate;
  using Storage::operator[];

  // Equal when the items are, in the same order, wherever they are stored.
  friend bool operator==(const GrowableArray& a, const GrowableArray& b) noexcept {
    return std::ranges::equal(a.items(), b.items());
  }
};

}  // namespace nimbrel
