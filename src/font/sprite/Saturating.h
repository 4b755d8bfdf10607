#pragma once

// Unsigned layout arithmetic that stops at the ends of the range instead of
// wrapping: metrics may be adjusted to anything up to 2^31 pixels and beyond
// the cell, and a wrapped difference would place a shape far off the canvas
// or make it enormous.

#include <cstdint>
#include <limits>

namespace nimbrel::font::sprite {

constexpr std::uint32_t addSat(std::uint32_t a, std::uint32_t b) noexcept {
  const std::uint32_t sum = a + b;
  return sum < a ? std::numeric_limits<std::uint32_t>::max() : sum;
}

constexpr std::uint32_t subSat(std::uint32_t a, std::uint32_t b) noexcept { return a > b ? a - b : 0; }

}  // namespace nimbrel::font::sprite
