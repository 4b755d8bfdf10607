#pragma once

// A surface's size in pixels, and the balancing of its padding.

#include <cstdint>

#include "base/GridSize.h"
#include "config/Enumerations.h"

namespace nimbrel::termio {

// Screen and cell size and the four paddings, as the renderer sizes its grid.
using SurfaceSize = RendererSize;

// Padding the configuration asks for, in pixels.
struct Padding {
  std::uint32_t top = 0;
  std::uint32_t bottom = 0;
  std::uint32_t right = 0;
  std::uint32_t left = 0;

  friend constexpr bool operator==(const Padding&, const Padding&) = default;
};

// Replaces the size's padding: the explicit padding decides how many columns
// and rows fit (at least one each), and each axis's leftover pixels are split
// between its two sides, half each, rounded down. With `true` the top side
// is also held to half of the explicit left and right padding plus one
// cell width, the rest going to the bottom, so a tall leftover gathers under
// the text.
void balancePadding(SurfaceSize& size, const Padding& explicit_padding, config::WindowPaddingBalance mode) noexcept;

}  // namespace nimbrel::termio
