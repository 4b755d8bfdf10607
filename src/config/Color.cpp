/*
 * Converts colours between configuration text and values. A terminal colour first tries two fixed
 * words and hands other text to the plain colour reader, whose errors come back unchanged; writing
 * makes the same split from the stored variant. Written colours use the six-digit form, which the
 * reader takes back to the same value.
 */
#include "config/Color.h"

#include <array>

#include <fmt/format.h>

#include "base/Blanks.h"
#include "base/NumberText.h"
#include "terminal/color/X11Colors.h"

namespace nimbrel::config {

Result<Color> Color::parse(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  std::string_view value = trimBlanks(*text);
  if (const auto named = terminal::color::x11Color(value)) return Color{*named};

  // Just one "#" goes, so "##fff" is left with four characters and fails the length test below.
  if (value.starts_with('#')) value.remove_prefix(1);
  // Testing the length first keeps the loop within the six slots of the array. It also decides
  // which error wins: "not a colour" gives InvalidValue although it holds bytes that are no hex
  // digits.
  if (value.size() != 3 && value.size() != 6) return fail(Error::InvalidValue);
  std::array<unsigned, 6> digits{};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::optional<unsigned> digit = input::digitValue(value[i], 16);
    if (!digit) return fail(Error::InvalidCharacter);
    digits[i] = *digit;
  }
  const auto channel = [&](std::size_t i) {
    // Doubling a digit d means d * 16 + d, which is d * 17: "a" gives 10 * 17 = 170 = 0xaa. With
    // six digits, channel 1 joins digits 2 and 3, so "#A0b1C2" gives 11 * 16 + 1 = 177 = 0xb1.
    return value.size() == 3 ? std::uint8_t(digits[i] * 17) : std::uint8_t(digits[2 * i] * 16 + digits[2 * i + 1]);
  };
  return Color{{channel(0), channel(1), channel(2)}};
}

Result<TerminalColor> TerminalColor::parse(std::optional<std::string_view> text) noexcept {
  // An absent text equals neither word, so it falls through to Color::parse, which reports
  // ValueRequired. Nothing is trimmed here, so a blank before the word makes it an ordinary,
  // failing colour.
  if (text == "cell-foreground") return TerminalColor{CellForeground{}};
  if (text == "cell-background") return TerminalColor{CellBackground{}};
  return TerminalColor{TRY(Color::parse(text))};
}

Result<void> Color::format(input::Writer& out) const noexcept {
  // "#" and three pairs of digits fill the seven characters exactly. There is no room for a
  // terminating zero, so the length is passed along with the pointer.
  std::array<char, 7> hex;
  fmt::format_to(hex.data(), "#{:02x}{:02x}{:02x}", r, g, b);
  return out.write({hex.data(), hex.size()});
}

Result<void> TerminalColor::format(input::Writer& out) const noexcept {
  if (std::holds_alternative<CellForeground>(value)) return out.write("cell-foreground");
  if (std::holds_alternative<CellBackground>(value)) return out.write("cell-background");
  return std::get<Color>(value).format(out);
}

}  // namespace nimbrel::config
