/*
 * Reads and writes code points in "U+" notation, singly, as ranges and as the left side of a
 * mapping. The iterator works through a list by cutting what it has read off the front of its
 * remaining text, so after an error that text may be partly consumed and reading should not go on.
 */
#include "config/CodepointRange.h"

#include <algorithm>
#include <array>

#include "base/Blanks.h"
#include "base/NumberText.h"

namespace nimbrel::config {

namespace {

constexpr char32_t largest_21_bits = 0x1FFFFF;

void skipBlanks(std::string_view& text) {
  // Text of blanks alone makes the search return npos, which min() turns into the full size,
  // leaving the text empty.
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
}

// "U+" and the hex digits that follow it.
Result<char32_t> takeCodepoint(std::string_view& text) {
  if (!text.starts_with("U+")) return fail(Error::InvalidValue);
  text.remove_prefix(2);
  std::size_t digits = 0;
  while (digits < text.size() && input::digitValue(text[digits], 16)) ++digits;
  // With no hex digit after "U+" this gets an empty text, which is an error.
  const char32_t codepoint = TRY(parseCodepointDigits(text.substr(0, digits)));
  text.remove_prefix(digits);
  return codepoint;
}

}  // namespace

Result<char32_t> parseCodepointDigits(std::string_view digits) noexcept {
  if (digits.empty()) return fail(Error::InvalidValue);
  char32_t value = 0;
  for (const char digit : digits) {
    const std::optional<unsigned> digit_value = input::digitValue(digit, 16);
    if (!digit_value) return fail(Error::InvalidValue);
    value = value * 16 + *digit_value;
    // Checked after each digit, so the value never exceeds 0x1FFFFF before the next multiplication
    // by 16 and cannot overflow, however many digits follow.
    if (value > largest_21_bits) return fail(Error::InvalidValue);
  }
  return value;
}

Result<std::optional<CodepointRange>> CodepointRange::Iterator::next() noexcept {
  if (rest_.empty()) return std::nullopt;
  CodepointRange range;
  // Both ends are set at once, which already completes a range of one code point.
  range.start = range.end = TRY(takeCodepoint(rest_));
  skipBlanks(rest_);
  if (rest_.empty()) return range;
  if (rest_.front() == ',') {
    rest_.remove_prefix(1);
    skipBlanks(rest_);
    // A single code point needs something after its comma, so "U+0041," fails, whereas
    // "U+0041-U+0042," is accepted below.
    if (rest_.empty()) return fail(Error::InvalidValue);
    return range;
  }
  if (rest_.front() != '-') return fail(Error::InvalidValue);
  rest_.remove_prefix(1);
  skipBlanks(rest_);
  range.end = TRY(takeCodepoint(rest_));
  skipBlanks(rest_);
  if (!rest_.empty()) {
    if (rest_.front() != ',') return fail(Error::InvalidValue);
    rest_.remove_prefix(1);
    skipBlanks(rest_);
  }
  if (range.start > range.end) return fail(Error::InvalidValue);
  return range;
}

Result<CodepointMapping> CodepointMapping::split(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  const std::size_t equals = text->find('=');
  if (equals == std::string_view::npos) return fail(Error::InvalidValue);
  return CodepointMapping{trimBlanks(text->substr(0, equals)), trimBlanks(text->substr(equals + 1))};
}

Result<void> formatCodepoint(input::Writer& out, char32_t codepoint) noexcept {
  // Even a full 32-bit value needs only ten characters, "U+" and eight digits.
  std::array<char, 16> buffer;
  const char* const end = fmt::format_to(buffer.data(), "U+{:04X}", std::uint32_t(codepoint));
  return out.write({buffer.data(), end});
}

Result<void> CodepointRange::format(input::Writer& out) const noexcept {
  TRY(formatCodepoint(out, start));
  if (end == start) return {};
  TRY(out.write("-"));
  return formatCodepoint(out, end);
}

}  // namespace nimbrel::config
