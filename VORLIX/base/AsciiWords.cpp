/*
 * Scans and lowers text in words of eight bytes, then finishes the remaining bytes one at a time.
 * Loads and stores go through memcpy, so the text needs no alignment.
 */
#include "base/AsciiWords.h"

#include <cstdint>
#include <cstring>

namespace vorlix {

namespace {

constexpr std::uint64_t every_byte = 0x0101'0101'0101'0101;
constexpr std::uint64_t high_bits = 0x8080'8080'8080'8080;

}  // namespace

std::size_t firstNonAscii(std::string_view text, std::size_t from) {
  std::size_t at = from;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    // The word only tells that one of its eight bytes is not ASCII; the byte loop below finds
    // which, whatever the byte order.
    if ((word & high_bits) != 0) break;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return at;
  }
  return text.size();
}

// A byte below 0x80 whose low seven bits lie in 'A'…'Z' gains 0x20.
void lowerAscii(std::string_view from, char* to) {
  std::size_t at = 0;
  for (; at + 8 <= from.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, from.data() + at, 8);
    const std::uint64_t low = word & ~high_bits;
    const std::uint64_t fromA = low + (0x80 - 'A') * every_byte;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * every_byte;
    // Bit 7 of a byte in fromA is set from 'A' up, in pastZ from '[' up: 'Z' gives 0x5A + 0x25 =
    // 0x7F, '[' gives 0x80. The sums stay below 0x100, so nothing carries into the next byte.
    // ~word drops bytes such as 0xC1, whose low bits look like 'A'. What is left is 0x80 per
    // capital, and shifted by 2 that is the 0x20 to add.
    const std::uint64_t capitals = fromA & ~pastZ & ~word & high_bits;
    word |= capitals >> 2;
    std::memcpy(to + at, &word, 8);
  }
  for (; at < from.size(); ++at) {
    const char c = from[at];
    to[at] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  }
}

}  // namespace vorlix
