/*
 * Decodes base64 one group of four characters at a time, packing six-bit values into an integer
 * and cutting whole bytes from its top.
 */
#include "surface/StrictBase64.h"

namespace nimbrel::surface {

namespace {

int sextet(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Result<std::size_t> decodeStrictBase64(std::string_view text, std::span<std::uint8_t> out) noexcept {
  std::size_t written = 0;
  for (std::size_t group = 0; group + 4 <= text.size(); group += 4) {
    const bool last = group + 4 == text.size();
    std::uint32_t bits = 0;
    int sextets = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[group + k];
      // Tested before `sextet`, which gives -1 for "=" too and would turn padding into
      // InvalidCharacter.
      if (c == '=') {
        // One or two "=" close the last group, never fewer than two sextets.
        if (!last || k < 2) return std::unexpected(Error::InvalidPadding);
        for (int rest = k + 1; rest < 4; ++rest) {
          if (text[group + rest] != '=') return std::unexpected(Error::InvalidPadding);
        }
        break;
      }
      const int value = sextet(c);
      if (value < 0) return std::unexpected(Error::InvalidCharacter);
      bits = bits << 6 | std::uint32_t(value);
      ++sextets;
    }
    // For "QQ==" two sextets of 16 make `bits` 1040: 12 bits hold one byte with 4 spare, and 1040
    // >> 4 is 65, "A".
    const int bytes = sextets * 6 / 8;
    const int spare = sextets * 6 - bytes * 8;
    if (written + std::size_t(bytes) > out.size()) return std::unexpected(Error::NoSpaceLeft);
    for (int b = 0; b < bytes; ++b) out[written++] = std::uint8_t(bits >> (spare + 8 * (bytes - 1 - b)));
    // Nonzero spare bits would let several texts decode to the same bytes: "QR==" also yields 65
    // but leaves a 1 here.
    if ((bits & ((1u << spare) - 1)) != 0) return std::unexpected(Error::InvalidPadding);
  }
  return written;
}

}  // namespace nimbrel::surface
