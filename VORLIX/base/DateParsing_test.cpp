/*
 * Checks the compact ages at the edges of each unit and the date forms that the two parsers accept
 * or refuse. The flexible parser's cases run under a fixture that sets the time zone, because a
 * bare day means local midnight and its expected value would otherwise differ between machines.
 */
#include "base/DateParsing.h"

#include <gtest/gtest.h>

#include "base/testing/ScopedVariables.h"

namespace vorlix {
namespace {

struct InBerlin : ::testing::Test {
  testing::ScopedVariables zone{{{"TZ", "Europe/Berlin"}}};
};

TEST(FormatCompactAge, UsesTheLargestWholeUnit) {
  const Date now = Date::fromSecondsSince1970(1'000'000);
  // Pairs sit on both sides of each change of unit: 3599 seconds is 59 whole minutes, and 3600 is
  // the first full hour.
  const std::pair<double, std::string_view> ages[] = {
      {59, "59s"}, {59.9, "59s"}, {60, "1m"},   {3599, "59m"}, {3600, "1h"},
      {86399, "23h"}, {86400, "1d"}, {-10, "0s"}, {0, "0s"},   {864000, "10d"},
  };
  for (const auto& [seconds, age] : ages) {
    EXPECT_EQ(formatCompactAge(Date::fromSecondsSince1970(now.secondsSince1970() - seconds), now, ""), age) << seconds;
  }
  EXPECT_EQ(formatCompactAge(Date::fromSecondsSince1970(1'000'000 - 300), now, " ago"), "5m ago");
}

TEST(ParseISO8601Date, ReadsWholeAndFractionalSeconds) {
  EXPECT_EQ(parseISO8601Date("2024-05-01T12:00:00Z"), Date::fromSecondsSince1970(1'714'564'800));
  // A quarter is exact in binary, so comparing the doubles for equality is sound here.
  EXPECT_EQ(parseISO8601Date("2024-05-01T12:00:00.250Z"), Date::fromSecondsSince1970(1'714'564'800.25));
  EXPECT_EQ(parseISO8601Date("2024-05-01"), std::nullopt);
}

TEST_F(InBerlin, FlexibleDatesAcceptTimesDaysAndSeconds) {
  // Midnight in Berlin in summer is 22:00 UTC the day before.
  const Date berlin_midnight = Date::fromSecondsSince1970(1'714'514'400);
  // Winter midnight in Berlin is 23:00 UTC, one hour off where summer is two. The newline case is
  // refused because only spaces and tabs are trimmed, and "2024-02-30" fails as a day and then as
  // a number, since reading stops at the first dash.
  const std::pair<std::string_view, std::optional<Date>> cases[] = {
      {"2024-05-01", berlin_midnight},
      {" \t2024-05-01 ", berlin_midnight},
      {"2024-01-01", Date::fromSecondsSince1970(1'704'063'600)},
      {"86400", Date::fromSecondsSince1970(86400)},
      {"1.5", Date::fromSecondsSince1970(1.5)},
      {"2024-05-01T12:00:00.250Z", Date::fromSecondsSince1970(1'714'564'800.25)},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"\n2024-05-01", std::nullopt},
      {"2024-02-30", std::nullopt},
      {"12abc", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(parseFlexibleDate(text), date) << "'" << text << "'";
}

}  // namespace
}  // namespace vorlix
