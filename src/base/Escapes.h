#pragma once

// Backslash escapes in configuration text: \" \' \\ \n \r \t, \x and two hex
// digits, and \u{...} with one or more hex digits up to 10FFFF.

#include <cstddef>
#include <expected>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::config::escapes {

struct InvalidEscape {
  // The text ends inside the escape ("\", "\x4", "\u{12"); otherwise a byte
  // of it is wrong.
  bool unfinished;
  // Where the escape's backslash stands.
  std::size_t position;
};

// Reads the escape whose backslash is text[index], and moves `index` past it.
[[nodiscard]] std::expected<char32_t, InvalidEscape> parseOne(std::string_view text, std::size_t& index) noexcept;

// Copies the text into `buffer` with every escape replaced by its value in
// UTF-8 ("\xff" gives C3 BF). InvalidString for an invalid escape,
// Utf8CannotEncodeSurrogateHalf for a surrogate, OutOfMemory when the buffer
// is full; a buffer as long as the text always suffices.
[[nodiscard]] Result<std::string_view> decodeInto(std::span<char> buffer, std::string_view text) noexcept;

}  // namespace nimbrel::config::escapes
