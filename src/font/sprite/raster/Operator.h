#pragma once

// How a source is combined with its backdrop: the twelve Porter-Duff
// operators, saturating addition, and the separable and non-separable blend
// modes, all on premultiplied colour. The numbering is fixed: drawing calls
// pass it.

#include <cstdint>

namespace nimbrel::raster {

enum class Operator : std::uint8_t {
  clear,
  src,
  dst,
  src_over,
  dst_over,
  src_in,
  dst_in,
  src_out,
  dst_out,
  src_atop,
  dst_atop,
  xor_,  // xor, a reserved word of the language
  plus,
  multiply,
  screen,
  overlay,
  darken,
  lighten,
  color_dodge,
  color_burn,
  hard_light,
  soft_light,
  difference,
  exclusion,
  hue,
  saturation,
  color,
  luminosity,
};

inline constexpr int operator_count = 28;
static_assert(int(Operator::luminosity) + 1 == operator_count);

// The operators that need division, square roots or luminance; the integer
// compositor leaves them to the float one and gives transparent black.
constexpr bool floatOnly(Operator op) noexcept {
  using enum Operator;
  return op == color_dodge || op == color_burn || op == soft_light || op >= hue;
}

}  // namespace nimbrel::raster
