/*
 * Reads integers and floats from text and writes floats back in their shortest plain form. Both
 * readers take the sign first and parse the rest as a magnitude; integers are accumulated digit by
 * digit against a limit, while floats go through from_chars once separators are removed.
 * digitValue() decides for both what counts as a digit in a base.
 */
#include "base/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>

namespace nimbrel::input {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only the text is folded, so the word must be given in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lowerAscii(text[i]) != lower_word[i]) return false;
  }
  return true;
}

// Removes a leading "+" or "-"; true for "-".
bool takeSign(std::string_view& text) {
  // At most one sign is taken: "+-1" leaves "-1", whose sign then fails as a digit.
  if (text.starts_with('+') || text.starts_with('-')) {
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
  }
  return false;
}

// Removes the prefix and gives its base. A leading zero alone means nothing, so "010" stays
// decimal, and "0x" leaves an empty text for parseDigits() to reject.
unsigned takeBasePrefix(std::string_view& text) {
  if (text.size() < 2 || text[0] != '0') return 10;
  constexpr std::array<std::pair<char, unsigned>, 3> prefixes = {{{'x', 16}, {'o', 8}, {'b', 2}}};
  for (const auto& [letter, base] : prefixes) {
    if (lowerAscii(text[1]) == letter) {
      text.remove_prefix(2);
      return base;
    }
  }
  return 10;
}

// Only the ends are checked for "_", so "1__0" reads as 10. The limit is tested after each digit:
// with 32767, "99999x" overflows at the fifth 9 and the x is never reached.
Result<std::uint64_t> parseDigits(std::string_view digits, unsigned base, std::uint64_t most) {
  if (digits.empty() || digits.front() == '_' || digits.back() == '_') return fail(Error::InvalidCharacter);
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    const std::optional<unsigned> digit = digitValue(c, base);
    if (!digit) return fail(Error::InvalidCharacter);
    // The overflow checks are needed besides the limit, because with the largest 64-bit limit a
    // wrapped value would never compare as greater.
    if (__builtin_mul_overflow(value, base, &value) || __builtin_add_overflow(value, *digit, &value) ||
        value > most) {
      return fail(Error::Overflow);
    }
  }
  return value;
}

// The number without its digit separators, in `out`; nothing when a "_" does
// not stand between two digits or the text does not fit.
std::optional<std::string_view> withoutSeparators(std::string_view text, unsigned base, std::span<char> out) {
  // A text without separators is returned as it is, so the buffer's size limits only texts that
  // contain a "_".
  if (text.find('_') == std::string_view::npos) return text;
  if (text.size() > out.size()) return std::nullopt;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '_') {
      out[length++] = text[i];
      continue;
    }
    // Stricter than for integers: in "1__0" the neighbour of a "_" is another "_", so the text is
    // rejected.
    if (i == 0 || i + 1 == text.size() || !digitValue(text[i - 1], base) || !digitValue(text[i + 1], base)) {
      return std::nullopt;
    }
  }
  return std::string_view(out.data(), length);
}

// Expects the sign to be gone already. A second one fails the check of the first character, where
// from_chars would have accepted a "-".
template <std::floating_point T>
Result<T> parseMagnitude(std::string_view text) {
  if (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity")) {
    return std::numeric_limits<T>::infinity();
  }
  if (equalsIgnoringCase(text, "nan")) return std::numeric_limits<T>::quiet_NaN();

  unsigned base = 10;
  auto format = std::chars_format::general;
  // from_chars does not take the "0x" itself, so it is removed here. A bare "0x" is left alone and
  // fails later, as only its 0 is read.
  if (text.size() > 2 && text[0] == '0' && lowerAscii(text[1]) == 'x') {
    text.remove_prefix(2);
    base = 16;
    format = std::chars_format::hex;
  }
  // from_chars would also read its own spellings of infinity and NaN here.
  if (text.empty() || !(digitValue(text[0], base) || text[0] == '.')) return fail(Error::InvalidCharacter);
  std::array<char, 512> buffer;
  const std::optional<std::string_view> number = withoutSeparators(text, base, buffer);
  if (!number) return fail(Error::InvalidCharacter);

  T value{};
  const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), value, format);
  // Reported for values too large and too small alike, such as 1e50 for a float.
  if (error == std::errc::result_out_of_range) return fail(Error::Overflow);
  // from_chars stops at the first byte it cannot use, so "14.5pt" succeeds with the end before the
  // p; only a full read counts.
  if (error != std::errc{} || end != number->data() + number->size()) return fail(Error::InvalidCharacter);
  return value;
}

}  // namespace

// Starting from the base itself makes a byte that is neither digit nor letter fail the same test
// as a digit too large: in base 16, f is 15 and passes, g is 16 and does not.
std::optional<unsigned> digitValue(char c, unsigned base) noexcept {
  unsigned value = base;
  if (c >= '0' && c <= '9') value = unsigned(c - '0');
  if (c >= 'a' && c <= 'z') value = unsigned(c - 'a' + 10);
  if (c >= 'A' && c <= 'Z') value = unsigned(c - 'A' + 10);
  if (value >= base) return std::nullopt;
  return value;
}

Result<detail::SignedMagnitude> detail::parseSignedMagnitude(std::string_view text, IntegerSyntax syntax,
                                                            std::uint64_t most_positive,
                                                            std::uint64_t most_negative) noexcept {
  const bool negative = takeSign(text);
  const unsigned base = syntax.base_prefixes ? takeBasePrefix(text) : 10;
  // An unsigned type reads "-0" as 0: every digit must be zero.
  const std::uint64_t magnitude = TRY(parseDigits(text, base, negative ? most_negative : most_positive));
  return SignedMagnitude{negative, magnitude};
}

template <std::floating_point T>
Result<T> parseFloat(std::string_view text) noexcept {
  const bool negative = takeSign(text);
  const T magnitude = TRY(parseMagnitude<T>(text));
  // The sign is applied last, so "-0" gives a negative zero and "-inf" needs no case of its own.
  return negative ? -magnitude : magnitude;
}

template <std::floating_point T>
Result<void> writeShortestFloat(Writer& out, T value) noexcept {
  // Handled apart because to_chars may add a sign or further detail to a NaN.
  if (std::isnan(value)) return out.write("nan");
  // Wide enough for the longest shortest fixed form of a double: a sign and
  // 309 integer digits, or "0." and the 324 fraction digits of 5e-324.
  std::array<char, 400> text;
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc{}) return fail(Error::WriteFailed);
  return out.write({text.data(), std::size_t(end - text.data())});
}

// The float templates are defined in this source and not in the header, so only the types
// instantiated here can be linked.
template Result<float> parseFloat<float>(std::string_view) noexcept;
template Result<double> parseFloat<double>(std::string_view) noexcept;
template Result<void> writeShortestFloat<float>(Writer&, float) noexcept;
template Result<void> writeShortestFloat<double>(Writer&, double) noexcept;

}  // namespace nimbrel::input
