/*
 * Converts colours between 8-bit sRGB and L*a*b* by way of linear light and XYZ relative to the
 * white point. fromRgb undoes the sRGB curve, applies a matrix and then f; toRgb runs the inverse
 * steps in the opposite order, so the matrices, the curves and the f/inverseF pair must be changed
 * together.
 */
#include "terminal/color/Lab.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::terminal::color {

namespace {

// D65 white, relative to Y.
constexpr float white_x = 0.95047f;
constexpr float white_z = 1.08883f;

// Where the cube root gives way to a straight line near black.
constexpr float epsilon = 0.008856f;
constexpr float slope = 7.787f;
// Makes black come out as l = 0: f(0) is 16 / 116, and 116 times that less 16 is 0.
constexpr float offset = 0.13793103f;  // 16 / 116

float linearFromSrgb(std::uint8_t channel) {
  const float v = float(channel) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t srgbFromLinear(float v) {
  // A negative v takes the linear branch, so pow never gets a negative base, and the clamp then
  // makes it 0.
  const float companded = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  // A NaN (from a NaN component) would make the byte conversion undefined.
  const float clamped = std::isnan(companded) ? 0.0f : std::clamp(companded, 0.0f, 1.0f);
  // Rounds to the nearest byte; plain truncation would turn a channel that comes back as 199.99
  // into 199.
  return std::uint8_t(std::floor(clamped * 255.0f + 0.5f));
}

float f(float t) { return t > epsilon ? std::cbrt(t) : slope * t + offset; }

float inverseF(float t) {
  const float cube = t * t * t;
  // Tests the cube because f chose its branch by the value before the root; the same threshold
  // then separates the same colours both ways.
  return cube > epsilon ? cube : (t - offset) / slope;
}

}  // namespace

Lab Lab::fromRgb(RGB color) noexcept {
  const float r = linearFromSrgb(color.r);
  const float g = linearFromSrgb(color.g);
  const float b = linearFromSrgb(color.b);
  const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / white_x;
  // No division here: the white's Y is 1, which is what the three weights add up to.
  const float y = 0.2126729f * r + 0.7151522f * g + 0.072175f * b;
  const float z = (0.0193339f * r + 0.119192f * g + 0.9503041f * b) / white_z;
  return {.l = 116.0f * f(y) - 16.0f, .a = 500.0f * (f(x) - f(y)), .b = 200.0f * (f(y) - f(z))};
}

RGB Lab::toRgb() const noexcept {
  // Comes first because a and b hold only differences from f(y).
  const float fy = (l + 16.0f) / 116.0f;
  const float x = inverseF(a / 500.0f + fy) * white_x;
  const float y = inverseF(fy);
  const float z = inverseF(fy - b / 200.0f) * white_z;
  return {
      .r = srgbFromLinear(3.2404542f * x - 1.5371385f * y - 0.4985314f * z),
      .g = srgbFromLinear(-0.969266f * x + 1.8760108f * y + 0.041556f * z),
      .b = srgbFromLinear(0.0556434f * x - 0.2040259f * y + 1.0572252f * z),
  };
}

}  // namespace nimbrel::terminal::color
