#pragma once

// A number as the user's locale writes it: its grouping and decimal mark.

#include <string>

namespace vorlix {

// With a fixed count of decimals, rounded half up; plain digits when the
// locale gives no formatter.
std::string localNumber(double value, int decimals = 0);

}  // namespace vorlix
