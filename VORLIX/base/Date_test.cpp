/*
 * Checks the conversions between Date and ISO-8601 text in both directions. Expected values come
 * from fixed constants, from timegm, or from reading an equivalent text, and the comparisons are
 * exact because Date compares its doubles directly.
 */
#include "base/Date.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(Date, TheReferenceDateIsTheStartOf2001) {
  const auto reference = Date::parseIso8601("2001-01-01T00:00:00Z");
  // Stops the test here on a failed parse, before the optional is dereferenced below.
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->secondsSince1970(), 978'307'200.0);
  EXPECT_EQ(reference->secondsSinceReferenceDate(), 0.0);
  // 86400 seconds is one day, so the count from the reference date lands on January 2.
  EXPECT_EQ(Date::fromSecondsSinceReferenceDate(86'400).iso8601(), "2001-01-02T00:00:00Z");
}

// The cases cover a leap day, a moment before 1970, whose count is negative, and 2100, which is
// divisible by 4 yet has no February 29.
TEST(Date, Iso8601TextMatchesTheSystemsCalendar) {
  // timegm is the independent reading of the same moments.
  const struct {
    const char* text;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {"1970-01-01T00:00:00Z", 1970, 1, 1, 0, 0, 0},
      {"2024-02-29T23:59:59Z", 2024, 2, 29, 23, 59, 59},
      {"1969-12-31T23:59:59Z", 1969, 12, 31, 23, 59, 59},
      {"2100-03-01T12:00:00Z", 2100, 3, 1, 12, 0, 0},
  };
  for (const auto& test : cases) {
    std::tm fields{};
    // tm counts years from 1900 and months from 0, hence both subtractions.
    fields.tm_year = test.year - 1900;
    fields.tm_mon = test.month - 1;
    fields.tm_mday = test.day;
    fields.tm_hour = test.hour;
    fields.tm_min = test.minute;
    fields.tm_sec = test.second;
    const Date date = Date::fromSecondsSince1970(static_cast<double>(timegm(&fields)));
    EXPECT_EQ(date.iso8601(), test.text);
    EXPECT_EQ(Date::parseIso8601(test.text), date) << test.text;
  }
}

TEST(Date, MicrosecondsRoundTrip) {
  // The value -1 must print as 1969-12-31T23:59:59.999999Z, which needs rounding down below zero.
  // Equality holds because the parser divides the same integer by a million as the line below
  // does.
  for (const std::int64_t micros : {1'714'566'896'123'456LL, 0LL, 999'999LL, -1LL, 4'102'444'799'999'999LL}) {
    const Date date = Date::fromSecondsSince1970(static_cast<double>(micros) / 1e6);
    const std::string text = date.iso8601WithMicroseconds();
    EXPECT_EQ(Date::parseIso8601(text), date) << text;
  }
  EXPECT_EQ(Date::fromSecondsSince1970(1'714'566'896.123456).iso8601WithMicroseconds(),
            "2024-05-01T12:34:56.123456Z");
}

TEST(Date, OffsetsAndFractionsParse) {
  EXPECT_EQ(Date::parseIso8601("2024-05-01T14:34:56+02:00"), Date::parseIso8601("2024-05-01T12:34:56Z"));
  EXPECT_EQ(Date::parseIso8601("2024-05-01T12:34:56.5Z")->secondsSince1970(),
            Date::parseIso8601("2024-05-01T12:34:56Z")->secondsSince1970() + 0.5);
}

TEST(Date, MalformedTextIsNoDate) {
  // Each text breaks one rule, among them a missing zone, a month of 13, an hour of 24, a point
  // with no digits after it, trailing text, a space for the "T" and a two-digit year.
  for (const char* text : {"", "2024-05-01", "2024-05-01T12:34:56", "2024-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
                           "2024-05-01T24:00:00Z", "2024-05-01T12:34:56.Z", "2024-05-01T12:34:56Zx",
                           "2024-05-01 12:34:56Z", "24-05-01T12:34:56Z"}) {
    EXPECT_EQ(Date::parseIso8601(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace vorlix
