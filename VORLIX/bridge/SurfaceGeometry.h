#pragma once

// Sizes of a surface as its view and the core report them.

#include <cstdint>

#include "base/Geometry.h"

namespace vorlix {

// The grid and the pixels it is counted from, as the core last reported them.
struct SurfaceSize {
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
  std::uint32_t widthPx = 0;
  std::uint32_t heightPx = 0;
  std::uint32_t cellWidthPx = 0;
  std::uint32_t cellHeightPx = 0;

  friend bool operator==(const SurfaceSize&, const SurfaceSize&) = default;
};

}  // namespace vorlix
