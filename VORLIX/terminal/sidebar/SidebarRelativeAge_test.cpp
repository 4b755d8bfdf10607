/*
 * Checks the age texts on both sides of the 60, 3600 and 86400 second limits. The present is a
 * fixed date, so the results don't depend on the clock.
 */
#include "terminal/sidebar/SidebarRelativeAge.h"

#include <gtest/gtest.h>

#include "base/SharedDateFormats.h"

namespace vorlix {
namespace {

constexpr Date age_now = Date::fromSecondsSince1970(1'800'000'000);

// Negative seconds give a date after `age_now`.
Date secondsAgo(double seconds) { return Date::fromSecondsSince1970(age_now.secondsSince1970() - seconds); }

// Fractions show the rounding down: 119.5 seconds are 1.99 minutes and still read "1m ago".
TEST(SidebarRelativeAge, CountsWholeMinutesAndHoursBelowADay) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "moments ago"},      {59, "moments ago"}, {59.999, "moments ago"}, {-5, "moments ago"},
      {-86400, "moments ago"}, {60, "1m ago"},      {61, "1m ago"},          {119.5, "1m ago"},
      {3599, "59m ago"},       {3600, "1h ago"},    {7199, "1h ago"},        {23 * 3600 + 59 * 60, "23h ago"},
      {86399.9, "23h ago"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(relativeAgeText(secondsAgo(test.seconds), age_now), test.text) << test.seconds;
}

TEST(SidebarRelativeAge, ADayOrMoreIsTheMediumDate) {
  for (const double seconds : {86400.0, 86401.0, 400 * 86400.0}) {
    const Date date = secondsAgo(seconds);
    const std::string text = relativeAgeText(date, age_now);
    EXPECT_EQ(text, formatDate(SharedDateFormat::mediumDate, date));
    EXPECT_EQ(text.find("ago"), std::string::npos);
    // The dates fall between 2025 and 2027, so "20" finds the year.
    EXPECT_NE(text.find("20"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vorlix
