#pragma once

// The paint driver: every pixel the rasteriser changes goes through it. A run
// of surface pixels is cut into 16-pixel batches; for each, every step's two
// operands are evaluated into stack batches and composited, on the integer
// path or (precise) the float one, and the last result is stored. Nothing is
// allocated.

#include <cstddef>
#include <cstdint>
#include <span>

#include "font/sprite/raster/Dither.h"
#include "font/sprite/raster/Gradient.h"
#include "font/sprite/raster/Operator.h"
#include "font/sprite/raster/Pattern.h"
#include "font/sprite/raster/Pixel.h"
#include "font/sprite/raster/PixelSpan.h"
#include "font/sprite/raster/Surface.h"

namespace nimbrel::raster::paint {

// One input of a compositing step.
struct Operand {
  enum class Kind : std::uint8_t {
    // As a step's backdrop, the pixels being painted; as its source, the
    // previous step's result.
    implicit,
    dither,
    gradient,
    pixel,
    // Pixels of some surface (read only), at least as long as the run.
    span,
  };
  // Shaded paints know where the run's first pixel lies on the surface.
  struct PlacedDither {
    Dither dither;
    std::int32_t x;
    std::int32_t y;
  };
  struct PlacedGradient {
    const Gradient* gradient;  // borrowed
    std::int32_t x;
    std::int32_t y;
  };
  union Payload {
    bool none;
    PlacedDither dither;
    PlacedGradient gradient;
    Pixel pixel;  // premultiplied
    PixelSpan span;
  };

  Payload payload;
  Kind kind;

  static Operand implicit() noexcept { return {{.none = true}, Kind::implicit}; }
  static Operand ofDither(const Dither& dither, std::int32_t x, std::int32_t y) noexcept {
    return {{.dither = {dither, x, y}}, Kind::dither};
  }
  static Operand ofGradient(const Gradient& gradient, std::int32_t x, std::int32_t y) noexcept {
    return {{.gradient = {&gradient, x, y}}, Kind::gradient};
  }
  static Operand ofPixel(Pixel pixel) noexcept { return {{.pixel = pixel}, Kind::pixel}; }
  static Operand ofSpan(const PixelSpan& span) noexcept { return {{.span = span}, Kind::span}; }
};

struct Step {
  Operand dst;  // the backdrop
  Operand src;  // what is drawn
  Operator op;
};

// Paints `dst` with the steps in order; the first step's source must not be
// implicit. The precise path keeps every intermediate result in floats and
// rounds only at the store.
void run(const PixelSpan& dst, std::span<const Step> steps, bool precise) noexcept;

// Paints the `len` pixels of row y from x with the pattern under the
// operator. The run must end inside the row; one whose first pixel lies
// outside the surface paints nothing.
void span(Operator op, Surface& surface, const Pattern& pattern, std::int32_t x, std::int32_t y, std::size_t len,
          bool precise) noexcept;
// The same with the pattern scaled by coverage / 255 first. Under `src` a
// partial coverage replaces the backdrop by the scaled pattern.
void spanCoverage(Operator op, Surface& surface, const Pattern& pattern, std::int32_t x, std::int32_t y,
                  std::size_t len, bool precise, std::uint8_t coverage) noexcept;

}  // namespace nimbrel::raster::paint
