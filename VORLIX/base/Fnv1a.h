#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// The 32-bit FNV-1a hash of the text's bytes as eight lower-case hex digits.
std::string fnv1a32(std::string_view text);
// The 64-bit FNV-1a hash of the bytes.
std::uint64_t fnv1a64(std::string_view bytes);

}  // namespace vorlix
