#pragma once

// A finished command's duration as notices show it: "42s" under a minute
// (rounded), else "2m 5s" (whole seconds, cut). The seconds are finite and
// not negative.

#include <string>

namespace vorlix {

std::string formatShortDuration(double seconds);

}  // namespace vorlix
