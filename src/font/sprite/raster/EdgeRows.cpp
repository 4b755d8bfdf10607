/*
 * Collects the distinct rows of a polygon's edge ends in ascending order. build reserves the space
 * and then passes both ends of each edge to insert, which keeps the order its own binary search
 * relies on.
 */
#include "font/sprite/raster/EdgeRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbrel::raster {

std::int32_t EdgeRows::rowOf(double y) noexcept {
  // The clamp has to come before the cast, as converting an out-of-range double to an integer is
  // undefined.
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::round(y), low, high));
}

Result<EdgeRows> EdgeRows::build(const Polygon& polygon, Allocator& alloc) noexcept {
  EdgeRows built;
  const auto edges = polygon.edges();
  if (edges.empty()) return built;
  TRY(built.rows_.reserve(alloc, 2 * edges.size()));
  for (const Edge& edge : edges) {
    const auto [low, high] = std::minmax(edge.y0, edge.y1);
    for (const double y : {low, high}) {
      if (auto inserted = built.insert(alloc, rowOf(y)); !inserted) {
        built.release(alloc);
        return std::unexpected(inserted.error());
      }
    }
  }
  return built;
}

Result<void> EdgeRows::insert(Allocator& alloc, std::int32_t row) noexcept {
  const auto at = std::ranges::lower_bound(rows_, row);
  if (at != rows_.end() && *at == row) return {};
  // Kept as an index because append may move the storage and invalidate the iterator.
  const std::size_t index = std::size_t(at - rows_.begin());
  TRY(rows_.append(alloc, row));
  // Adding 6 to {1, 4, 9} first gives {1, 4, 9, 6}; rotating from index 2 then gives {1, 4, 6, 9}.
  std::rotate(rows_.begin() + index, rows_.end() - 1, rows_.end());
  return {};
}

}  // namespace nimbrel::raster
