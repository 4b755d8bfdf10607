#pragma once

// The kernel's secure random source.

#include <cstdint>
#include <span>

namespace vorlix {

// Fills all of the span with random bytes; false when the source failed.
bool systemRandomBytes(std::span<std::uint8_t> bytes);

}  // namespace vorlix
