#pragma once

// Base64 as programs must send it for the clipboard: the standard alphabet,
// whole groups of four with "=" padding, no white space.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::surface {

// Decodes `text`, whose length is a multiple of 4, into `out` and returns
// how many bytes it wrote. On an error the bytes of the groups before the
// bad one are written: InvalidPadding for "=" anywhere but at the end of
// the last group, or set bits left over before it; InvalidCharacter for a
// byte outside the alphabet; NoSpaceLeft when `out` is too short.
[[nodiscard]] Result<std::size_t> decodeStrictBase64(std::string_view text, std::span<std::uint8_t> out) noexcept;

}  // namespace nimbrel::surface
