/*
 * Reads numbers and compares words without allocating or depending on the locale. parseUnsigned
 * does the digit work, and parseUnsignedWithSign only strips a sign before calling it; failure is
 * an empty optional throughout.
 */
#include "terminal/color/TextReading.h"

#include <algorithm>

namespace nimbrel::terminal::color {

namespace {

// Accepts letters up to z (35) whatever the base; the caller refuses digits that are too large,
// such as "g" (16) in base 16.
std::optional<unsigned> digitValue(char c) {
  if (c >= '0' && c <= '9') return unsigned(c - '0');
  if (c >= 'a' && c <= 'z') return unsigned(c - 'a' + 10);
  if (c >= 'A' && c <= 'Z') return unsigned(c - 'A' + 10);
  return std::nullopt;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::uint64_t> parseUnsigned(std::string_view text, unsigned base, std::uint64_t max) noexcept {
  if (text.empty() || text.front() == '_' || text.back() == '_') return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c == '_') continue;
    const std::optional<unsigned> digit = digitValue(c);
    if (!digit || *digit >= base) return std::nullopt;
    // The overflow check can't be left to the comparison with max: 18446744073709551616 would wrap
    // to 0 and pass as a small number.
    if (__builtin_mul_overflow(value, base, &value) || __builtin_add_overflow(value, *digit, &value)) {
      return std::nullopt;
    }
    // Stopping early is sound because a further digit never makes the value smaller.
    if (value > max) return std::nullopt;
  }
  return value;
}

std::optional<std::uint64_t> parseUnsignedWithSign(std::string_view text, std::uint64_t max) noexcept {
  if (text.starts_with('+')) return parseUnsigned(text.substr(1), 10, max);
  if (text.starts_with('-')) {
    const std::optional<std::uint64_t> value = parseUnsigned(text.substr(1), 10, max);
    // An empty optional doesn't equal 0, so a failed parse is refused here too: "-0_0" gives 0,
    // "-1" and "-" give nothing.
    return value == 0u ? value : std::nullopt;
  }
  return parseUnsigned(text, 10, max);
}

std::string_view trimSpaces(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // The bounds are inclusive, hence the + 1: "  a b  " has first 2 and last 4, which makes 3
  // characters.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  // Ranges of different length compare unequal, so a prefix doesn't match.
  return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace nimbrel::terminal::color
