/*
 * Converts colours between hex text, RGB components and hue, saturation and brightness. Text is
 * trimmed, checked for length and then scanned as a single number, from which the bytes are
 * shifted out. The saturation and brightness adjustments go through hsba(), change one component
 * and come back through fromHsba, so hue and alpha carry over.
 */
#include "base/Rgba.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/core.h>

#include "base/AsciiText.h"

namespace vorlix {

namespace {

double unit(double value) { return std::clamp(value, 0.0, 1.0); }

// Clamping first keeps the result within 0 to 255, hence two hex digits; 0.999 gives 254.745 and
// so 254.
int byteOf(double component) { return static_cast<int>(unit(component) * 255); }

// The number at the start of `digits` after any white space ("0x"
// allowed), up to the first non-digit; nothing when there is no digit.
std::optional<std::uint32_t> scanHex(std::string_view digits) {
  // For text that is all white space the search returns npos, and min turns that into dropping
  // everything.
  digits.remove_prefix(std::min(digits.find_first_not_of(asciiWhiteSpace), digits.size()));
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    const std::string_view rest = digits.substr(2);
    // from_chars takes no "0x" itself. Without a digit after it the prefix stays, and "0xGGGG"
    // reads as 0.
    if (std::isxdigit(static_cast<unsigned char>(rest.front()))) digits = rest;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc{}) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Rgba> Rgba::fromHexString(std::string_view text) {
  text = trimmedWhiteSpace(text);
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  const std::optional<std::uint32_t> value = scanHex(text);
  if (!value) return std::nullopt;
  const auto byte = [&](int shift) { return ((*value >> shift) & 0xFF) / 255.0; };
  return Rgba{byte(16), byte(8), byte(0), text.size() == 8 ? byte(24) : 1.0};
}

std::string Rgba::hexString() const {
  return fmt::format("#{:02X}{:02X}{:02X}", byteOf(red), byteOf(green), byteOf(blue));
}

double Rgba::luminance() const { return 0.299 * red + 0.587 * green + 0.114 * blue; }

Hsba Rgba::hsba() const {
  const double high = std::max({red, green, blue});
  const double chroma = high - std::min({red, green, blue});
  double hue = 0;
  if (chroma > 0) {
    // Exact comparison works because high is a copy of one of the components.
    if (high == red) {
      hue = (green - blue) / chroma;
    } else if (high == green) {
      hue = 2 + (blue - red) / chroma;
    } else {
      hue = 4 + (red - green) / chroma;
    }
    hue /= 6;
    // Reds leaning to blue come out negative: red 1, green 0, blue 0.5 gives −0.083, which becomes
    // 0.917.
    if (hue < 0) hue += 1;
  }
  return Hsba{hue, high > 0 ? chroma / high : 0, high, alpha};
}

Rgba Rgba::fromHsba(const Hsba& hsba) {
  const double brightness = unit(hsba.brightness);
  const double saturation = unit(hsba.saturation);
  // Hue wraps instead of clamping: 1.25 counts as 0.25, which is sector 1.5.
  const double sector = (hsba.hue - std::floor(hsba.hue)) * 6;
  const double fraction = sector - std::floor(sector);
  const double low = brightness * (1 - saturation);
  const double falling = brightness * (1 - saturation * fraction);
  const double rising = brightness * (1 - saturation * (1 - fraction));
  const double alpha = unit(hsba.alpha);
  // A tiny negative hue can round up to sector 6, which the remainder brings back to 0.
  switch (static_cast<int>(sector) % 6) {
    case 0: return {brightness, rising, low, alpha};
    case 1: return {falling, brightness, low, alpha};
    case 2: return {low, brightness, rising, alpha};
    case 3: return {low, falling, brightness, alpha};
    case 4: return {rising, low, brightness, alpha};
    default: return {brightness, low, falling, alpha};
  }
}

Rgba Rgba::scaledSaturation(double factor) const {
  Hsba scaled = hsba();
  scaled.saturation = unit(scaled.saturation * factor);
  return fromHsba(scaled);
}

Rgba Rgba::darkened(double amount) const {
  Hsba darker = hsba();
  darker.brightness = unit(darker.brightness * (1 - amount));
  return fromHsba(darker);
}

}  // namespace vorlix
