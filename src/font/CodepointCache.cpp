/*
 * Hashes a cache key from six packed bytes, so that struct padding cannot make equal keys differ.
 */
#include "font/CodepointCache.h"

#include <array>

#include "base/Wyhash.h"

namespace nimbrel::font {

std::uint64_t CodepointKeyHash::operator()(const CodepointKey& key) const noexcept {
  const auto cp = std::uint32_t(key.codepoint);
  // The bit 2 marks a presentation as given, so one of value 0 still differs from none.
  const std::array<std::uint8_t, 6> bytes = {
      std::uint8_t(cp), std::uint8_t(cp >> 8), std::uint8_t(cp >> 16), std::uint8_t(cp >> 24),
      std::uint8_t(key.style), key.presentation ? std::uint8_t(2 | std::uint8_t(*key.presentation)) : std::uint8_t(0)};
  return Wyhash::hash(bytes, 0);
}

}  // namespace nimbrel::font
