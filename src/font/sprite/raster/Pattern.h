#pragma once

// What a drawing call paints with: a colour, a gradient, or a dithered colour
// or gradient.

#include <cstdint>

#include "font/sprite/raster/Dither.h"
#include "font/sprite/raster/Gradient.h"
#include "font/sprite/raster/Pixel.h"

namespace nimbrel::raster {

struct Pattern {
  enum class Kind : std::uint8_t { pixel, gradient, dither };
  union Payload {
    Pixel pixel;               // premultiplied
    const Gradient* gradient;  // borrowed
    Dither dither;
  };

  Payload payload;
  Kind kind;

  static Pattern ofPixel(Pixel pixel) noexcept { return {{.pixel = pixel}, Kind::pixel}; }
  static Pattern ofGradient(const Gradient& gradient) noexcept { return {{.gradient = &gradient}, Kind::gradient}; }
  static Pattern ofDither(const Dither& dither) noexcept { return {{.dither = dither}, Kind::dither}; }
};

}  // namespace nimbrel::raster
