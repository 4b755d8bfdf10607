#pragma once

// A dithered paint: a solid colour or a gradient with a small per-pixel
// offset added before compositing, so that smooth ramps do not band when they
// are stored at limited depth. Shading gives straight working-space colour
// clamped to 0..1.

#include <cstddef>
#include <cstdint>

#include "font/sprite/raster/Batch.h"
#include "font/sprite/raster/Color.h"
#include "font/sprite/raster/Gradient.h"
#include "font/sprite/raster/Pixel.h"

namespace nimbrel::raster {

enum class DitherMode : std::uint8_t {
  none,
  ordered,  // an 8 × 8 Bayer matrix
  noise,    // a 64 × 64 blue-noise threshold table
};

struct Dither {
  enum class SourceKind : std::uint8_t { pixel, color, gradient };
  union Source {
    Pixel pixel;  // premultiplied
    ColorSpec color;
    const Gradient* gradient;  // borrowed
  };

  Source source;
  SourceKind kind;
  DitherMode mode;
  // The channel depth in bits, 1..15, whose steps the offset is scaled to.
  std::uint8_t depth;

  static Dither ofPixel(Pixel pixel, DitherMode mode, std::uint8_t depth) noexcept {
    return {{.pixel = pixel}, SourceKind::pixel, mode, depth};
  }
  static Dither ofColor(const ColorSpec& color, DitherMode mode, std::uint8_t depth) noexcept {
    return {{.color = color}, SourceKind::color, mode, depth};
  }
  static Dither ofGradient(const Gradient& gradient, DitherMode mode, std::uint8_t depth) noexcept {
    return {{.gradient = &gradient}, SourceKind::gradient, mode, depth};
  }

  // The 16 pixels from (x, y).
  void shadeBatch(FloatBatch& out, std::int32_t x, std::int32_t y) const noexcept;
  // The `count` pixels from (x, y), 1 ≤ count ≤ 15. Every lane is written; a
  // gradient is sampled for the first `count` only, the others holding
  // transparent black plus the offset.
  void shadeRun(FloatBatch& out, std::int32_t x, std::int32_t y, std::size_t count) const noexcept;
};

// The thresholds at pixel (x, y): 0..63 of the ordered matrix, 0..4095 of
// the noise table.
unsigned orderedDitherValue(std::int32_t x, std::int32_t y) noexcept;
unsigned noiseDitherEntry(std::int32_t x, std::int32_t y) noexcept;

}  // namespace nimbrel::raster
