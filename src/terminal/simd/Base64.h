#pragma once

// Standard base64 (RFC 4648 alphabet) decoding for payloads such as kitty
// graphics data, in the forgiving form: ASCII white space (space, tab, line
// feed, form feed, carriage return) anywhere is skipped, and "=" padding is
// optional but, when present, must complete the last group of four. Bits left
// over in the last character are dropped.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Error.h"

namespace nimbrel::terminal::simd {

// The largest number of bytes `input` can decode to.
std::size_t base64MaxDecodedLength(std::span<const std::uint8_t> input);

// Decodes `input` into `output`, which holds base64MaxDecodedLength(input)
// bytes and may be the input's own memory (decoding in place). Returns the
// number of bytes written; fails with Base64Invalid.
[[nodiscard]] Result<std::size_t> base64Decode(std::span<const std::uint8_t> input, std::uint8_t* output);

}  // namespace nimbrel::terminal::simd
