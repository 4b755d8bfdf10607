/*
 * Checks both sides of the minute: 59.6 is below 60 and so rounds to "60s", while 119.9 is cut to
 * "1m 59s".
 */
#include "terminal/FormatShortDuration.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(FormatShortDuration, RoundsUnderAMinuteAndCutsMinutesToWholeSeconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0s"}, {42.4, "42s"}, {59.4, "59s"}, {59.6, "60s"}, {60, "1m 0s"}, {119.9, "1m 59s"}, {125, "2m 5s"},
      {3725.5, "62m 5s"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatShortDuration(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace vorlix
