/*
 * Parses colours from command-line arguments, applies one Rgba operation and prints the result.
 * Numeric operands pass through finite and colourOf, so a malformed or infinite number ends in
 * badUsage before any colour is computed. The two adjusting commands share one helper and differ
 * only in the member function they hand it.
 */
#include "vorlix-probe-colours.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "ToolNumbers.h"
#include "base/Rgba.h"

namespace vorlix::probe {

namespace {

using nimbrel::tools::parseNumber;

// Infinity and NaN count as no number. No range is imposed here, so 1.5 passes on to Rgba as
// given.
std::optional<double> finite(const char* text) {
  const std::optional<double> value = parseNumber<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// R G B from the first three arguments, opaque.
std::optional<Rgba> colourOf(Arguments arguments) {
  const std::optional<double> red = finite(arguments[0]);
  const std::optional<double> green = finite(arguments[1]);
  const std::optional<double> blue = finite(arguments[2]);
  if (!red || !green || !blue) return std::nullopt;
  return Rgba{*red, *green, *blue};
}

int printComponents(const Rgba& colour) {
  std::printf("%.6f %.6f %.6f %.6f\n", colour.red, colour.green, colour.blue, colour.alpha);
  return 0;
}

// The colour of R G B changed by the fourth argument.
int adjusted(Arguments arguments, Rgba (Rgba::*change)(double) const) {
  const std::optional<Rgba> colour = colourOf(arguments);
  const std::optional<double> by = finite(arguments[3]);
  if (!colour || !by) return badUsage("R G B and the last operand are numbers");
  // The inner parentheses are required, because a call binds more tightly than the .* operator.
  return printComponents(((*colour).*change)(*by));
}

}  // namespace

int hexColour(Arguments arguments) {
  const std::optional<Rgba> colour = Rgba::fromHexString(arguments[0]);
  if (!colour) {
    // Text that is not a colour is an expected result, so it exits 0 instead of reporting misuse.
    std::puts("nothing");
    return 0;
  }
  return printComponents(*colour);
}

int hexString(Arguments arguments) {
  const std::optional<Rgba> colour = colourOf(arguments);
  if (!colour) return badUsage("R G B are numbers");
  std::puts(colour->hexString().c_str());
  return 0;
}

int luminance(Arguments arguments) {
  const std::optional<Rgba> colour = colourOf(arguments);
  if (!colour) return badUsage("R G B are numbers");
  std::printf("%.6f\n", colour->luminance());
  return 0;
}

int saturate(Arguments arguments) { return adjusted(arguments, &Rgba::scaledSaturation); }

int darken(Arguments arguments) { return adjusted(arguments, &Rgba::darkened); }

}  // namespace vorlix::probe
