#pragma once

// Numbers as the configuration and the keybinding syntax write them.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::input {

// The value of a digit in `base` (2 to 36; letters in either case), if `c`
// is one.
[[nodiscard]] std::optional<unsigned> digitValue(char c, unsigned base) noexcept;

struct IntegerSyntax {
  // Also "0x", "0o" and "0b" (the letter in either case) before the digits.
  bool base_prefixes = false;
};

namespace detail {

struct SignedMagnitude {
  bool negative;
  std::uint64_t magnitude;
};

// The sign and the digits' value, which must not exceed `most_positive`, or
// `most_negative` after a "-".
[[nodiscard]] Result<SignedMagnitude> parseSignedMagnitude(std::string_view text, IntegerSyntax syntax,
                                                           std::uint64_t most_positive,
                                                           std::uint64_t most_negative) noexcept;

}  // namespace detail

// An optional "+" or "-", then digits; "_" may stand between digits but not
// first or last. An unsigned type takes "-" only before a zero. A byte that is
// no digit is InvalidCharacter, a value the type cannot hold Overflow (found
// left to right, as the digits are read).
template <std::integral T>
[[nodiscard]] Result<T> parseInteger(std::string_view text, IntegerSyntax syntax = {}) noexcept {
  using Limits = std::numeric_limits<T>;
  const std::uint64_t most_negative = Limits::is_signed ? std::uint64_t(Limits::max()) + 1 : 0;
  const detail::SignedMagnitude value =
      TRY(detail::parseSignedMagnitude(text, syntax, std::uint64_t(Limits::max()), most_negative));
  return value.negative ? T(0 - value.magnitude) : T(value.magnitude);
}

// An optional "+" or "-", then decimal digits with an optional fraction and
// exponent ("e" or "E"), a hexadecimal form after "0x" with an optional "p"
// exponent, or "inf", "infinity" or "nan" in any letter case. "_" may stand
// between two digits. Nothing may follow the number. InvalidCharacter for a
// malformed text, Overflow for a value outside the type's range either way.
template <std::floating_point T>
[[nodiscard]] Result<T> parseFloat(std::string_view text) noexcept;

// The shortest decimal text that reads back as the same value, without
// exponent: "1", "0.5", "-1.5"; "inf", "-inf" and "nan".
template <std::floating_point T>
[[nodiscard]] Result<void> writeShortestFloat(Writer& out, T value) noexcept;

}  // namespace nimbrel::input
