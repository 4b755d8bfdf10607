#pragma once

// The compositors: a source batch combined with its backdrop under one
// operator, lane by lane. The float compositor implements every operator; the
// integer one, built for speed, all but the float-only seven, for which it
// gives transparent black. `out` may be `dst` or `src`.

#include <array>
#include <cstdint>

#include "font/sprite/raster/Batch.h"
#include "font/sprite/raster/Operator.h"

namespace nimbrel::raster {

// One pixel: red, green, blue, alpha, each 0..255, premultiplied.
using IntPixel = std::array<std::uint16_t, 4>;

void compositeFloat(FloatBatch& out, const FloatBatch& dst, const FloatBatch& src, Operator op) noexcept;
void compositeInt(IntBatch& out, const IntBatch& dst, const IntBatch& src, Operator op) noexcept;
// compositeInt on a single pixel.
void compositePixelInt(IntPixel& out, const IntPixel& dst, const IntPixel& src, Operator op) noexcept;

// The integer compositor's division by 255: exact and truncating for every x
// up to 255 · 510, the largest product it forms.
constexpr std::uint32_t div255(std::uint32_t x) noexcept {
  const std::uint32_t t = x + 1;
  return (t + (t >> 8) + (t >> 16)) >> 8;
}

}  // namespace nimbrel::raster
