#pragma once

// SHA-1 of a byte string. Only for name-based identifiers, where the
// format fixes the hash; never for anything that must resist an attacker.

#include <array>
#include <cstdint>
#include <span>

namespace vorlix {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest sha1(std::span<const std::uint8_t> bytes);

}  // namespace vorlix
