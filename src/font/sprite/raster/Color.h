#pragma once

// Colours as gradient stops and dithered paints carry them: straight (not
// premultiplied) floats tagged with the coordinate system they are written
// in, and their conversions into the systems gradients interpolate in. The
// working space is the compositor's: its channels times 255 are what a pixel
// holds.

#include <array>
#include <cstdint>

#include "font/sprite/raster/Batch.h"

namespace nimbrel::raster {

enum class ColorSpace : std::uint8_t {
  linear,  // red, green, blue in the working space
  gamma,   // red, green, blue encoded with exponent 1/2.2
  hsl,     // hue in degrees, saturation, lightness over working-space RGB
};

// What a caller hands in: up to four values, read by the kind.
struct ColorSpec {
  enum class Kind : std::uint8_t { rgb, rgba, gamma_rgb, gamma_rgba, hsl, hsla };

  std::array<float, 4> values{};
  Kind kind = Kind::rgb;
};

// Working-space red, green, blue and alpha.
using WorkingColor = std::array<float, 4>;

struct Color {
  // c1, c2 and alpha lie in 0..1; c0 too, except as a hue, which lies in
  // 0..360.
  float c0 = 0;
  float c1 = 0;
  float c2 = 0;
  float alpha = 0;
  ColorSpace space = ColorSpace::linear;

  // Clamps every value to 0..1 (a NaN becomes 1) and brings a hue into
  // 0..360.
  static Color fromSpec(const ColorSpec& spec) noexcept;

  WorkingColor toWorking() const noexcept;

  // Lane i of `out` receives colour i, its planes holding the channels in
  // the working space, in the gamma space, or as hue, saturation and
  // lightness; alpha is copied.
  static void batchToWorking(FloatBatch& out, const std::array<Color, batch_size>& colors) noexcept;
  static void batchToGamma(FloatBatch& out, const std::array<Color, batch_size>& colors) noexcept;
  static void batchToHsl(FloatBatch& out, const std::array<Color, batch_size>& colors) noexcept;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The exponent of the gamma space.
inline constexpr float gamma_exponent = 2.2f;

// Hue, saturation, lightness to working-space red, green, blue and back.
std::array<float, 3> hslToRgb(float hue, float saturation, float lightness) noexcept;
std::array<float, 3> rgbToHsl(float red, float green, float blue) noexcept;

// base^exponent in single precision, exact for exponents 1 and 0.5.
float colorPower(float base, float exponent) noexcept;

}  // namespace nimbrel::raster
