#pragma once

// Strict base64 (RFC 4648 alphabet, "=" padding) for the clipboard text a
// terminal reports: unlike the core's forgiving decoder it takes no white
// space and requires whole groups of four.

#include <cstddef>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::tui {

// The number of bytes `source` decodes to: three per group of four, less one
// for each of up to two trailing "=". InvalidPadding when its length is no
// multiple of four; InvalidCharacter for a byte outside the alphabet or an
// "=" anywhere but the end.
[[nodiscard]] Result<std::size_t> base64DecodedLength(std::string_view source) noexcept;

// Decodes `source` into `destination`, which holds exactly
// base64DecodedLength(source) bytes.
[[nodiscard]] Result<void> decodeBase64(std::span<char> destination, std::string_view source) noexcept;

}  // namespace nimbrel::tui
