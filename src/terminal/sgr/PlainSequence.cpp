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
Number readNumber(const std::uint8_t* at) {
  const unsigned d0 = unsigned{at[0]} - '0';
  const unsigned d1 = unsigned{at[1]} - '0';
  const unsigned d2 = unsigned{at[2]} - '0';
  const unsigned d3 = unsigned{at[3]} - '0';
  const bool two = d1 < 10;
  const bool three = two && d2 < 10;
  if (d0 >= 10 || (three && d3 < 10)) return {};
  const unsigned value_two = d0 * 10 + d1;
  const unsigned value_three = value_two * 10 + d2;
  return {three ? value_three : two ? value_two : d0, 1u + two + three};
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
  // A colour value: a parameter after a ";", at most 255.
  bool nextChannel(std::uint8_t& channel) {
    unsigned value = 0;
    if (!nextAfterSeparator(value) || value > 255) return false;
    channel = std::uint8_t(value);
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

// The form after 38, 48 or 58.
bool readColor(Reader& reader, Style::Color& target) {
  unsigned form = 0;
  if (!reader.nextAfterSeparator(form)) return false;
  if (form == 5) {
    std::uint8_t index = 0;
    if (!reader.nextChannel(index)) return false;
    target = Style::Color::fromPalette(index);
    return true;
  }
  Rgb rgb;
  if (form != 2 || !reader.nextChannel(rgb.r) || !reader.nextChannel(rgb.g) || !reader.nextChannel(rgb.b)) {
    return false;
  }
  target = Style::Color::fromRgb(rgb);
  return true;
}

}  // namespace

std::size_t applyPlainSequence(std::span<const std::uint8_t> bytes, Style& style, PlainParams& params) {
  if (bytes.size() < 3 || bytes[1] != '[') return 0;
  params.count = 0;
  Reader reader(bytes.data() + 2, bytes.data() + bytes.size(), params);
  for (;;) {
    unsigned code = 0;
    if (!reader.next(code)) return 0;
    if (Style::Color* target = colorTarget(style, code)) {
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
