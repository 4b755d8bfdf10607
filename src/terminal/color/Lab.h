#pragma once

// CIE L*a*b* colours under the D65 white point, and their conversion from and
// to sRGB, in single precision. Used to generate palettes whose steps look
// even.

#include "terminal/color/RGB.h"

namespace nimbrel::terminal::color {

struct Lab {
  float l = 0;  // lightness, 0 (black) to 100 (white)
  float a = 0;  // green (negative) to red
  float b = 0;  // blue (negative) to yellow

  static Lab fromRgb(RGB color) noexcept;
  // Colours outside sRGB are clamped channel by channel.
  RGB toRgb() const noexcept;
};

}  // namespace nimbrel::terminal::color
