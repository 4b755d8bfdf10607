#pragma once

// The application's date formats, each made on first use and shared after
// (making a formatter is costly). Those without a fixed locale or zone use
// the user's, as they were when the format was first used; local-day
// follows the current time zone as it changes.

#include <string>

#include "base/Date.h"

namespace vorlix {

enum class SharedDateFormat {
  compactStamp,               // "yyyyMMdd-HHmmss", POSIX
  compactStampGMT,            // "yyyyMMdd-HHmmss", POSIX, GMT
  compactStampMilliseconds,   // "yyyyMMdd-HHmmss-SSS", POSIX
  day,                        // "yyyy-MM-dd"
  dayGMT,                     // "yyyy-MM-dd", ISO-8601 calendar, POSIX, GMT
  localDay,                   // "yyyy-MM-dd", ISO-8601 calendar, POSIX, current zone
  dayMinute,                  // "yyyy-MM-dd-HHmm"
  dayTimeForNames,            // "yyyy-MM-dd HHmmss"
  shortDateClock,             // "MMM d, h:mm a"
  dateSeconds,                // "MMM d, HH:mm:ss"
  dateSecondsNoComma,         // "MMM d HH:mm:ss"
  clock,                      // "HH:mm:ss"
  shortDateTime,              // short date, short time
  shortDateMediumTime,        // short date, medium time
  mediumDateShortTime,        // medium date, short time
  mediumDate,                 // medium date
  shortTime,                  // short time
  mediumTime,                 // medium time (hours, minutes and seconds)
  iso8601,                    // "2024-05-01T12:00:00Z"
  iso8601Fractional,          // "2024-05-01T12:00:00.250Z"
};

std::string formatDate(SharedDateFormat format, Date date);

enum class RelativeDateStyle { abbreviated, full };

// "in 3 days", "5 min. ago": the largest of years, months, weeks, days,
// hours, minutes and seconds of which the difference holds a whole one.
std::string formatRelativeDate(RelativeDateStyle style, Date date, Date now);

}  // namespace vorlix
