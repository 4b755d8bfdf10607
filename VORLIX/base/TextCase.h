#pragma once

// Full Unicode case mappings of UTF-8 text, independent of the locale.

#include <string>
#include <string_view>

namespace vorlix {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

}  // namespace vorlix
