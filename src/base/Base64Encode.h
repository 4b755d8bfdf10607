#pragma once

// Standard base64 encoding (RFC 4648 alphabet, "=" padding), as OSC 52 sends
// clipboard text. The decoder lives with the terminal's SIMD kernels.

#include <cstddef>
#include <span>
#include <string_view>

namespace nimbrel {

// The length of the encoded form of `length` bytes: four characters for
// every three bytes or part of three.
constexpr std::size_t base64EncodedLength(std::size_t length) noexcept { return (length + 2) / 3 * 4; }

// Writes the encoded form of `bytes` into `output`, which holds exactly
// base64EncodedLength(bytes.size()) characters.
void base64Encode(std::string_view bytes, std::span<char> output) noexcept;

}  // namespace nimbrel
