#pragma once

#include <string>
#include <string_view>

namespace vorlix {

// The 32-bit FNV-1a hash of the text's bytes as eight lower-case hex digits.
std::string fnv1a32(std::string_view text);

}  // namespace vorlix
