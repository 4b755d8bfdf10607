#pragma once

// The snapshot cells that belong to a highlighted link this frame, by
// column and viewport row; the cell rebuild underlines them.

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/StdAllocator.h"

namespace nimbrel::renderer {

class LinkCellSet {
 public:
  explicit LinkCellSet(Allocator& allocator) noexcept : cells_(0, std::hash<std::uint64_t>{}, std::equal_to<std::uint64_t>{},
                                                               StdAllocator<std::uint64_t>(allocator)) {}

  // OutOfMemory leaves the set as it was.
  [[nodiscard]] Result<void> insert(std::uint16_t x, std::uint32_t y) noexcept {
    return catchOutOfMemory([&] { cells_.insert(key(x, y)); });
  }
  bool contains(std::uint16_t x, std::uint32_t y) const noexcept { return cells_.contains(key(x, y)); }
  bool empty() const noexcept { return cells_.empty(); }
  void clear() noexcept { cells_.clear(); }

 private:
  static constexpr std::uint64_t key(std::uint16_t x, std::uint32_t y) noexcept { return std::uint64_t{y} << 16 | x; }

  std::unordered_set<std::uint64_t, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>, StdAllocator<std::uint64_t>> cells_;
};

}  // namespace nimbrel::renderer
