/*
 * Checks the date parser against the C library's own calendar arithmetic, and checks that texts in
 * other layouts or with impossible fields give nullopt.
 */
#include "net/HttpDate.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// The C library's reading of the same fields, in UTC.
std::chrono::system_clock::time_point libcTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  // tm counts years from 1900 and months from zero, so November 1994 is stored as 94 and 10.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // timegm reads the fields as UTC; mktime would shift the result by the machine's time zone.
  return std::chrono::system_clock::from_time_t(timegm(&fields));
}

TEST(HttpDate, ReadsTheFixedEnglishForm) {
  EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), libcTime(1994, 11, 6, 8, 49, 37));
  EXPECT_EQ(parseHttpDate("Thu, 29 Feb 2024 23:59:59 GMT"), libcTime(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(parseHttpDate("Fri, 01 Jan 2038 00:00:00 GMT"), libcTime(2038, 1, 1, 0, 0, 0));
}

TEST(HttpDate, RejectsOtherForms) {
  // The February and 24:00:00 texts have the right layout and fail on their values alone.
  for (const char* text : {"", "Sun, 6 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC", "sun, 06 nov 1994 08:49:37 GMT",
                           "Sun, 30 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                           "Sun, 06 Nov 1994 08:49:37 GMT extra"}) {
    EXPECT_EQ(parseHttpDate(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace vorlix
