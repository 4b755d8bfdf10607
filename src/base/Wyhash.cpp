/*
 * Hashes bytes by mixing 48-byte blocks into three lanes, then the remaining tail, then the total
 * length. hash runs these steps directly on the input, while update and final run the same helpers
 * over window_. Both ways must cut the input at the same places to agree. update carries the
 * lanes, the length and the unmixed bytes between calls; final only reads them.
 */
#include "base/Wyhash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace nimbrel {

namespace {

static_assert(std::endian::native == std::endian::little, "words are read as little-endian");

constexpr std::array<std::uint64_t, 4> secret = {
    0xa0761d6478bd642full,
    0xe7037ed1a0b428dbull,
    0x8ebc6af09c88c6e3ull,
    0x589965cc75374cc3ull,
};

std::uint64_t read8(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Widened to 64 bits so that smallInput can shift the word left by 32 without losing it.
std::uint64_t read4(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

__extension__ typedef unsigned __int128 Uint128;

// The 128-bit product of a and b, as (low, high) halves.
std::pair<std::uint64_t, std::uint64_t> multiply(std::uint64_t a, std::uint64_t b) {
  const Uint128 product = Uint128{a} * b;
  return {static_cast<std::uint64_t>(product), static_cast<std::uint64_t>(product >> 64)};
}

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  const auto [low, high] = multiply(a, b);
  return low ^ high;
}

std::uint64_t initialSeed(std::uint64_t seed) { return seed ^ mix(seed ^ secret[0], secret[1]); }

void round(std::array<std::uint64_t, 3>& lanes, const std::uint8_t* block) {
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
    const std::uint8_t* p = block + 16 * lane;
    lanes[lane] = mix(read8(p) ^ secret[lane + 1], read8(p + 8) ^ lanes[lane]);
  }
}

struct Pair {
  std::uint64_t a;
  std::uint64_t b;
};

// Inputs of at most 16 bytes are read whole, as overlapping 4-byte or single-byte samples.
Pair smallInput(const std::uint8_t* p, std::size_t length) {
  if (length >= 4) {
    // The offset is 0 for 4 to 7 bytes, 4 for 8 to 15 and 8 for 16. With 10 bytes the reads start
    // at 0, 4, 6 and 2, which together cover the input.
    const std::size_t quarter = (length >> 3) << 2;
    const std::uint8_t* last = p + length - 4;
    return {(read4(p) << 32) | read4(p + quarter), (read4(last) << 32) | read4(last - quarter)};
  }
  if (length > 0) {
    // A single byte fills all three places; with two, the second is used twice.
    return {(std::uint64_t{p[0]} << 16) | (std::uint64_t{p[length >> 1]} << 8) | p[length - 1], 0};
  }
  return {0, 0};
}

// The last 1 to 48 bytes of a longer input, at p. The final pair is the last 16
// bytes, which may start before p (the caller keeps them readable).
Pair tail(std::uint64_t& seed, const std::uint8_t* p, std::size_t remaining) {
  // With 40 bytes, two steps take 32, and the final pair rereads 8 of them along with the last 8.
  while (remaining > 16) {
    seed = mix(read8(p) ^ secret[1], read8(p + 8) ^ seed);
    p += 16;
    remaining -= 16;
  }
  return {read8(p + remaining - 16), read8(p + remaining - 8)};
}

std::uint64_t finish(Pair pair, std::uint64_t seed, std::uint64_t length) {
  const auto [low, high] = multiply(pair.a ^ secret[1], pair.b ^ seed);
  return mix(low ^ secret[0] ^ length, high ^ secret[1]);
}

}  // namespace

Wyhash::Wyhash(std::uint64_t seed) noexcept {
  const std::uint64_t initial = initialSeed(seed);
  lanes_ = {initial, initial, initial};
}

void Wyhash::update(std::span<const std::uint8_t> bytes) noexcept {
  length_ += bytes.size();
  std::uint8_t* pending = window_.data() + look_behind;
  // A block is mixed only once more input follows it: the last bytes of the
  // whole input always go through the tail.
  while (pending_ + bytes.size() > block_size) {
    const std::size_t take = block_size - pending_;
    const std::uint8_t* block = bytes.data();
    // With nothing pending, a whole block is mixed straight from the input without a copy.
    if (pending_ != 0) {
      std::ranges::copy(bytes.first(take), pending + pending_);
      block = pending;
    }
    round(lanes_, block);
    // Keeps the block's last 16 bytes directly before the pending area, where tail may reach back
    // for them.
    std::memcpy(window_.data(), block + block_size - look_behind, look_behind);
    pending_ = 0;
    bytes = bytes.subspan(take);
  }
  // The loop leaves at most 48 bytes in all, so they fit.
  std::ranges::copy(bytes, pending + pending_);
  pending_ += bytes.size();
}

std::uint64_t Wyhash::final() const noexcept {
  const std::uint8_t* pending = window_.data() + look_behind;
  // No block has been mixed at this length, so pending_ equals length_ and every lane still holds
  // the initial seed.
  if (length_ <= 16) return finish(smallInput(pending, pending_), lanes_[0], length_);
  std::uint64_t seed = length_ > block_size ? lanes_[0] ^ lanes_[1] ^ lanes_[2] : lanes_[0];
  const Pair pair = tail(seed, pending, pending_);
  return finish(pair, seed, length_);
}

std::uint64_t Wyhash::hash(std::span<const std::uint8_t> bytes, std::uint64_t seed) noexcept {
  const std::uint8_t* p = bytes.data();
  std::size_t remaining = bytes.size();
  seed = initialSeed(seed);
  if (remaining <= 16) return finish(smallInput(p, remaining), seed, remaining);
  // Exactly 48 bytes skip the lanes, matching the comparison in final. With 100 bytes two rounds
  // run and 4 bytes are left for tail.
  if (remaining > block_size) {
    std::array<std::uint64_t, 3> lanes = {seed, seed, seed};
    do {
      round(lanes, p);
      p += block_size;
      remaining -= block_size;
    } while (remaining > block_size);
    seed = lanes[0] ^ lanes[1] ^ lanes[2];
  }
  const Pair pair = tail(seed, p, remaining);
  return finish(pair, seed, bytes.size());
}

}  // namespace nimbrel
