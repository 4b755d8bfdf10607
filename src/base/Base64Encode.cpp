/*
 * Packs three input bytes at a time into a 24-bit group and writes it as four 6-bit indexes into
 * the alphabet.
 */
#include "base/Base64Encode.h"

#include <cstdint>

namespace nimbrel {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void base64Encode(std::string_view bytes, std::span<char> output) noexcept {
  // Reads past the end as zero, so a short last group is filled up with zero bits: "f" becomes
  // 0x660000, giving indexes 25 and 32, "Zg", then "==".
  const auto byte = [&](std::size_t i) { return i < bytes.size() ? std::uint32_t(std::uint8_t(bytes[i])) : 0u; };
  char* out = output.data();
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    const std::size_t present = bytes.size() - i;  // 1, 2, or 3 and more
    out[0] = alphabet[group >> 18];
    out[1] = alphabet[group >> 12 & 0x3F];
    out[2] = present > 1 ? alphabet[group >> 6 & 0x3F] : '=';
    out[3] = present > 2 ? alphabet[group & 0x3F] : '=';
    out += 4;
  }
}

}  // namespace nimbrel
