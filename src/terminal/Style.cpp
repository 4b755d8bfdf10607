#include "terminal/Style.h"

namespace nimbrel::terminal {

std::uint64_t Style::hash() const {
  // The style packed as a 112-bit key, from bit 0: the three colour tags (8
  // bits each), the three colour values (24 bits each), the flags (16 bits).
  // Its two 64-bit halves are folded together and mixed.
  const std::uint64_t fg = fg_color.packedValue();
  const std::uint64_t bg = bg_color.packedValue();
  const std::uint64_t underline = underline_color.packedValue();
  const std::uint64_t low = std::uint64_t(fg_color.tag) | (std::uint64_t(bg_color.tag) << 8) |
                            (std::uint64_t(underline_color.tag) << 16) | (fg << 24) | (bg << 48);
  const std::uint64_t high = (bg >> 16) | (underline << 8) | (std::uint64_t{flags.bits} << 32);

  constexpr std::uint64_t multiplier = 0xBEA225F9EB34556D;
  std::uint64_t x = low ^ high;
  x ^= x >> 32;
  x *= multiplier;
  x ^= x >> 29;
  x *= multiplier;
  x ^= x >> 32;
  x *= multiplier;
  x ^= x >> 29;
  return x;
}

}  // namespace nimbrel::terminal
