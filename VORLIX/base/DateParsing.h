#pragma once

// Dates as tools pass them and as stores keep them, and the compact age of
// list rows ("5m ago").

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace vorlix {

// Whole seconds, minutes, hours or days of `date` at `now`, then `suffix`;
// a date in the future is "0s".
std::string formatCompactAge(Date date, Date now, std::string_view suffix);

// "2024-05-01T12:00:00Z", also with a fraction of a second or an offset.
std::optional<Date> parseISO8601Date(std::string_view text);

// After trimming spaces and tabs: an ISO-8601 date and time, a "yyyy-MM-dd"
// day (its local midnight), or seconds since 1970 above 0.
std::optional<Date> parseFlexibleDate(std::string_view text);

}  // namespace vorlix
