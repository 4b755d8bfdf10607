#pragma once

// A growable list of plain values that owns its memory in a caller's
// allocator: the formatters' maps of output bytes to cells. Growth that fails
// leaves the list as it was.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"

namespace nimbrel::terminal::formatter {

template <class T>
class MapList {
 public:
  explicit MapList(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~MapList() { release(); }
  MapList(const MapList&) = delete;
  MapList& operator=(const MapList&) = delete;

  // Appends `count` copies of `value`. OutOfMemory when the list cannot grow.
  [[nodiscard]] Result<void> append(const T& value, std::size_t count = 1) noexcept {
    return items_.append(*allocator_, value, count);
  }

  std::span<const T> items() const noexcept { return items_.items(); }
  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const T& back() const noexcept { return items_.back(); }
  void clear() noexcept { items_.clear(); }

  // Gives the memory back; the list is then empty.
  void release() noexcept { items_.release(*allocator_); }

 private:
  Allocator* allocator_;
  GrowableArray<T> items_;
};

}  // namespace nimbrel::terminal::formatter
