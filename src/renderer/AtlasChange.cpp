/*
 * Compares two skylines and returns the bounding rectangle of the columns whose height differs.
 */
#include "renderer/AtlasChange.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nimbrel::renderer {

using font::Atlas;

std::optional<Atlas::Region> areaBetween(std::span<const Atlas::Node> before,
                                         std::span<const Atlas::Node> after) noexcept {
  // The bounds start inverted, so left stays above right when no stretch differs.
  std::uint32_t left = UINT32_MAX;
  std::uint32_t right = 0;
  std::uint32_t top = UINT32_MAX;
  std::uint32_t bottom = 0;
  // Both outlines walked together, one stretch of columns at a time: a
  // stretch ends where a segment of either ends.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() && j < after.size()) {
    const Atlas::Node& was = before[i];
    const Atlas::Node& now = after[j];
    const std::uint32_t from = std::max(was.x, now.x);
    const std::uint32_t to = std::min(was.x + was.width, now.x + now.width);
    // From {1,1,14} to {1,5,3}, {4,1,11}, only columns 1 to 4 differ, at heights 1 and 5, which
    // gives {1,1,3,4}.
    if (from < to && was.y != now.y) {
      left = std::min(left, from);
      right = std::max(right, to);
      top = std::min({top, was.y, now.y});
      bottom = std::max({bottom, was.y, now.y});
    }
    // When both segments end at the same column, both tests hold and both outlines advance.
    if (was.x + was.width <= now.x + now.width) ++i;
    if (now.x + now.width <= was.x + was.width) ++j;
  }
  if (left >= right) return std::nullopt;
  return Atlas::Region{left, top, right - left, bottom - top};
}

}  // namespace nimbrel::renderer
