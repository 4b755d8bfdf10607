/*
 * Makes, parses and prints 16-byte identifiers. Random ones draw on a per-thread pool refilled
 * from the kernel, while stableUUID and nameBasedUUID derive theirs from their input, so equal
 * input gives equal identifiers. The bytes are held in printing order, which string writes out and
 * fromString reads back.
 */
#include "base/UUID.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/Logger.h"
#include "base/Sha1.h"
#include "base/SystemRandom.h"

namespace vorlix {

namespace {

void fillFromKernel(std::uint8_t* bytes, std::size_t size) {
  if (systemRandomBytes({bytes, size})) return;
  // An identifier that may repeat would merge two panes: never hand one out.
  Logger("UUID").fault("getrandom failed: errno {}", errno);
  std::abort();
}

// Kernel randomness fetched 256 identifiers at a time: a call per identifier
// was most of the cost of building a long list of palette options. A forked
// child drops what its parent had fetched, so the two never share a byte.
std::atomic<unsigned> fork_generation{0};

struct RandomPool {
  std::array<std::uint8_t, 4096> bytes;
  // Starts as used up, so the first take fills the pool.
  std::size_t used = bytes.size();
  unsigned generation = 0;

  void take(std::uint8_t* out, std::size_t size) {
    // A function-local static is initialised once for the whole process, so the handler is
    // registered once and not again for each thread's pool.
    static const bool registered = [] {
      ::pthread_atfork(nullptr, nullptr, [] { fork_generation.fetch_add(1, std::memory_order_relaxed); });
      return true;
    }();
    (void)registered;
    const unsigned now = fork_generation.load(std::memory_order_relaxed);
    // At 16 bytes a take, 256 takes use up the 4096 bytes and the next one refills. A forked child
    // inherits a copy of the unread bytes, but its raised generation makes it refill first.
    if (used + size > bytes.size() || generation != now) {
      fillFromKernel(bytes.data(), bytes.size());
      used = 0;
      generation = now;
    }
    std::memcpy(out, bytes.data() + used, size);
    // Handed-out bytes are not kept.
    std::memset(bytes.data() + used, 0, size);
    used += size;
  }
};

UUID::Bytes randomBytes() {
  thread_local RandomPool pool;
  UUID::Bytes bytes{};
  pool.take(bytes.data(), bytes.size());
  // Marks the identifier as version 4, random, in the high half of byte 6; the next line sets the
  // top two bits of byte 8 to the standard variant, 10.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  return bytes;
}

constexpr std::uint64_t fnv_prime = 0x100000001B3;

void appendBigEndian(UUID::Bytes& bytes, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
}

std::optional<std::uint8_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

bool isHyphenPosition(std::size_t at) { return at == 8 || at == 13 || at == 18 || at == 23; }

}  // namespace

std::optional<UUID> UUID::fromString(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  std::size_t filled = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (isHyphenPosition(at)) {
      if (text[at++] != '-') return std::nullopt;
      continue;
    }
    const auto high = hexDigit(text[at]);
    // Reading one past `at` stays in range: the hyphens split the 36 characters into groups of 8,
    // 4, 4, 4 and 12, all even, so a pair never straddles a hyphen and the last one is at 34 and
    // 35.
    const auto low = hexDigit(text[at + 1]);
    if (!high || !low) return std::nullopt;
    bytes[filled++] = static_cast<std::uint8_t>(*high << 4 | *low);
    at += 2;
  }
  return UUID(bytes);
}

// Runs two 64-bit hashes over the same bytes and joins them, first then second. They start from
// different values, and the second also swaps its bytes at each step, so the halves do not follow
// each other. Multiplication wraps, as unsigned arithmetic does. Changing a constant or a step
// changes the identifier of existing texts.
UUID stableUUID(std::string_view text) {
  std::uint64_t first = 0xCBF29CE484222325;
  std::uint64_t second = 0x84222325CBF29CE4;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    first = (first ^ byte) * fnv_prime;
    second = __builtin_bswap64(second ^ byte) * fnv_prime;
  }
  UUID::Bytes bytes{};
  appendBigEndian(bytes, 0, first);
  appendBigEndian(bytes, 8, second);
  return UUID(bytes);
}

UUID::UUID() : bytes_(randomBytes()) {}

std::string UUID::string() const {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Hyphens precede these bytes, giving groups of 4, 2, 2, 2 and 6 bytes that match the
    // positions fromString expects.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(digits[bytes_[i] >> 4]);
    text.push_back(digits[bytes_[i] & 0x0f]);
  }
  return text;
}

// Hashes the bytes of the space followed by those of the name, so one name gives different
// identifiers in different spaces. The first 16 of the 20 SHA-1 bytes are kept, then marked as
// version 5 with the standard variant.
UUID nameBasedUUID(const UUID& space, std::string_view name) {
  std::vector<std::uint8_t> hashed(space.bytes().begin(), space.bytes().end());
  hashed.insert(hashed.end(), name.begin(), name.end());
  const Sha1Digest digest = sha1(hashed);
  UUID::Bytes bytes{};
  std::copy_n(digest.begin(), bytes.size(), bytes.begin());
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x50);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  return UUID(bytes);
}

}  // namespace vorlix
