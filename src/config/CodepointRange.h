#pragma once

// A range of code points as the code point maps write it: "U+E000-U+E0FF",
// or "U+2500" for one code point.

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::config {

struct CodepointRange {
  // Both included; 21 bits each, start <= end.
  char32_t start = 0;
  char32_t end = 0;

  // Reads a list of ranges separated by "," ("U+0041-U+005A, U+00C0"), with
  // spaces and tabs allowed around "-" and ",". The caller trims the list.
  class Iterator {
   public:
    explicit Iterator(std::string_view text) noexcept : rest_(text) {}

    // The next range, or nothing at the end of the text. InvalidValue for
    // anything but "U+" and hex digits where a code point stands, for a
    // value above 21 bits, for a "," after a single code point that nothing
    // follows, and for a start above the end.
    [[nodiscard]] Result<std::optional<CodepointRange>> next() noexcept;

   private:
    std::string_view rest_;
  };

  // A code point map's entry text split at its first "=": the range list
// before it and what the ranges map to after it, each trimmed of spaces and
// tabs. ValueRequired without a text, InvalidValue without "=".
struct CodepointMapping {
  std::string_view ranges;
  std::string_view target;

  [[nodiscard]] static Result<CodepointMapping> split(std::optional<std::string_view> text) noexcept;
};

// "U+" and at least four upper-case hex digits, then "-" and the end in
  // the same way when the range holds more than one code point.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

  friend constexpr bool operator==(CodepointRange, CodepointRange) = default;
};

// A code point map's entry text split at its first "=": the range list
// before it and what the ranges map to after it, each trimmed of spaces and
// tabs. ValueRequired without a text, InvalidValue without "=".
struct CodepointMapping {
  std::string_view ranges;
  std::string_view target;

  [[nodiscard]] static Result<CodepointMapping> split(std::optional<std::string_view> text) noexcept;
};

// "U+" and at least four upper-case hex digits: "U+0041", "U+1F600".
[[nodiscard]] Result<void> formatCodepoint(input::Writer& out, char32_t codepoint) noexcept;

// The hex digits after "U+" as a code point of at most 21 bits.
[[nodiscard]] Result<char32_t> parseCodepointDigits(std::string_view digits) noexcept;

}  // namespace nimbrel::config
