/*
 * Turns bytes into padded base64 and back, three bytes to four characters at a time. Both
 * directions rest on one alphabet: the encoder indexes it, and the decoder uses its inverse, a
 * table built at compile time.
 */
#include "base/Base64.h"

#include <array>

namespace vorlix {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::uint8_t invalid = 0xff;

constexpr std::array<std::uint8_t, 256> decoding = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(invalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
  return table;
}();

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Missing bytes count as zero: "f" gives 0x660000, whose top two sextets are 25 and 32, hence
    // "Zg==".
    const std::uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
    text += alphabet[group >> 18 & 63];
    text += alphabet[group >> 12 & 63];
    text += left > 1 ? alphabet[group >> 6 & 63] : '=';
    text += left > 2 ? alphabet[group & 63] : '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be padded; an earlier '=' is looked up like any character and
    // refused. "Zg==" counts 2 and yields one byte. "Zg=a" counts 1, so its '=' at index 2 is
    // looked up and refused too.
    const std::size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const bool padded = k >= 4 - padding;
      const std::uint8_t value = padded ? 0 : decoding[static_cast<unsigned char>(text[i + k])];
      if (value == invalid) return std::nullopt;
      group = group << 6 | value;
    }
    bytes.push_back(group >> 16 & 0xff);
    if (padding < 2) bytes.push_back(group >> 8 & 0xff);
    if (padding < 1) bytes.push_back(group & 0xff);
  }
  return bytes;
}

}  // namespace vorlix
