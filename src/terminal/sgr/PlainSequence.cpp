#include "terminal/sgr/PlainSequence.h"

#include "terminal/sgr/Apply.h"
#include "terminal/sgr/Parser.h"

namespace nimbrel::terminal::sgr {

namespace {

// The bytes a number is read from: its digits and the byte after them.
constexpr std::ptrdiff_t number_window = 4;

// Four bytes as one word, the first in the lowest byte.
constexpr std::uint64_t chars(const char (&text)[5]) {
  std::uint64_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | std::uint8_t(text[i]);
  return word;
}

// A number of one to three digits; length 0 when the bytes at `at` are not one.
struct Number {
  unsigned value = 0;
  unsigned length = 0;
};

// Reads the window whole and picks the value by the digit count without
// branching on it: counts change from one parameter to the next at random.
// The picks are masks, and the two ways of not being a number one test,
// which compilers otherwise turn into branches on the count.
Number readNumber(const std::uint8_t* at) {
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

// Reads the sequence's parameters one by one, each behind its separator.
class Reader {
 public:
  Reader(const std::uint8_t* at, const std::uint8_t* end, PlainParams& params) : at_(at), end_(end), params_(params) {}

  // The next parameter, or nothing when the bytes are not one.
  bool next(unsigned& value) {
    if (end_ - at_ < number_window || params_.count == PlainParams::max) return false;
    const Number number = readNumber(at_);
    if (number.length == 0) return false;
    at_ += number.length;
    params_.values[params_.count++] = std::uint16_t(number.value);
    value = number.value;
    return true;
  }
  // The next parameter after a ";".
  bool nextAfterSeparator(unsigned& value) { return *at_ == ';' && (++at_, next(value)); }
  bool skipSeparator() { return *at_ == ';' && (++at_, true); }
  // A colour value: a parameter of at most 255.
  bool channel(std::uint8_t& channel) {
    unsigned value = 0;
    if (!next(value) || value > 255) return false;
    channel = std::uint8_t(value);
    return true;
  }
  bool nextChannel(std::uint8_t& value) { return skipSeparator() && channel(value); }

  // The start of a colour form, "38;5;" or "48;2;" and the like, read
  // whole: its code and form, or nothing when the bytes are not one.
  bool colorStart(unsigned& code, unsigned& form) {
    // The five bytes and the window of the number after them.
    if (end_ - at_ < 5 + number_window || params_.count + 2u > PlainParams::max) return false;
    std::uint64_t word = 0;
    for (int i = 4; i >= 0; --i) word = word << 8 | at_[i];
    const std::uint64_t rest = word >> 8;
    const unsigned tens = unsigned(word & 0xFF) - '0';
    if ((rest != chars("8;5;") && rest != chars("8;2;")) || tens < 3 || tens > 5) return false;
    code = tens * 10 + 8;
    form = unsigned(rest >> 16 & 0xFF) - '0';
    params_.values[params_.count++] = std::uint16_t(code);
    params_.values[params_.count++] = std::uint16_t(form);
    at_ += 5;
    return true;
  }

  const std::uint8_t* at() const { return at_; }
  std::uint8_t separator() { return *at_++; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  PlainParams& params_;
};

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

// The values of colour form `form` (5 or 2), the first of them at the reader.
bool readColorValues(Reader& reader, unsigned form, Style::Color& target) {
  if (form == 5) {
    std::uint8_t index = 0;
    if (!reader.channel(index)) return false;
    target = Style::Color::fromPalette(index);
    return true;
  }
  Rgb rgb;
  if (form != 2 || !reader.channel(rgb.r) || !reader.nextChannel(rgb.g) || !reader.nextChannel(rgb.b)) return false;
  target = Style::Color::fromRgb(rgb);
  return true;
}

// The form after 38, 48 or 58, and its values.
bool readColor(Reader& reader, Style::Color& target) {
  unsigned form = 0;
  return reader.nextAfterSeparator(form) && reader.skipSeparator() && readColorValues(reader, form, target);
}

}  // namespace

std::size_t applyPlainSequence(std::span<const std::uint8_t> bytes, Style& style, PlainParams& params) {
  if (bytes.size() < 3 || bytes[1] != '[') return 0;
  params.count = 0;
  Reader reader(bytes.data() + 2, bytes.data() + bytes.size(), params);
  for (;;) {
    unsigned code = 0;
    unsigned form = 0;
    if (reader.colorStart(code, form)) {
      if (!readColorValues(reader, form, *colorTarget(style, code))) return 0;
    } else if (!reader.next(code)) {
      return 0;
    } else if (Style::Color* target = colorTarget(style, code)) {
      if (!readColor(reader, *target)) return 0;
    } else if (const std::optional<Attribute> attribute = attributeOfCode(std::uint16_t(code))) {
      (void)applyAttribute(style, *attribute);
    } else {
      return 0;
    }
    // Every number leaves a byte after it within the bytes.
    const std::uint8_t separator = reader.separator();
    if (separator == 'm') return std::size_t(reader.at() - bytes.data());
    if (separator != ';') return 0;
  }
}

}  // namespace nimbrel::terminal::sgr
