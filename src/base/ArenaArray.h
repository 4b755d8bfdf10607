#pragma once

// An array of trivially copyable items in a configuration record's arena: the
// lists among the record's values. It is a handle, copied with the value
// that holds it, so copies share their items: change one copy only, and read
// the others. Nothing frees it; the arena releases everything at once.

#include <algorithm>

#include "base/Arena.h"
#include "base/ArrayStorage.h"

namespace nimbrel {

template <class T>
class ArenaArray : private detail::ArrayStorage<T> {
  using Storage = detail::ArrayStorage<T>;

 public:
  using Storage::max_items;

  using Storage::back;
  using Storage::begin;
  using Storage::capacity;
  using Storage::clear;
  using Storage::empty;
  using Storage::end;
  using Storage::items;
  using Storage::removeAt;
  using Storage::size;
  using Storage::truncate;
  using Storage::operator[];

  // As GrowableArray's, in the arena.
  [[nodiscard]] Result<void> reserve(config::Arena& arena, std::size_t count,
                                     std::size_t max_capacity = max_items) noexcept {
    return Storage::reserve(arena, count, max_capacity);
  }
  [[nodiscard]] Result<void> append(config::Arena& arena, const T& item) noexcept {
    return Storage::append(arena, item);
  }
  [[nodiscard]] Result<void> append(config::Arena& arena, const T& item, std::size_t count) noexcept {
    return Storage::append(arena, item, count);
  }

  // Equal when the items are, in the same order, wherever they are stored.
  friend bool operator==(const ArenaArray& a, const ArenaArray& b) noexcept {
    return std::ranges::equal(a.items(), b.items());
  }
};

}  // namespace nimbrel
