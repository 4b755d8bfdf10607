#pragma once

// The user's locale and time zone as any Linux program finds them.

#include <string>
#include <string_view>

namespace vorlix {

// The ICU locale of a category ("LC_TIME", "LC_NUMERIC"): LC_ALL, then the
// category's variable, then LANG; "C" and "POSIX" are "en_US_POSIX".
std::string userLocale(std::string_view category);

// TZ (without a leading ':'), else the zone /etc/localtime links to, else
// "GMT".
std::string currentTimeZone();

}  // namespace vorlix
