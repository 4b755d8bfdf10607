/*
 * Turns caller-supplied colour values into tagged colours and converts those, sixteen at a time,
 * into the planes of a batch. Color::fromSpec clamps on the way in, so the conversions can rely on
 * channels within range. Color::toWorking is the common route: the gamma and HSL batches pass
 * through working-space RGB unless a colour is already in the target space. Alpha skips all of
 * these conversions and stays straight.
 */
#include "font/sprite/raster/Color.h"

#include <cmath>
#include <cstddef>

namespace nimbrel::raster {

namespace {

constexpr float inverse_gamma_exponent = 0.45454544f;

// fmin and fmax ignore a NaN operand, so a NaN becomes 1.
float clampUnit(float value) noexcept { return std::fmax(std::fmin(value, 1.0f), 0.0f); }

// A hue outside 0..360 wraps into it; 360 itself stays. A NaN hue, which
// has no direction, becomes 0 rather than spreading into every channel.
float normaliseHue(float hue) noexcept {
  // Infinity is caught here too, since fmod of an infinite value gives NaN.
  if (std::isnan(hue) || std::isinf(hue)) return 0;
  if (hue >= 0 && hue <= 360) return hue;
  const float wrapped = std::fmod(hue, 360.0f);
  // fmod keeps the sign of its operand: -30 stays -30 and becomes 330. The second fmod turns -360,
  // which reaches 360 after the addition, into 0.
  return hue < 0 ? std::fmod(wrapped + 360.0f, 360.0f) : wrapped;
}

template <class Convert>
void batchConvert(FloatBatch& out, const std::array<Color, batch_size>& colors, Convert convert) noexcept {
  for (std::size_t i = 0; i < batch_size; ++i) {
    const std::array<float, 3> channels = convert(colors[i]);
    for (std::size_t c = 0; c < colour_planes; ++c) out.planes[c][i] = channels[c];
    out.planes[alpha_plane][i] = colors[i].alpha;
  }
}

std::array<float, 3> workingChannels(const Color& color) noexcept {
  const WorkingColor working = color.toWorking();
  return {working[0], working[1], working[2]};
}

}  // namespace

Color Color::fromSpec(const ColorSpec& spec) noexcept {
  using enum ColorSpec::Kind;
  const std::array<float, 4>& v = spec.values;
  // The other kinds ignore values[3], whose default of 0 would make the colour transparent.
  const bool has_alpha = spec.kind == rgba || spec.kind == gamma_rgba || spec.kind == hsla;
  const float alpha = has_alpha ? clampUnit(v[3]) : 1.0f;
  switch (spec.kind) {
    case rgb:
    case rgba:
      return {clampUnit(v[0]), clampUnit(v[1]), clampUnit(v[2]), alpha, ColorSpace::linear};
    case gamma_rgb:
    case gamma_rgba:
      return {clampUnit(v[0]), clampUnit(v[1]), clampUnit(v[2]), alpha, ColorSpace::gamma};
    case hsl:
    case hsla:
      return {normaliseHue(v[0]), clampUnit(v[1]), clampUnit(v[2]), alpha, ColorSpace::hsl};
  }
  return {};
}

WorkingColor Color::toWorking() const noexcept {
  switch (space) {
    case ColorSpace::linear:
      return {c0, c1, c2, alpha};
    case ColorSpace::gamma:
      return {colorPower(c0, gamma_exponent), colorPower(c1, gamma_exponent), colorPower(c2, gamma_exponent), alpha};
    case ColorSpace::hsl: {
      const std::array<float, 3> rgb = hslToRgb(c0, c1, c2);
      return {rgb[0], rgb[1], rgb[2], alpha};
    }
  }
  return {};
}

void Color::batchToWorking(FloatBatch& out, const std::array<Color, batch_size>& colors) noexcept {
  batchConvert(out, colors, workingChannels);
}

void Color::batchToGamma(FloatBatch& out, const std::array<Color, batch_size>& colors) noexcept {
  batchConvert(out, colors, [](const Color& color) -> std::array<float, 3> {
    // Already encoded channels are copied, sparing them the rounding of a decode and re-encode.
    if (color.space == ColorSpace::gamma) return {color.c0, color.c1, color.c2};
    const std::array<float, 3> rgb = workingChannels(color);
    return {colorPower(rgb[0], inverse_gamma_exponent), colorPower(rgb[1], inverse_gamma_exponent),
            colorPower(rgb[2], inverse_gamma_exponent)};
  });
}

void Color::batchToHsl(FloatBatch& out, const std::array<Color, batch_size>& colors) noexcept {
  batchConvert(out, colors, [](const Color& color) -> std::array<float, 3> {
    // Going through RGB would lose the hue of a grey: with saturation 0, a hue of 200 would come
    // back as 0.
    if (color.space == ColorSpace::hsl) return {color.c0, color.c1, color.c2};
    const std::array<float, 3> rgb = workingChannels(color);
    return rgbToHsl(rgb[0], rgb[1], rgb[2]);
  });
}

std::array<float, 3> hslToRgb(float hue, float saturation, float lightness) noexcept {
  float h = std::fmod(hue, 360.0f);
  if (h < 0) h += 360;
  // Twelve steps of 30 degrees make up the circle, matching the fmod by 12 below.
  h /= 30;
  const float a = saturation * std::fmin(lightness, 1 - lightness);
  // Each channel is the same clamped wave at its own offset. For hue 120, saturation 1, lightness
  // 0.5, h is 4 and a is 0.5; k is 4, 0 and 8, giving red 0, green 1, blue 0.
  const auto channel = [&](float n) {
    const float k = std::fmod(n + h, 12.0f);
    return lightness - a * std::fmax(std::fmin(std::fmin(k - 3, 1.0f), 9 - k), -1.0f);
  };
  return {channel(0), channel(8), channel(4)};
}

std::array<float, 3> rgbToHsl(float red, float green, float blue) noexcept {
  const float most = std::fmax(std::fmax(red, green), blue);
  const float least = std::fmin(std::fmin(red, green), blue);
  const float lightness = (least + most) / 2;
  // Black and white would divide by zero, so their saturation is set to 0.
  float saturation = lightness == 0 || lightness == 1 ? 0 : (most - lightness) / std::fmin(lightness, 1 - lightness);
  const float spread = most - least;
  float hue = 0;
  if (spread != 0) {
    if (most == red) {
      // With red largest the quotient lies in -1..1; for (1, 0, 0.5) it is -0.5, which wraps to
      // 5.5 and gives hue 330.
      float sextant = std::fmod((green - blue) / spread, 6.0f);
      if (sextant < 0) sextant += 6;
      hue = 60 * sextant;
    } else if (most == green) {
      hue = 60 * ((blue - red) / spread + 2);
    } else {
      hue = 60 * ((red - green) / spread + 4);
    }
  }
  // Lightness outside 0..1 makes the divisor negative. For (1.5, 1, 1) saturation comes out as -1
  // at hue 0; the opposite hue, 180, with saturation 1 describes the same colour.
  if (saturation < 0) {
    hue += 180;
    if (hue >= 360) hue -= 360;
    saturation = -saturation;
  }
  return {hue, saturation, lightness};
}

float colorPower(float base, float exponent) noexcept {
  if (exponent == 1) return base;
  if (exponent == 0.5f) return std::sqrt(base);
  return std::pow(base, exponent);
}

}  // namespace nimbrel::raster
