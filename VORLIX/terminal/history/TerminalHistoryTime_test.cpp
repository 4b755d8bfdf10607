/*
 * Checks one instant in several zones, then drives a hand-moved clock and the `TZ` variable to see
 * when a change of the computer's zone takes effect.
 */
#include "terminal/history/TerminalHistoryTime.h"

#include <gtest/gtest.h>

#include "base/testing/ScopedVariables.h"

namespace vorlix {
namespace {

// 2026-07-01 22:30:00 UTC: already the next day east of Greenwich.
constexpr Date summer_night = Date::fromSecondsSince1970(1'782'945'000);

TEST(TerminalHistoryTime, WritesDaysAndOffsetsOfItsZone) {
  TerminalHistoryTime berlin("Europe/Berlin");
  EXPECT_EQ(berlin.dayName(summer_night), "2026-07-02");
  EXPECT_EQ(berlin.timestamp(summer_night), "2026-07-02 00:30:00 +02:00");
  TerminalHistoryTime utc("UTC");
  // A zero offset is written as `Z`, not as `+00:00`.
  EXPECT_EQ(utc.timestamp(summer_night), "2026-07-01 22:30:00 Z");
  TerminalHistoryTime newYork("America/New_York");
  EXPECT_EQ(newYork.timestamp(summer_night), "2026-07-01 18:30:00 -04:00");
}

TEST(TerminalHistoryTime, FollowsAChangeOfTheComputersZoneWithinAMinute) {
  std::chrono::steady_clock::time_point now{};
  const testing::ScopedVariables tokyo{{{"TZ", "Asia/Tokyo"}}};
  // The clock captures `now` by reference, so adding to `now` below moves it.
  TerminalHistoryTime host(std::nullopt, [&now] { return now; });
  EXPECT_EQ(host.timestamp(summer_night), "2026-07-02 07:30:00 +09:00");

  const testing::ScopedVariables lisbon{{{"TZ", "Europe/Lisbon"}}};
  now += std::chrono::seconds(59);
  EXPECT_EQ(host.timestamp(summer_night), "2026-07-02 07:30:00 +09:00");
  // 59 + 1 seconds reach the one-minute interval exactly, which already counts as due.
  now += std::chrono::seconds(1);
  EXPECT_EQ(host.timestamp(summer_night), "2026-07-01 23:30:00 +01:00");
  // 23:30 in Lisbon, so the day is still the first.
  EXPECT_EQ(host.dayName(summer_night), "2026-07-01");
}

}  // namespace
}  // namespace vorlix
