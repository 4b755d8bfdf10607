// The float compositor. Per-pixel choices compute every candidate and select
// one per lane. Minimum and maximum ignore a NaN operand, so the 0/0 of a
// transparent backdrop in dodge and burn becomes the bound 1.

#include <cmath>
#include <cstddef>

#include "font/sprite/raster/Composite.h"

namespace nimbrel::raster {

namespace {

using FloatPlanes = std::array<Plane<float>, 4>;

// Applies `colour` (sc, dc, sa, da) to the three colour planes and `alpha`
// (sa, da) to the alpha plane; every input is read before `out` is written.
template <class Colour, class Alpha>
void combineFloat(FloatPlanes& out, const FloatPlanes& d, const FloatPlanes& s, Colour colour, Alpha alpha) noexcept {
  // Left uninitialised because the loops below fill all four planes before the copy into `out`.
  FloatPlanes result;
  for (std::size_t c = 0; c < colour_planes; ++c) {
    for (std::size_t i = 0; i < batch_size; ++i) {
      result[c][i] = colour(s[c][i], d[c][i], s[alpha_plane][i], d[alpha_plane][i]);
    }
  }
  for (std::size_t i = 0; i < batch_size; ++i) result[alpha_plane][i] = alpha(s[alpha_plane][i], d[alpha_plane][i]);
  out = result;
}

// Works for any two values in 0..1 and stays in that range: 0.5 and 0.5 give 0.75. Screen applies
// it to the colours as well.
constexpr float unionAlphaFloat(float sa, float da) noexcept { return sa + da - da * sa; }

// Overlay and hard light: the multiply form where `low` holds, the screen
// form elsewhere.
constexpr float overlayFormsFloat(bool low, float sc, float dc, float sa, float da) noexcept {
  // Premultiplied terms: the backdrop where the source does not cover it, the source where the
  // backdrop does not, and the product where both do. For sc 0.3, dc 0.2, sa 0.6, da 0.5 this is
  // 0.08 + 0.12 + 0.15 = 0.35.
  const float multiplied = dc * (1 - sa) + 2 * sc * dc + sc * (1 - da);
  // The two forms differ by (2 · sc - sa) · (2 · dc - da), which is 0 at either boundary, so the
  // result does not jump where `low` changes.
  const float screened = dc * (1 + sa) + sc * (1 + da) - 2 * sc * dc - da * sa;
  return low ? multiplied : screened;
}

// Brightens the backdrop by dividing it by what the source leaves free. The division by sa - sc
// has no meaning when sc equals sa, so that case is selected separately after both candidates are
// computed.
float colorDodge(float sc, float dc, float sa, float da) noexcept {
  const bool opaque = sc == sa;
  // The bound 1 caps the overlap term at da · sa. The quotient must go through fmin, as da = 0
  // makes dc / da NaN and fmin then returns the 1.
  const float scaled = da * sa * std::fmin(sa * (dc / da) / (sa - sc), 1.0f);
  const float blended = dc * (1 - sa) + sc * (1 - da) + (opaque ? da * sa : scaled);
  // Black under a full source channel stays black: the da · sa term is dropped, and only the
  // source outside the backdrop remains.
  return opaque && dc == 0 ? sc * (1 - da) : blended;
}

// The mirror of dodge: the backdrop's distance from full is divided by the source. With sc 0.3, dc
// 0.4, sa 0.6, da 0.5 the quotient is 0.6 · 0.2 / 0.3 = 0.4, and the result 0.16 + 0.15 + 0.3 ·
// 0.6 = 0.49.
float colorBurn(float sc, float dc, float sa, float da) noexcept {
  // Used when sc is 0, so the term sc · (1 - da) is absent. A backdrop channel at its full value
  // da keeps the whole overlap; a lower one loses it.
  const float black = dc * (1 - sa) + (dc == da ? da * sa : 0.0f);
  const float burnt = dc * (1 - sa) + sc * (1 - da) + da * sa * (1 - std::fmin(sa * (1 - dc / da) / sc, 1.0f));
  return sc == 0 ? black : burnt;
}

// Three formulas: a dark source, then a light source over a dark or a light backdrop. They meet at
// the boundaries: with 2 · sc = sa the correction factor is 0 in all three, and at m = 1/4 the
// polynomial and the root term both give 0.25.
float softLight(float sc, float dc, float sa, float da) noexcept {
  // The backdrop colour without its alpha; NaN for a transparent backdrop, which the last line of
  // the function replaces.
  const float m = dc / da;
  const float rest = dc * (1 - sa) + sc * (1 - da);
  const float darkened = rest + dc * (sa + (2 * sc - sa) * (1 - m));
  const float dark_backdrop = rest + sa * dc + da * (2 * sc - sa) * (7 * m + (m - 1) * (4 * m * (4 * m + 1)));
  const float light_backdrop = dc + sc + da * (2 * sc - sa) * (std::sqrt(m) - m) - da * sc;
  // Tests m <= 1/4 without using the quotient.
  const float lightened = 4 * dc <= da ? dark_backdrop : light_backdrop;
  const float blended = 2 * sc <= sa ? darkened : lightened;
  // This selection has to come last. A NaN m spreads through every candidate, even where it is
  // multiplied by 0.
  return da == 0 ? sc : blended;
}

// The non-separable modes work on the colour of one pixel as a whole.
struct Rgb {
  // Channels may leave 0..1 between setLum and clip.
  float r;
  float g;
  float b;
};

Rgb operator*(float k, Rgb c) noexcept { return {k * c.r, k * c.g, k * c.b}; }
// The weights add up to 1, so adding one amount to all channels moves the luminance by just that
// amount; setLum depends on it.
float lum(Rgb c) noexcept { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
float least(Rgb c) noexcept { return std::fmin(std::fmin(c.r, c.g), c.b); }
float most(Rgb c) noexcept { return std::fmax(std::fmax(c.r, c.g), c.b); }
float sat(Rgb c) noexcept { return most(c) - least(c); }

// Moves the least channel to 0 and the greatest to s, the middle one in proportion, without
// sorting: (0.2, 0.5, 0.8) with s = 0.3 gives (0, 0.15, 0.3). A grey has no span to stretch and
// becomes 0 throughout.
Rgb setSat(Rgb c, float s) noexcept {
  const float span = sat(c);
  const float low = least(c);
  const auto channel = [&](float v) { return span == 0 ? 0.0f : (v - low) * s / span; };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

// Keeps the differences between channels and therefore the saturation. The result can fall outside
// the valid range, so nonSeparable passes it through clip.
Rgb setLum(Rgb c, float l) noexcept {
  const float shift = l - lum(c);
  return {c.r + shift, c.g + shift, c.b + shift};
}

// Brings the colour into 0..a keeping its luminance: the upper correction
// when it exceeds a, else the lower one when it is negative, never both.
Rgb clip(Rgb c, float a) noexcept {
  const float l = lum(c);
  const float low = least(c);
  const float high = most(c);
  const auto channel = [&](float v) {
    // Shrinks distances from l so that the greatest channel lands on a. A grey has high equal to
    // l, and the guard avoids dividing by that 0.
    const float lowered = high == l ? 0.0f : l + (v - l) * (a - l) / (high - l);
    // The same around l for the low side, landing the least channel on 0: (-0.1, 0.2, 0.5) has l =
    // 0.143, and its 0.5 comes down to about 0.353.
    const float raised = l == low ? 0.0f : l + l * (v - l) / (l - low);
    // The tests use the extremes of the whole colour, so all three channels take the same
    // correction and the luminance holds.
    return high > a ? lowered : low < 0 ? raised : v;
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

// `blend` (S, D, sa, da) gives the blended colour before clipping.
template <class Blend>
void nonSeparable(FloatPlanes& out, const FloatPlanes& d, const FloatPlanes& s, Blend blend) noexcept {
  FloatPlanes result;
  for (std::size_t i = 0; i < batch_size; ++i) {
    const float sa = s[alpha_plane][i];
    const float da = d[alpha_plane][i];
    const Rgb sc{s[red_plane][i], s[green_plane][i], s[blue_plane][i]};
    const Rgb dc{d[red_plane][i], d[green_plane][i], d[blue_plane][i]};
    // Each blend returns a colour scaled by sa · da, the alpha of the overlap, which is why that
    // product is the upper bound.
    const Rgb y = clip(blend(sc, dc, sa, da), sa * da);
    result[red_plane][i] = sc.r * (1 - da) + dc.r * (1 - sa) + y.r;
    result[green_plane][i] = sc.g * (1 - da) + dc.g * (1 - sa) + y.g;
    result[blue_plane][i] = sc.b * (1 - da) + dc.b * (1 - sa) + y.b;
    result[alpha_plane][i] = unionAlphaFloat(sa, da);
  }
  out = result;
}

}  // namespace

// Beware of the two argument orders: the helpers take the backdrop planes before the source
// planes, but the formulas receive sc before dc and sa before da.
void compositeFloat(FloatBatch& out, const FloatBatch& dst, const FloatBatch& src, Operator op) noexcept {
  FloatPlanes& o = out.planes;
  const FloatPlanes& d = dst.planes;
  const FloatPlanes& s = src.planes;
  const auto alpha_src = [](float sa, float) { return sa; };
  const auto alpha_dst = [](float, float da) { return da; };
  const auto alpha_both = [](float sa, float da) { return sa * da; };
  const auto alpha_union = [](float sa, float da) { return unionAlphaFloat(sa, da); };
  switch (op) {
    case Operator::clear:
      o = {};
      return;
    case Operator::src:
      o = s;
      return;
    case Operator::dst:
      o = d;
      return;
    case Operator::src_over:
      return combineFloat(o, d, s, [](float sc, float dc, float sa, float) { return sc + dc * (1 - sa); }, alpha_union);
    case Operator::dst_over:
      return combineFloat(o, d, s, [](float sc, float dc, float, float da) { return dc + sc * (1 - da); }, alpha_union);
    case Operator::src_in:
      return combineFloat(o, d, s, [](float sc, float, float, float da) { return sc * da; }, alpha_both);
    case Operator::dst_in:
      return combineFloat(o, d, s, [](float, float dc, float sa, float) { return dc * sa; }, alpha_both);
    case Operator::src_out:
      return combineFloat(
          o, d, s, [](float sc, float, float, float da) { return sc * (1 - da); },
          [](float sa, float da) { return sa * (1 - da); });
    case Operator::dst_out:
      return combineFloat(
          o, d, s, [](float, float dc, float sa, float) { return dc * (1 - sa); },
          [](float sa, float da) { return da * (1 - sa); });
    case Operator::src_atop:
      return combineFloat(
          o, d, s, [](float sc, float dc, float sa, float da) { return sc * da + dc * (1 - sa); }, alpha_dst);
    case Operator::dst_atop:
      return combineFloat(
          o, d, s, [](float sc, float dc, float sa, float da) { return dc * sa + sc * (1 - da); }, alpha_src);
    case Operator::xor_:
      return combineFloat(
          o, d, s, [](float sc, float dc, float sa, float da) { return sc * (1 - da) + dc * (1 - sa); },
          [](float sa, float da) { return sa + da - 2 * sa * da; });
    case Operator::plus:
      // Capping colour and alpha alike keeps a premultiplied colour no greater than its alpha.
      return combineFloat(
          o, d, s, [](float sc, float dc, float, float) { return std::fmin(sc + dc, 1.0f); },
          [](float sa, float da) { return std::fmin(sa + da, 1.0f); });
    case Operator::multiply:
      return combineFloat(
          o, d, s, [](float sc, float dc, float sa, float da) { return sc * dc + sc * (1 - da) + dc * (1 - sa); },
          alpha_union);
    case Operator::screen:
      return combineFloat(o, d, s, [](float sc, float dc, float, float) { return unionAlphaFloat(sc, dc); }, alpha_union);
    case Operator::overlay:
      // Overlay lets the backdrop choose the form; hard light below uses the same forms and lets
      // the source choose.
      return combineFloat(
          o, d, s,
          [](float sc, float dc, float sa, float da) { return overlayFormsFloat(2 * dc <= da, sc, dc, sa, da); },
          alpha_union);
    case Operator::darken:
      return combineFloat(
          o, d, s,
          [](float sc, float dc, float sa, float da) {
            // Each colour is scaled by the other's alpha, which puts both on the scale sa · da and
            // compares them without dividing by an alpha that may be 0.
            return sc * (1 - da) + dc * (1 - sa) + std::fmin(sc * da, dc * sa);
          },
          alpha_union);
    case Operator::lighten:
      return combineFloat(
          o, d, s,
          [](float sc, float dc, float sa, float da) {
            return sc * (1 - da) + dc * (1 - sa) + std::fmax(sc * da, dc * sa);
          },
          alpha_union);
    case Operator::color_dodge:
      return combineFloat(o, d, s, colorDodge, alpha_union);
    case Operator::color_burn:
      return combineFloat(o, d, s, colorBurn, alpha_union);
    case Operator::hard_light:
      return combineFloat(
          o, d, s,
          [](float sc, float dc, float sa, float da) { return overlayFormsFloat(2 * sc <= sa, sc, dc, sa, da); },
          alpha_union);
    case Operator::soft_light:
      return combineFloat(o, d, s, softLight, alpha_union);
    case Operator::difference:
      // Equals the two uncovered parts plus the absolute difference of sc · da and dc · sa.
      return combineFloat(
          o, d, s, [](float sc, float dc, float sa, float da) { return sc + dc - 2 * std::fmin(sc * da, dc * sa); },
          alpha_union);
    case Operator::exclusion:
      return combineFloat(
          o, d, s,
          [](float sc, float dc, float sa, float da) {
            return dc * (1 - sa) + sc * (1 - da) + da * sc + sa * dc - 2 * sc * dc;
          },
          alpha_union);
    case Operator::hue:
      return nonSeparable(o, d, s, [](Rgb sc, Rgb dc, float sa, float) {
        // Saturation and luminance come from the backdrop, each multiplied by sa to reach the
        // scale sa · da. The factor on sc itself cancels inside setSat unless it is 0.
        return setLum(setSat(sa * sc, sa * sat(dc)), sa * lum(dc));
      });
    case Operator::saturation:
      return nonSeparable(o, d, s, [](Rgb sc, Rgb dc, float sa, float da) {
        // Here sat(sc) carries the source's alpha, so it is multiplied by da instead.
        return setLum(setSat(sa * dc, da * sat(sc)), sa * lum(dc));
      });
    case Operator::color:
      return nonSeparable(
          o, d, s, [](Rgb sc, Rgb dc, float sa, float da) { return setLum(da * sc, sa * lum(dc)); });
    case Operator::luminosity:
      return nonSeparable(
          o, d, s, [](Rgb sc, Rgb dc, float sa, float da) { return setLum(sa * dc, da * lum(sc)); });
  }
}

}  // namespace nimbrel::raster
