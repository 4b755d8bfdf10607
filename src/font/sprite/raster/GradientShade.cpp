// Interpolation of 16 stop pairs at once. Colour channels are interpolated
// premultiplied, so a transparent stop lends the mix no colour, only its
// transparency; the straight colour is recovered by dividing by the
// interpolated alpha.

#include <cmath>
#include <cstddef>

#include "font/sprite/raster/Composite.h"
#include "font/sprite/raster/Gradient.h"

namespace nimbrel::raster {

namespace {

// The interpolated lanes: alpha, and colour that is premultiplied for the
// linear space and straight working-space colour for the others.
struct Mixed {
  FloatBatch lanes;
  bool premultiplied;
};

float mix(float start, float end, float factor) noexcept { return start + factor * (end - start); }

float unpremultiply(float channel, float alpha) noexcept { return alpha == 0 ? 0.0f : channel / alpha; }

// Alpha and premultiplied channels from planes 0..2 of s and e into `out`.
void mixPremultiplied(FloatBatch& out, const FloatBatch& s, const FloatBatch& e, const FactorLanes& factors,
                      std::size_t first_plane) noexcept {
  for (std::size_t i = 0; i < batch_size; ++i) {
    const float sa = s.planes[alpha_plane][i];
    const float ea = e.planes[alpha_plane][i];
    out.planes[alpha_plane][i] = mix(sa, ea, factors[i]);
    for (std::size_t c = first_plane; c < colour_planes; ++c) {
      out.planes[c][i] = mix(s.planes[c][i] * sa, e.planes[c][i] * ea, factors[i]);
    }
  }
}

void unpremultiplyPlanes(FloatBatch& lanes, std::size_t first_plane) noexcept {
  for (std::size_t c = first_plane; c < colour_planes; ++c) {
    for (std::size_t i = 0; i < batch_size; ++i) {
      lanes.planes[c][i] = unpremultiply(lanes.planes[c][i], lanes.planes[alpha_plane][i]);
    }
  }
}

// Moves the hues apart by a turn where the method asks for the other way
// round the wheel.
void adjustHues(float& h0, float& h1, HueMethod method) noexcept {
  const float turn = h1 - h0;
  switch (method) {
    case HueMethod::shorter:
      if (turn > 180) {
        h0 += 360;
      } else if (turn < -180) {
        h1 += 360;
      }
      return;
    case HueMethod::longer:
      if (turn > 0 && turn < 180) {
        h0 += 360;
      } else if (turn > -180 && turn <= 0) {
        h1 += 360;
      }
      return;
    case HueMethod::increasing:
      if (h1 < h0) h1 += 360;
      return;
    case HueMethod::decreasing:
      if (h0 < h1) h0 += 360;
      return;
  }
}

Mixed mixLinear(const ColorLanes& starts, const ColorLanes& ends, const FactorLanes& factors) noexcept {
  FloatBatch s;
  FloatBatch e;
  Color::batchToWorking(s, starts);
  Color::batchToWorking(e, ends);
  Mixed result{{}, true};
  mixPremultiplied(result.lanes, s, e, factors, red_plane);
  return result;
}

Mixed mixGamma(const ColorLanes& starts, const ColorLanes& ends, const FactorLanes& factors) noexcept {
  FloatBatch s;
  FloatBatch e;
  Color::batchToGamma(s, starts);
  Color::batchToGamma(e, ends);
  Mixed result{{}, false};
  mixPremultiplied(result.lanes, s, e, factors, red_plane);
  unpremultiplyPlanes(result.lanes, red_plane);
  for (std::size_t c = 0; c < colour_planes; ++c) {
    for (float& channel : result.lanes.planes[c]) channel = colorPower(channel, gamma_exponent);
  }
  return result;
}

// Planes 0, 1, 2 hold hue, saturation and lightness until the end.
Mixed mixHsl(HueMethod method, const ColorLanes& starts, const ColorLanes& ends, const FactorLanes& factors) noexcept {
  FloatBatch s;
  FloatBatch e;
  Color::batchToHsl(s, starts);
  Color::batchToHsl(e, ends);
  Mixed result{{}, false};
  FloatBatch& lanes = result.lanes;
  mixPremultiplied(lanes, s, e, factors, green_plane);
  unpremultiplyPlanes(lanes, green_plane);
  for (std::size_t i = 0; i < batch_size; ++i) {
    float h0 = s.planes[0][i];
    float h1 = e.planes[0][i];
    adjustHues(h0, h1, method);
    float hue = std::fmod(mix(h0, h1, factors[i]), 360.0f);
    if (hue < 0) hue += 360;
    const std::array<float, 3> rgb = hslToRgb(hue, lanes.planes[1][i], lanes.planes[2][i]);
    for (std::size_t c = 0; c < colour_planes; ++c) lanes.planes[c][i] = rgb[c];
  }
  return result;
}

Mixed mixLanes(Interpolation interpolation, const ColorLanes& starts, const ColorLanes& ends,
               const FactorLanes& factors) noexcept {
  switch (interpolation.space) {
    case InterpolationSpace::linear:
      return mixLinear(starts, ends, factors);
    case InterpolationSpace::gamma:
      return mixGamma(starts, ends, factors);
    case InterpolationSpace::hsl:
      return mixHsl(interpolation.hue, starts, ends, factors);
  }
  return {};
}

// 0..1 to 0..255, halves away from zero. The clamp only guards against
// invalid colours; valid ones stay inside.
std::uint16_t shadeByte(float value) noexcept {
  return std::uint16_t(std::round(std::fmin(std::fmax(value * 255.0f, 0.0f), 255.0f)));
}

}  // namespace

void Gradient::shadeInt(IntBatch& out, Interpolation interpolation, const ColorLanes& starts, const ColorLanes& ends,
                        const FactorLanes& factors) noexcept {
  const Mixed mixed = mixLanes(interpolation, starts, ends, factors);
  for (std::size_t i = 0; i < batch_size; ++i) {
    const std::uint16_t alpha = shadeByte(mixed.lanes.planes[alpha_plane][i]);
    out.planes[alpha_plane][i] = alpha;
    for (std::size_t c = 0; c < colour_planes; ++c) {
      const std::uint16_t channel = shadeByte(mixed.lanes.planes[c][i]);
      out.planes[c][i] = mixed.premultiplied ? channel : std::uint16_t(div255(std::uint32_t(channel) * alpha));
    }
  }
}

void Gradient::shadeFloat(FloatBatch& out, Interpolation interpolation, const ColorLanes& starts,
                          const ColorLanes& ends, const FactorLanes& factors) noexcept {
  Mixed mixed = mixLanes(interpolation, starts, ends, factors);
  if (mixed.premultiplied) unpremultiplyPlanes(mixed.lanes, red_plane);
  out = mixed.lanes;
}

}  // namespace nimbrel::raster
