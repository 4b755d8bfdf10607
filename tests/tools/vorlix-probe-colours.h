#pragma once

// vorlix-probe's colour subcommands; components print with six decimals.
//
//   hex TEXT                  red, green, blue and alpha of the hex text, or "nothing"
//   hexstring R G B           "#RRGGBB"
//   luminance R G B           the perceived brightness
//   saturate R G B FACTOR     the colour with its saturation scaled
//   darken R G B AMOUNT       the colour with its brightness times (1 − AMOUNT)

#include "vorlix-probe.h"

namespace vorlix::probe {

int hexColour(Arguments arguments);
int hexString(Arguments arguments);
int luminance(Arguments arguments);
int saturate(Arguments arguments);
int darken(Arguments arguments);

}  // namespace vorlix::probe
