/*
 * Turns a project's name and colour text into the values drawn in place of a picture. The name
 * gives its first character or a bullet. The colour text is stripped of blanks and one "#", must
 * then be exactly six characters long, and must read as an unsigned hexadecimal number; failing
 * any step gives no colour.
 */
#include "terminal/sidebar/ProjectGlyphValues.h"

#include <cstdint>
#include <string_view>

#include "base/TextCase.h"
#include "base/TextPreview.h"

namespace vorlix {
namespace {

// Newlines are kept, so they later fail the length or the digit check. The result is a view into
// the given text.
std::string_view trimmedSpacesAndTabs(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::uint32_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

// An unsigned number in hexadecimal after at most one sign: "+" always,
// "-" only when the number is zero, as an unsigned read allows.
std::optional<std::uint32_t> unsignedHex(std::string_view text) {
  // The sign takes one of the six places: "+1E90F" reads as 0x01E90F, "-00000" as 0, and "-00001"
  // is refused.
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    const std::optional<std::uint32_t> digit = hexDigit(c);
    if (!digit) return std::nullopt;
    // Eight digits fill the 32 bits; glyphColor passes six characters, so no digit is lost.
    value = value * 16 + *digit;
  }
  if (negative && value != 0) return std::nullopt;
  return value;
}

}  // namespace

std::string glyphInitial(const TerminalProject& project) {
  const std::string first = firstCharacterTrimmed(project.name);
  return first.empty() ? std::string("\u2022") : uppercased(first);
}

std::optional<Rgba> glyphColor(const TerminalProject& project) {
  if (!project.colorHex) return std::nullopt;
  std::string_view hex = trimmedSpacesAndTabs(*project.colorHex);
  if (hex.starts_with('#')) hex.remove_prefix(1);
  if (hex.size() != 6) return std::nullopt;
  const std::optional<std::uint32_t> value = unsignedHex(hex);
  if (!value) return std::nullopt;
  // For 0x1E90FF the shifts give 30, 144 and 255, and 30 / 255 makes red about 0.118.
  const auto channel = [&](int shift) { return static_cast<double>((*value >> shift) & 0xFF) / 255.0; };
  return Rgba{channel(16), channel(8), channel(0), 1};
}

}  // namespace vorlix
