#pragma once

// Reading the words and numbers of protocol text (colour specifications and
// OSC parameters): the program's general unsigned-integer reader and two
// ASCII helpers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel::terminal::color {

// Reads `text` as an unsigned number in `base` (2 to 16; letters in either
// case) no larger than `max`. A "_" may stand between two digits and is
// skipped; a sign, an empty text or a "_" first or last is not a number.
[[nodiscard]] std::optional<std::uint64_t> parseUnsigned(std::string_view text, unsigned base,
                                                         std::uint64_t max) noexcept;

// As parseUnsigned in base 10, also accepting a leading "+", and a leading "-"
// when every digit is 0.
[[nodiscard]] std::optional<std::uint64_t> parseUnsignedWithSign(std::string_view text,
                                                                 std::uint64_t max) noexcept;

// `text` without the spaces (0x20) at its start and its end.
[[nodiscard]] std::string_view trimSpaces(std::string_view text) noexcept;

[[nodiscard]] bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept;

}  // namespace nimbrel::terminal::color
