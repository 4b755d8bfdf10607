#pragma once

// The size a crash report gives for the surface a thread works for.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/GridSize.h"

namespace nimbrel::crash {

struct Dimension {
  std::string_view name;
  std::int32_t value;
};

// "screen-width", "screen-height", "grid-columns", "grid-rows", "cell-width"
// and "cell-height", in that order; the grid as the renderer sizes it. A pixel
// count too large for a signed 32-bit integer is -1.
std::array<Dimension, 6> dimensionsOf(const RendererSize& size) noexcept;

}  // namespace nimbrel::crash
