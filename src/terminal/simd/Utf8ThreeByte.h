#pragma once

// Well-formed characters of three bytes whose lead is not 0xE0, the road of
// nearly all CJK text: a lead from E1 to EF, then two continuation bytes,
// with no surrogate after ED. Shared by the decoder and its kernels.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nimbrel::terminal::simd {

constexpr bool isCommonThreeByte(const std::uint8_t* bytes) {
  const std::uint8_t lead = bytes[0];
  const auto continuation = [](std::uint8_t byte) { return (byte & 0xC0) == 0x80; };
  return std::uint8_t(lead - 0xE1) < 0x0F && continuation(bytes[1]) && continuation(bytes[2]) &&
         (lead != 0xED || bytes[1] < 0xA0);
}

constexpr char32_t threeByteCodepoint(const std::uint8_t* bytes) {
  return char32_t(bytes[0] & 0x0F) << 12 | (bytes[1] & 0x3Fu) << 6 | (bytes[2] & 0x3Fu);
}

// As both of the above for the character in the low three bytes of `word`:
// the code point, or 0 when it is not such a character.
inline char32_t commonThreeByteOfWord(std::uint32_t word) {
  const std::uint32_t lead = word & 0xFF;
  const bool continued = (word & 0xC0C000u) == 0x808000u;
  const bool surrogate = lead == 0xED && (word & 0x2000u) != 0;
  if (lead - 0xE1u >= 0x0Fu || !continued || surrogate) return 0;
  return char32_t((lead & 0x0F) << 12 | (word & 0x3F00u) >> 2 | (word & 0x3F0000u) >> 16);
}

// Decodes the characters of this kind that `bytes` starts with, from `from`
// characters on, into `out`: how many there are in all. A word at a time
// while four bytes are left, so no call is made per character.
inline std::size_t widenThreeByteFrom(const std::uint8_t* bytes, std::size_t from, std::size_t length,
                                      char32_t* out) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
  std::size_t count = from;
  for (std::size_t at = 3 * count; length - at >= 4; at += 3, ++count) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes + at, sizeof word);
    const char32_t codepoint = commonThreeByteOfWord(word);
    if (codepoint == 0) return count;
    out[count] = codepoint;
  }
  const std::size_t at = 3 * count;
  if (length - at >= 3 && isCommonThreeByte(bytes + at)) out[count++] = threeByteCodepoint(bytes + at);
  return count;
}

}  // namespace nimbrel::terminal::simd
