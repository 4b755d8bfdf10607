/*
 * Turns the seconds between two dates into a rounded-down age, or into a formatted date from 86400
 * seconds on.
 */
#include "terminal/sidebar/SidebarRelativeAge.h"

#include <cmath>

#include <fmt/format.h>

#include "base/SharedDateFormats.h"

namespace vorlix {

std::string relativeAgeText(Date date, Date now) {
  const double seconds = now.secondsSince1970() - date.secondsSince1970();
  // The negated test also takes NaN, which would otherwise fail both later comparisons and reach
  // the date.
  if (!(seconds >= 60)) return "moments ago";
  if (seconds < 3600) return fmt::format("{}m ago", static_cast<long long>(std::floor(seconds / 60)));
  if (seconds < 86400) return fmt::format("{}h ago", static_cast<long long>(std::floor(seconds / 3600)));
  return formatDate(SharedDateFormat::mediumDate, date);
}

}  // namespace vorlix
