#pragma once

// A code point as the UTF-16 units that text lookups of a platform font take.

#include <array>
#include <cstdint>

namespace nimbrel::font {

// Writes the code point's units and returns true when it took two: a code
// point from U+10000 to U+10FFFF becomes a surrogate pair, every other value
// one unit of its low 16 bits (surrogates too, unchecked).
constexpr bool codepointToUtf16(std::uint32_t codepoint, std::array<std::uint16_t, 2>& units) noexcept {
  if (codepoint >= 0x10000 && codepoint <= 0x10FFFF) {
    units[0] = std::uint16_t(0xD800 | ((codepoint - 0x10000) >> 10));
    units[1] = std::uint16_t(0xDC00 | (codepoint & 0x3FF));
    return true;
  }
  units[0] = std::uint16_t(codepoint);
  return false;
}

}  // namespace nimbrel::font
