#pragma once

// A colour as red, green, blue and alpha from 0 to 1, with the conversions
// the window chrome, the settings and the theme previews share. Device RGB
// and sRGB are the same space here, so every colour converts.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Hue, saturation, brightness and alpha, each from 0 to 1 (hue 1 is 360°).
struct Hsba {
  double hue = 0;
  double saturation = 0;
  double brightness = 0;
  double alpha = 1;

  friend bool operator==(const Hsba&, const Hsba&) = default;
};

struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  // "RRGGBB" or "AARRGGBB", with an optional "#" and surrounding white
  // space; the digits are read as one hexadecimal number that may start with
  // "0x" and ends at the first non-digit. Nothing for any other length or
  // when no digit is read.
  static std::optional<Rgba> fromHexString(std::string_view text);
  // The components are clamped to 0 to 1, as the platform's constructor does.
  static Rgba fromHsba(const Hsba& hsba);

  // "#RRGGBB", each component times 255 truncated; alpha is left out.
  std::string hexString() const;
  // Perceived brightness, from 0 to 1.
  double luminance() const;
  Hsba hsba() const;
  // The saturation times `factor`, kept within 0 to 1.
  Rgba scaledSaturation(double factor) const;
  // The brightness times (1 − amount), kept within 0 to 1.
  Rgba darkened(double amount) const;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace vorlix
