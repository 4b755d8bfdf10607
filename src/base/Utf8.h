#pragma once

// UTF-8 as the keybinding syntax reads and writes it.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::unicode {

constexpr bool isSurrogate(char32_t codepoint) { return codepoint >= 0xD800 && codepoint <= 0xDFFF; }

// The UTF-8 form of a value below 2^21: one byte below 0x80, two below
// 0x800, three below 0x10000, four otherwise. Surrogates get their
// three-byte form; callers that need well-formed text leave them out.
struct Utf8Bytes {
  std::array<char, 4> bytes;
  std::size_t length;

  std::string_view view() const { return {bytes.data(), length}; }
};
[[nodiscard]] Utf8Bytes encodeUtf8(char32_t codepoint) noexcept;

// Writes the code point as UTF-8; a surrogate or a value above U+10FFFF is
// written as U+FFFD.
[[nodiscard]] Result<void> writeCodepoint(input::Writer& out, char32_t codepoint) noexcept;

// The code point when the text is exactly one well-formed UTF-8 sequence
// (no overlong form, no surrogate, at most U+10FFFF).
[[nodiscard]] std::optional<char32_t> onlyCodepoint(std::string_view text) noexcept;

// The well-formed code point the text begins with, which is then dropped
// from the text; nothing, the text unchanged, when it does not begin with one.
[[nodiscard]] std::optional<char32_t> takeCodepoint(std::string_view& text) noexcept;

// Whether the whole text is well-formed UTF-8.
[[nodiscard]] bool isValidUtf8(std::string_view text) noexcept;

}  // namespace nimbrel::unicode
