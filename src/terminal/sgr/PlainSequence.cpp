#include "terminal/sgr/PlainSequence.h"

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

// Reads the window whole and picks the value by the digit count without
// branching on it: counts change from one parameter to the next at random.
// The picks are masks, and the two ways of not being a number one test,
// which compilers otherwise turn into branches on the count.
[[gnu::always_inline]] inline Number readNumber(const std::uint8_t* at) {
  const unsigned d0 = unsigned{at[0]} - '0';
  const unsigned d1 = unsigned{at[1]} - '0';
  const unsigned d2 = unsigned{at[2]} - '0';
  const unsigned d3 = unsigned{at[3]} - '0';
  const unsigned two = d1 < 10;
  const unsigned three = two & unsigned{d2 < 10};
  if ((unsigned{d0 >= 10} | (three & unsigned{d3 < 10})) != 0) return {};
  const unsigned value_two = d0 * 10 + d1;
  const unsigned value_three = value_two * 10 + d2;
  const unsigned two_mask = 0u - two;
  const unsigned three_mask = 0u - three;
  const unsigned value = (d0 & ~two_mask) | (value_two & two_mask & ~three_mask) | (value_three & three_mask);
  return {value, 1u + two + three};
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
