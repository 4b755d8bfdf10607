/*
 * Splits the text behind "rgb:" at its slashes and reduces each component to one byte. The lengths
 * of all three components are checked before channel() reads a digit, so a wrong shape is reported
 * ahead of a wrong digit.
 */
#include "tui/ColorSpec.h"

#include <array>
#include <cstdint>

#include "base/NumberText.h"

namespace nimbrel::tui {
namespace {

constexpr std::size_t component_length = 4;

Result<std::uint8_t> channel(std::string_view component) noexcept {
  unsigned value = 0;
  for (std::size_t i = 0; i < component.size(); ++i) {
    const std::optional<unsigned> digit = input::digitValue(component[i], 16);
    if (!digit) return fail(Error::InvalidCharacter);
    // The first two digits must be hexadecimal but do not count: "12ab" gives 0xAB. With two
    // digits left the value cannot exceed 255.
    if (i >= 2) value = value * 16 + *digit;
  }
  return std::uint8_t(value);
}

}  // namespace

Result<Rgb> parseColorSpec(std::string_view text) noexcept {
  constexpr std::string_view prefix = "rgb:";
  if (!text.starts_with(prefix)) return fail(Error::InvalidColorSpec);
  text.remove_prefix(prefix.size());

  std::array<std::string_view, 3> components;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::size_t slash = text.find('/');
    const bool last = i + 1 == components.size();
    // The first two components need a slash behind them; the third does not.
    if (!last && slash == std::string_view::npos) return fail(Error::InvalidColorSpec);
    components[i] = text.substr(0, slash);
    if (components[i].size() != component_length) return fail(Error::InvalidColorSpec);
    if (!last) text.remove_prefix(slash + 1);
  }
  return Rgb{TRY(channel(components[0])), TRY(channel(components[1])), TRY(channel(components[2]))};
}

}  // namespace nimbrel::tui
