// The integer compositor. Lanes are widened to 32 bits, so that overlay and
// hard light can form products up to 255 · 510, and narrowed to 16 bits at the
// end; sums and differences wrap as they would in 16-bit lanes. Every
// division by 255 truncates and is taken term by term.

#include <algorithm>
#include <cstddef>

#include "font/sprite/raster/Composite.h"

namespace nimbrel::raster {

namespace {

using u32 = std::uint32_t;

// The lane count is a parameter so that a whole batch and a single pixel run through the same
// formulas.
template <std::size_t lanes>
using IntPlanes = std::array<std::array<std::uint16_t, lanes>, 4>;

// Arguments must not exceed 255 · 510 = 130050, reached by 2 · sc · dc and by dc · (255 + sa)
// below. Multiples of 255 divide without loss, so a factor of 255 leaves a value unchanged.
constexpr u32 q(u32 x) noexcept { return div255(x); }

// Applies `colour` (sc, dc, sa, da) to the three colour planes and `alpha`
// (sa, da) to the alpha plane; every input is read before `out` is written.
template <std::size_t lanes, class Colour, class Alpha>
void combineInt(IntPlanes<lanes>& out, const IntPlanes<lanes>& d, const IntPlanes<lanes>& s, Colour colour,
             Alpha alpha) noexcept {
  IntPlanes<lanes> result;
  for (std::size_t c = 0; c < colour_planes; ++c) {
    for (std::size_t i = 0; i < lanes; ++i) {
      // Widening comes before the formula, as 130050 does not fit in 16 bits. The cast back keeps
      // the low 16 bits, so a difference that wrapped in 32 bits ends as it would in 16: 3 - 5
      // becomes 65534.
      result[c][i] = std::uint16_t(colour(u32(s[c][i]), u32(d[c][i]), u32(s[alpha_plane][i]), u32(d[alpha_plane][i])));
    }
  }
  for (std::size_t i = 0; i < lanes; ++i) {
    result[alpha_plane][i] = std::uint16_t(alpha(u32(s[alpha_plane][i]), u32(d[alpha_plane][i])));
  }
  out = result;
}

// Source-over alpha, the union of the two coverages; every blend mode uses it.
constexpr u32 unionAlphaInt(u32 sa, u32 da) noexcept { return sa + da - q(sa * da); }

// Overlay and hard light: the multiply form where `low` holds, the screen
// form elsewhere, chosen per lane.
constexpr u32 overlayFormsInt(bool low, u32 sc, u32 dc, u32 sa, u32 da) noexcept {
  // Joining the terms under one division would change results. For sc 60, dc 100, sa 120, da 200
  // they give 12 + 52 + 47 = 111, while the undivided sum 28800 would give 112.
  const u32 multiplied = q(sc * (255 - da)) + q(dc * (255 - sa)) + q(2 * sc * dc);
  // Computed even where `low` holds. With sc and dc 0 and both alphas 255 it wraps below 0, which
  // unsigned arithmetic permits, and the selection discards it.
  const u32 screened = q(dc * (255 + sa)) + q(sc * (255 + da)) - q(2 * sc * dc) - q(da * sa);
  return low ? multiplied : screened;
}

// Both public functions end up here. The switch has no default: a value that matches no case would
// leave `out` as it was, so a new operator needs its own case.
template <std::size_t lanes>
void compositeLanes(IntPlanes<lanes>& out, const IntPlanes<lanes>& d, const IntPlanes<lanes>& s, Operator op) noexcept {
  const auto alpha_src = [](u32 sa, u32) { return sa; };
  const auto alpha_dst = [](u32, u32 da) { return da; };
  const auto alpha_both = [](u32 sa, u32 da) { return q(sa * da); };
  // Not interchangeable with the colour form of source-over: for alphas 120 and 200 this gives 320
  // - q(24000) = 226, while 120 + q(200 · 135) would give 225.
  const auto alpha_union = [](u32 sa, u32 da) { return unionAlphaInt(sa, da); };
  switch (op) {
    case Operator::clear:
      out = {};
      return;
    case Operator::src:
      out = s;
      return;
    case Operator::dst:
      out = d;
      return;
    case Operator::src_over:
      // Exact at both ends: sa = 255 removes the backdrop term, and sa = 0 returns dc unchanged,
      // since q(dc · 255) is dc. In between, sc 60, dc 100, sa 120 gives 60 + 52 = 112.
      return combineInt(out, d, s, [](u32 sc, u32 dc, u32 sa, u32) { return sc + q(dc * (255 - sa)); }, alpha_union);
    case Operator::dst_over:
      return combineInt(out, d, s, [](u32 sc, u32 dc, u32, u32 da) { return dc + q(sc * (255 - da)); }, alpha_union);
    case Operator::src_in:
      return combineInt(out, d, s, [](u32 sc, u32, u32, u32 da) { return q(sc * da); }, alpha_both);
    case Operator::dst_in:
      return combineInt(out, d, s, [](u32, u32 dc, u32 sa, u32) { return q(dc * sa); }, alpha_both);
    case Operator::src_out:
      return combineInt(
          out, d, s, [](u32 sc, u32, u32, u32 da) { return q(sc * (255 - da)); },
          [](u32 sa, u32 da) { return q(sa * (255 - da)); });
    case Operator::dst_out:
      return combineInt(
          out, d, s, [](u32, u32 dc, u32 sa, u32) { return q(dc * (255 - sa)); },
          [](u32 sa, u32 da) { return q(da * (255 - sa)); });
    case Operator::src_atop:
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32 sa, u32 da) { return q(sc * da) + q(dc * (255 - sa)); }, alpha_dst);
    case Operator::dst_atop:
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32 sa, u32 da) { return q(dc * sa) + q(sc * (255 - da)); }, alpha_src);
    case Operator::xor_:
      // Alpha is built from the same two truncated terms as colour: for 120 and 200, q(6600) +
      // q(27000) = 25 + 105 = 130.
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32 sa, u32 da) { return q(sc * (255 - da)) + q(dc * (255 - sa)); },
          [](u32 sa, u32 da) { return q(sa * (255 - da)) + q(da * (255 - sa)); });
    case Operator::plus:
      // The sum reaches 510 at most, so nothing is lost before the cap.
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32, u32) { return std::min<u32>(sc + dc, 255); },
          [](u32 sa, u32 da) { return std::min<u32>(sa + da, 255); });
    case Operator::multiply:
      return combineInt(
          out, d, s,
          [](u32 sc, u32 dc, u32 sa, u32 da) { return q(dc * (255 - sa)) + q(sc * dc) + q(sc * (255 - da)); },
          alpha_union);
    case Operator::screen:
      return combineInt(out, d, s, [](u32 sc, u32 dc, u32, u32) { return unionAlphaInt(sc, dc); }, alpha_union);
    case Operator::overlay:
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32 sa, u32 da) { return overlayFormsInt(2 * dc <= da, sc, dc, sa, da); },
          alpha_union);
    case Operator::darken:
      return combineInt(
          out, d, s,
          [](u32 sc, u32 dc, u32 sa, u32 da) {
            // Truncation keeps order, so taking the minimum after dividing picks the same value as
            // before it.
            return std::min(q(sc * da), q(dc * sa)) + q(sc * (255 - da)) + q(dc * (255 - sa));
          },
          alpha_union);
    case Operator::lighten:
      return combineInt(
          out, d, s,
          [](u32 sc, u32 dc, u32 sa, u32 da) {
            return std::max(q(sc * da), q(dc * sa)) + q(sc * (255 - da)) + q(dc * (255 - sa));
          },
          alpha_union);
    case Operator::hard_light:
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32 sa, u32 da) { return overlayFormsInt(2 * sc <= sa, sc, dc, sa, da); },
          alpha_union);
    case Operator::difference:
      // The doubling follows the division. As q(sc · da) is at most sc and q(dc · sa) at most dc,
      // twice the smaller never exceeds sc + dc and the difference cannot wrap.
      return combineInt(
          out, d, s, [](u32 sc, u32 dc, u32 sa, u32 da) { return sc + dc - 2 * std::min(q(sc * da), q(dc * sa)); },
          alpha_union);
    case Operator::exclusion:
      return combineInt(
          out, d, s,
          [](u32 sc, u32 dc, u32 sa, u32 da) {
            // With premultiplied input, sc <= sa and dc <= da, so q(sc · dc) is no greater than
            // either of the two terms before it and the subtraction stays at 0 or above.
            return q(dc * (255 - sa)) + q(sc * (255 - da)) + q(sc * da) + q(dc * sa) - 2 * q(sc * dc);
          },
          alpha_union);
    // The zeros replace whatever `out` held, the backdrop too when `out` is `dst`, so callers must
    // send these operators to compositeFloat.
    case Operator::color_dodge:
    case Operator::color_burn:
    case Operator::soft_light:
    case Operator::hue:
    case Operator::saturation:
    case Operator::color:
    case Operator::luminosity:
      out = {};
      return;
  }
}

}  // namespace

void compositeInt(IntBatch& out, const IntBatch& dst, const IntBatch& src, Operator op) noexcept {
  compositeLanes<batch_size>(out.planes, dst.planes, src.planes, op);
}

// Turns each pixel into planes of one lane. The inputs are copied into temporaries and `out` is
// assigned last, so it may be either input here as well.
void compositePixelInt(IntPixel& out, const IntPixel& dst, const IntPixel& src, Operator op) noexcept {
  const auto planes = [](const IntPixel& pixel) {
    // Pixel entries go to the planes by position, so the order red, green, blue, alpha must match
    // the plane indices.
    return IntPlanes<1>{{{pixel[0]}, {pixel[1]}, {pixel[2]}, {pixel[3]}}};
  };
  IntPlanes<1> result{};
  compositeLanes<1>(result, planes(dst), planes(src), op);
  out = {result[0][0], result[1][0], result[2][0], result[3][0]};
}

}  // namespace nimbrel::raster
