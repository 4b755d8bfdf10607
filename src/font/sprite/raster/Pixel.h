#pragma once

// One premultiplied colour in the layout of a pixel format. The canonical
// layout, where formats meet, is the abgr word.

#include <cstdint>

#include "font/sprite/raster/PixelFormat.h"

namespace nimbrel::raster {

struct Pixel {
  // In the format's layout; an alpha format keeps its alpha in the low 8, 4,
  // 2 or 1 bits and ignores the others.
  std::uint32_t value;
  PixelFormat format;

  // The abgr word: red and blue in place, alpha 255 for the formats without
  // one, an alpha-only pixel as black with its alpha widened to 8 bits.
  std::uint32_t toAbgr() const noexcept;
  // The value in `target`'s layout. Formats without alpha drop it (the
  // premultiplied colour is the colour over black); alpha formats keep the
  // top bits of the alpha.
  std::uint32_t convert(PixelFormat target) const noexcept;

  friend constexpr bool operator==(Pixel, Pixel) = default;
};

}  // namespace nimbrel::raster
