#pragma once

// The key tables active on a surface, newest last: a key is looked up in them
// from the top before the root bindings.

#include <array>
#include <cstddef>
#include <span>

#include "input/Set.h"

namespace nimbrel::surface {

class KeyTableStack {
 public:
  struct Entry {
    const input::Binding::Set* table;
    bool once;  // popped after one of its bindings is used
  };

  static constexpr std::size_t capacity = 8;

  // False when the stack is full.
  [[nodiscard]] bool push(Entry entry) noexcept {
    if (size_ == capacity) return false;
    entries_[size_++] = entry;
    return true;
  }
  // False when the stack is empty.
  bool pop() noexcept {
    if (size_ == 0) return false;
    --size_;
    return true;
  }
  void clear() noexcept { size_ = 0; }

  bool empty() const noexcept { return size_ == 0; }
  std::span<const Entry> entries() const noexcept { return {entries_.data(), size_}; }

 private:
  std::array<Entry, capacity> entries_{};
  std::size_t size_ = 0;
};

}  // namespace nimbrel::surface
