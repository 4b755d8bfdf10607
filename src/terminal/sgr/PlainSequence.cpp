#include "terminal/sgr/PlainSequence.h"

#include <bit>
#include <cstring>

#include "terminal/sgr/Apply.h"
#include "terminal/sgr/Parser.h"

namespace nimbrel::terminal::sgr {

namespace {

// The bytes a number is read from: its digits and the byte after them.
constexpr std::ptrdiff_t number_window = 4;

// A number of one to three digits; length 0 when the bytes at `at` are not one.
struct Number {
  unsigned value = 0;
  unsigned length = 0;
};

// Reads the window as one word, without branching on the digit count:
// counts change from one parameter to the next at random. The digits are
// the bytes before the first that is not one; their value comes from
// combining neighbouring bytes, then neighbouring pairs.
[[gnu::always_inline]] inline Number readNumber(const std::uint8_t* at) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
  std::uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  // Digits become 0 to 9. Adding 0x76 sets the high bit of every byte above
  // 9 but those that wrap, which have it set already; a carry out of a byte
  // reaches only bytes after the first that is not a digit.
  const std::uint32_t digits = word ^ 0x30303030u;
  const std::uint32_t not_digits = ((digits + 0x76767676u) | digits) & 0x80808080u;
  const unsigned length = unsigned(std::countr_zero(not_digits)) / 8;
  if (length - 1 >= 3) return {};  // no digit, or four
  // The digits moved to the top bytes, with zeros before them, then read as
  // a four-digit number.
  const std::uint32_t aligned = digits << (32 - 8 * length);
  const std::uint32_t pairs = (aligned * 10 + (aligned >> 8)) & 0x00FF00FFu;
  return {(pairs * 100 + (pairs >> 16)) & 0xFFFFu, length};
}

// The parameters from the first after "ESC [" through the "m": the bytes
// read, or 0 when they are not of the plain form.
std::size_t readParams(const std::uint8_t* begin, const std::uint8_t* end, PlainParams& params) {
  const std::uint8_t* at = begin + 2;
  std::uint8_t count = 0;
  for (;;) {
    if (end - at < number_window || count == PlainParams::max) return 0;
    const Number number = readNumber(at);
    if (number.length == 0) return 0;
    params.values[count++] = std::uint16_t(number.value);
    at += number.length;
    // Every number leaves a byte after it within the bytes.
    const std::uint8_t separator = *at++;
    if (separator == 'm') break;
    if (separator != ';') return 0;
  }
  params.count = count;
  return std::size_t(at - begin);
}

Style::Color* colorTarget(Style& style, unsigned code) {
  switch (code) {
    case 38:
      return &style.fg_color;
    case 48:
      return &style.bg_color;
    case 58:
      return &style.underline_color;
  }
  return nullptr;
}

// The colour form whose code is at `values[0]`: ";5;index" or ";2;r;g;b",
// each value at most 255. The values it takes, or 0 when it is not one.
std::size_t readColor(std::span<const std::uint16_t> values, Style::Color& target) {
  const auto channel = [&](std::size_t i) { return values[i] <= 255; };
  if (values.size() >= 3 && values[1] == 5 && channel(2)) {
    target = Style::Color::fromPalette(std::uint8_t(values[2]));
    return 3;
  }
  if (values.size() >= 5 && values[1] == 2 && channel(2) && channel(3) && channel(4)) {
    target = Style::Color::fromRgb({std::uint8_t(values[2]), std::uint8_t(values[3]), std::uint8_t(values[4])});
    return 5;
  }
  return 0;
}

// Applies every parameter: false, part-way, at one that is not of the plain form.
bool applyParams(std::span<const std::uint16_t> values, Style& style) {
  for (std::size_t i = 0; i < values.size();) {
    const std::uint16_t code = values[i];
    if (Style::Color* target = colorTarget(style, code)) {
      const std::size_t taken = readColor(values.subspan(i), *target);
      if (taken == 0) return false;
      i += taken;
    } else if (const std::optional<Attribute> attribute = attributeOfCode(code)) {
      (void)applyAttribute(style, *attribute);
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t applyPlainSequence(std::span<const std::uint8_t> bytes, Style& style, PlainParams& params) {
  if (bytes.size() < 3 || bytes[1] != '[') return 0;
  const std::size_t length = readParams(bytes.data(), bytes.data() + bytes.size(), params);
  if (length == 0 || !applyParams(params.view(), style)) return 0;
  return length;
}

}  // namespace nimbrel::terminal::sgr
