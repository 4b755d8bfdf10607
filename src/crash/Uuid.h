#pragma once

// Random version-4 UUIDs in their 36-character text form, the names of crash
// files.

#include <array>
#include <cstddef>

namespace nimbrel::crash {

inline constexpr std::size_t uuid_text_size = 36;
using UuidText = std::array<char, uuid_text_size>;

// 16 random bytes from the system with the version and variant bits set,
// written as lowercase hexadecimal digits in groups of 8, 4, 4, 4 and 12.
// Safe in a signal handler.
UuidText newUuid() noexcept;

}  // namespace nimbrel::crash
