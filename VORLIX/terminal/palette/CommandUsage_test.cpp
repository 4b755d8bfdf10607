/*
 * Checks the boost against values worked out beforehand, then its saturation, its zero cases and
 * the order of the recent list. All ages are measured from one fixed moment, so the results do not
 * depend on the real clock.
 */
#include "terminal/palette/CommandUsage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double day = 86400;
const Date now = Date::fromSecondsSinceReferenceDate(800'000'000);

// The table below gives six decimals, so results are rounded to match before comparing.
double rounded(double value) { return std::round(value * 1e6) / 1e6; }

// For three runs a day ago, frequency is ln 4 / ln 9 = 0.6309 and recency 2^(-1/7) = 0.9057, which
// gives 0.15 * (0.2208 + 0.5887) = 0.121432.
TEST(CommandUsageBoost, GivesTheWorkedValuesForRunsAndAges) {
  const struct {
    std::int64_t count;
    double age;
    double boost;
  } cases[] = {
      {1, 0, 0.114062},       {8, 0, 0.15},          {100, 0, 0.15},        {1, 7 * day, 0.065312},
      {8, 7 * day, 0.10125},  {3, 1 * day, 0.121432}, {8, 30 * day, 0.057499},
      // A last use after now (the clock was set back) counts as just now.
      {1, -3 * day, 0.114062},
  };
  for (const auto& row : cases) {
    const CommandUsageStats stats{
        {"tab:new", {.count = row.count, .lastUsed = now.secondsSinceReferenceDate() - row.age}}};
    EXPECT_DOUBLE_EQ(rounded(commandUsageBoost(stats, "tab:new", now)), row.boost)
        << row.count << " runs, " << row.age << " s ago";
  }
}

TEST(CommandUsageBoost, EightAndAHundredRunsGiveTheSameBoostAtAnyAge) {
  for (const double age : {0.0, 2 * day, 45 * day}) {
    const double lastUsed = now.secondsSinceReferenceDate() - age;
    const CommandUsageStats stats{{"a", {.count = 8, .lastUsed = lastUsed}},
                                  {"b", {.count = 100, .lastUsed = lastUsed}}};
    // Both frequencies are capped at 1 and the ages are equal, so nothing is left to differ.
    EXPECT_DOUBLE_EQ(commandUsageBoost(stats, "a", now), commandUsageBoost(stats, "b", now)) << age;
  }
}

TEST(CommandUsageBoost, IsZeroWithoutAnIdentifierOrAnEntry) {
  const CommandUsageStats stats{{"tab:new", {.count = 3, .lastUsed = now.secondsSinceReferenceDate()}}};
  EXPECT_EQ(commandUsageBoost(stats, std::nullopt, now), 0);
  EXPECT_EQ(commandUsageBoost(stats, "tab:close", now), 0);
}

TEST(CommandUsageRecents, ListsUpToTheLimitMostRecentFirst) {
  // Counts and times disagree on purpose: ordering by count would give a, c, b.
  const CommandUsageStats stats{
      {"a", {.count = 9, .lastUsed = 10}}, {"b", {.count = 1, .lastUsed = 30}}, {"c", {.count = 2, .lastUsed = 20}}};
  EXPECT_THAT(mostRecentCommandIDs(stats, 5), ElementsAre("b", "c", "a"));
  EXPECT_THAT(mostRecentCommandIDs(stats, 2), ElementsAre("b", "c"));
  EXPECT_THAT(mostRecentCommandIDs({}, 5), IsEmpty());
}

}  // namespace
}  // namespace vorlix
