#pragma once

// The short age the sidebars' hover previews give a date: "moments ago",
// "5m ago", "3h ago", and the medium date from a day on.

#include <string>

#include "base/Date.h"

namespace vorlix {

// A date after `now` is "moments ago".
std::string relativeAgeText(Date date, Date now);

}  // namespace vorlix
