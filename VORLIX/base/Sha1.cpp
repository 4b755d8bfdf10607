/*
 * The message is copied, padded to whole 64-byte blocks and folded block by block into five 32-bit
 * words, each block starting from the state the one before it left. Words are read and written
 * high byte first by shifts, so the host's byte order does not matter.
 */
#include "base/Sha1.h"

#include <bit>
#include <vector>

namespace vorlix {
namespace {

constexpr std::size_t block_size = 64;

std::uint32_t bigEndianWord(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | std::uint32_t{at[3]};
}

void compress(std::array<std::uint32_t, 5>& state, const std::uint8_t* block) {
  std::array<std::uint32_t, 80> w{};
  for (std::size_t i = 0; i < 16; ++i) w[i] = bigEndianWord(block + 4 * i);
  // Every later word mixes four earlier ones, the farthest 16 back, so the block's own 16 words
  // must be in place first.
  for (std::size_t i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  auto [a, b, c, d, e] = state;
  for (std::size_t i = 0; i < 80; ++i) {
    std::uint32_t f = 0;
    std::uint32_t k = 0;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const std::uint32_t next = std::rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = next;
  }
  // The rounds worked on copies; adding them to the old state chains the blocks. Unsigned sums
  // wrap at 32 bits, as the algorithm needs.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

Sha1Digest sha1(std::span<const std::uint8_t> bytes) {
  std::array<std::uint32_t, 5> state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  // The message, a 1 bit, zeros up to 8 bytes short of a block, then its
  // length in bits.
  std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
  // Three bytes get this one, 52 zeros and 8 length bytes: 64. A message of 56 bytes has no room
  // left for the length and grows to 128.
  padded.push_back(0x80);
  while (padded.size() % block_size != block_size - 8) padded.push_back(0);
  const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
  for (int shift = 56; shift >= 0; shift -= 8) padded.push_back(static_cast<std::uint8_t>(bits >> shift));
  for (std::size_t at = 0; at < padded.size(); at += block_size) compress(state, padded.data() + at);
  Sha1Digest digest{};
  for (std::size_t i = 0; i < state.size(); ++i) {
    for (std::size_t j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * j));
  }
  return digest;
}

}  // namespace vorlix
