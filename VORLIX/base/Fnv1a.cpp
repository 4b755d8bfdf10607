/*
 * Hashes bytes by FNV-1a in two widths, folding each byte in by xor before a multiplication that
 * wraps around in unsigned arithmetic.
 */
#include "base/Fnv1a.h"

#include <cstdint>

#include <fmt/format.h>

namespace vorlix {

std::string fnv1a32(std::string_view text) {
  std::uint32_t hash = 0x811c9dc5u;
  for (const char byte : text) {
    // The cast stops a byte of 0x80 or more from being sign-extended over the upper bits where
    // char is signed.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return fmt::format("{:08x}", hash);
}

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3u;
  }
  return hash;
}

}  // namespace vorlix
