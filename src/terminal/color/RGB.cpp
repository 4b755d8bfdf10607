#include "terminal/color/RGB.h"

#include <charconv>
#include <optional>

#include "terminal/color/TextReading.h"
#include "terminal/color/X11Colors.h"

namespace nimbrel::terminal::color {

namespace {

// A field of `width` hexadecimal characters, scaled from its width's range to
// 0..255 and rounded down. The width counts characters, not digits, so a "_"
// between digits still widens the range.
std::optional<std::uint8_t> hexComponent(std::string_view field) {
  if (field.empty() || field.size() > 4) return std::nullopt;
  const std::uint64_t full_scale = (std::uint64_t{1} << (4 * field.size())) - 1;
  const std::optional<std::uint64_t> value = parseUnsigned(field, 16, full_scale);
  if (!value) return std::nullopt;
  return std::uint8_t(*value * 255 / full_scale);
}

// An intensity from 0 to 1, times 255 with the fraction dropped.
std::optional<std::uint8_t> intensityComponent(std::string_view field) {
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  if (!(value >= 0 && value <= 1)) return std::nullopt;  // also refuses NaN
  return std::uint8_t(value * 255);
}

Result<RGB> fromComponents(std::optional<std::uint8_t> r, std::optional<std::uint8_t> g,
                           std::optional<std::uint8_t> b) {
  if (!r || !g || !b) return fail(Error::InvalidFormat);
  return RGB{*r, *g, *b};
}

// "#" and 3, 6, 9 or 12 digits: three fields of equal width.
Result<RGB> parseHash(std::string_view digits) {
  if (digits.size() % 3 != 0 || digits.empty() || digits.size() > 12) return fail(Error::InvalidFormat);
  const std::size_t width = digits.size() / 3;
  return fromComponents(hexComponent(digits.substr(0, width)), hexComponent(digits.substr(width, width)),
                        hexComponent(digits.substr(2 * width)));
}

// "rgb:" or "rgbi:" and three fields separated by "/".
Result<RGB> parseRgbFields(std::string_view text) {
  const bool intensity = text[3] == 'i';
  const std::size_t prefix = intensity ? 5 : 4;
  if (text[prefix - 1] != ':') return fail(Error::InvalidFormat);
  const std::string_view fields = text.substr(prefix);
  const std::size_t first = fields.find('/');
  if (first == std::string_view::npos) return fail(Error::InvalidFormat);
  const std::size_t second = fields.find('/', first + 1);
  if (second == std::string_view::npos) return fail(Error::InvalidFormat);
  const std::string_view red = fields.substr(0, first);
  const std::string_view green = fields.substr(first + 1, second - first - 1);
  const std::string_view blue = fields.substr(second + 1);
  const auto component = intensity ? intensityComponent : hexComponent;
  return fromComponents(component(red), component(green), component(blue));
}

}  // namespace

Result<RGB> RGB::parse(std::string_view text) noexcept {
  if (text.empty()) return fail(Error::InvalidFormat);
  if (text.front() == '#') return parseHash(text.substr(1));
  if (const std::optional<RGB> named = x11Color(text)) return *named;
  if (text.size() > 8 && text.starts_with("rgb")) return parseRgbFields(text);
  return fail(Error::InvalidFormat);
}

}  // namespace nimbrel::terminal::color
