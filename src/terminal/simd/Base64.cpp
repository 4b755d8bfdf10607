/*
 * Turns base64 text into bytes through a 256-entry table that gives each input byte either its
 * sextet or a marker above 63. The decoder takes four characters at once while no group is
 * pending, and goes one character at a time when white space or a marker breaks the run. Once it
 * meets padding or the end, it checks the tail and writes the bytes of a partial group. It does
 * not check the output's size, so the caller sizes the buffer with the length bound first.
 */
#include "terminal/simd/Base64.h"

#include <array>
#include <string_view>

namespace nimbrel::terminal::simd {
namespace {

// Values of the sextet table that are not sextets.
constexpr std::uint8_t invalid = 0xFF;
constexpr std::uint8_t white_space = 0xFE;
constexpr std::uint8_t padding = 0xFD;

// Bytes not named here, 0x80 and above included, stay invalid.
constexpr std::array<std::uint8_t, 256> sextets = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(invalid);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[std::uint8_t(alphabet[i])] = std::uint8_t(i);
  for (const char c : std::string_view(" \t\n\f\r")) table[std::uint8_t(c)] = white_space;
  table['='] = padding;
  return table;
}();

// Writes the 24 bits of a full group, highest byte first: "YWJj" is 24, 22, 9, 35, which packs to
// 0x616263, "abc".
void writeGroup(std::uint32_t group, std::uint8_t* out) {
  out[0] = std::uint8_t(group >> 16);
  out[1] = std::uint8_t(group >> 8);
  out[2] = std::uint8_t(group);
}

}  // namespace

std::size_t base64MaxDecodedLength(std::span<const std::uint8_t> input) {
  std::size_t n = input.size();
  if (n > 0 && input[n - 1] == '=') n -= n > 1 && input[n - 2] == '=' ? 2 : 1;
  // Two leftover characters hold one whole byte and three hold two; a single one holds only six
  // bits and adds nothing. "YWJjZA==" drops to 6 characters: 3 + 1 = 4.
  const std::size_t rest = n % 4;
  return n / 4 * 3 + (rest > 1 ? rest - 1 : 0);
}

Result<std::size_t> base64Decode(std::span<const std::uint8_t> input, std::uint8_t* output) {
  const std::uint8_t* in = input.data();
  const std::size_t length = input.size();
  std::size_t read = 0;
  std::size_t written = 0;
  std::uint32_t group = 0;
  unsigned group_size = 0;  // sextets in `group`
  // Every byte is read before the output position reaches it, so the output
  // may overlay the input.
  while (read < length) {
    // Only with no sextets pending, or the four characters would straddle two groups.
    if (group_size == 0 && read + 4 <= length) {
      const std::uint8_t a = sextets[in[read]], b = sextets[in[read + 1]], c = sextets[in[read + 2]],
                         d = sextets[in[read + 3]];
      // The markers all have bits above the low six, so the OR stays below 64 only when all four
      // are sextets.
      if ((a | b | c | d) < 64) {
        writeGroup(std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | d, output + written);
        read += 4;
        written += 3;
        continue;
      }
    }
    const std::uint8_t value = sextets[in[read]];
    // `read` stays on the "=", so the loop below counts it.
    if (value == padding) break;
    if (value == invalid) return fail(Error::Base64Invalid);
    ++read;
    if (value == white_space) continue;
    group = group << 6 | value;
    if (++group_size == 4) {
      writeGroup(group, output + written);
      written += 3;
      group = 0;
      group_size = 0;
    }
  }

  unsigned pads = 0;
  for (; read < length; ++read) {
    const std::uint8_t value = sextets[in[read]];
    if (value == white_space) continue;
    if (value != padding || ++pads > 2) return fail(Error::Base64Invalid);
  }
  // Six bits cannot fill a byte, so a lone character fails. "YQ=" fails because 2 + 1 is not 4,
  // and "==" because 0 + 2 is not.
  if (group_size == 1 || (pads > 0 && group_size + pads != 4)) return fail(Error::Base64Invalid);
  // Two sextets are 12 bits, of which the top 8 are kept; three are 18 bits, of which the top 16
  // are kept. "YQ" gives 24 << 6 | 16 = 1552, and 1552 >> 4 is 97, "a".
  if (group_size == 2) {
    output[written++] = std::uint8_t(group >> 4);
  } else if (group_size == 3) {
    output[written++] = std::uint8_t(group >> 10);
    output[written++] = std::uint8_t(group >> 2);
  }
  return written;
}

}  // namespace nimbrel::terminal::simd
