#pragma once

// The HTTP date of "Retry-After" ("Sun, 06 Nov 1994 08:49:37 GMT"): English
// day and month names and GMT whatever the user's locale.

#include <chrono>
#include <optional>
#include <string_view>

namespace vorlix {

std::optional<std::chrono::system_clock::time_point> parseHttpDate(std::string_view text);

}  // namespace vorlix
