/*
 * Checks the formatted texts at the edges of their cut-offs and units, using tables of inputs and
 * expected texts. Memory and duration go through make(), so that its own cut-offs are tested along
 * with the formatting, while CPU calls its formatter directly. The last test covers equality and
 * emptiness.
 */
#include "terminal/sidebar/TabStatsLineContent.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

constexpr double statsMib = 1'048'576.0;

TEST(TabStatsLineContentTest, MemoryInMebibytesBelowAGibibyte) {
  // Zero bytes give no text at all. 1023.6 MiB stays in the smaller unit because the unit is
  // picked before rounding.
  const std::pair<double, std::optional<std::string>> cases[] = {
      {0, std::nullopt}, {512 * statsMib, "512M"}, {1023.6 * statsMib, "1024M"}, {1024 * statsMib, "1.0G"}, {1536 * statsMib, "1.5G"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(TabStatsLineContent::make(static_cast<std::uint64_t>(bytes), 0, std::nullopt, false).rss, text) << bytes;
  }
}

TEST(TabStatsLineContentTest, CpuFromHalfAPercentUp) {
  // 0.5 reaches the cut-off and yet prints "0%", because an exact tie rounds to the even digit;
  // 0.6 rounds up to "1%".
  const std::pair<double, std::optional<std::string>> cases[] = {
      {0.4, std::nullopt}, {0.5, "0%"}, {0.6, "1%"}, {12.4, "12%"}, {250.0, "250%"},
  };
  for (const auto& [percent, text] : cases) EXPECT_EQ(TabStatsLineContent::formatCpu(percent), text) << percent;
}

TEST(TabStatsLineContentTest, DurationFromFiveSecondsInSecondsThenWholeMinutes) {
  // Minutes are cut off, not rounded: 119 / 60 is 1.98 and gives "1m", and 3725 / 60 is 62.08 and
  // gives "62m".
  const std::pair<std::optional<double>, std::optional<std::string>> cases[] = {
      {std::nullopt, std::nullopt}, {4.9, std::nullopt}, {5, "5s"}, {59.4, "59s"},
      {60, "1m"},                   {119, "1m"},         {3725, "62m"},
  };
  for (const auto& [seconds, text] : cases) {
    // The -1 only labels the case without a duration in a failure message.
    EXPECT_EQ(TabStatsLineContent::make(0, 0, seconds, false).lastDuration, text) << seconds.value_or(-1);
  }
  EXPECT_EQ(TabStatsLineContent::durationText("62m"), "· last 62m");
}

TEST(TabStatsLineContentTest, ARunningCommandKeepsThePreviousDurationWithItsTooltip) {
  const auto content = TabStatsLineContent::make(0, 0, 12, true);
  EXPECT_EQ(content.lastDuration, "12s");
  EXPECT_EQ(TabStatsLineContent::durationTooltip(content.commandRunning),
            "Previous command duration (a new one is running)");
  EXPECT_EQ(TabStatsLineContent::durationTooltip(false), "Last command duration");
}

TEST(TabStatsLineContentTest, EqualOnlyWhenAllFourFieldsAre) {
  const auto base = TabStatsLineContent::make(512 * 1'048'576ull, 12.4, 30, false);
  // Ten more bytes, 12.2 percent and 30.2 seconds still print as "512M", "12%" and "30s", so the
  // two are equal.
  EXPECT_EQ(base, TabStatsLineContent::make(512 * 1'048'576ull + 10, 12.2, 30.2, false));
  EXPECT_NE(base, TabStatsLineContent::make(513 * 1'048'576ull, 12.4, 30, false));
  EXPECT_NE(base, TabStatsLineContent::make(512 * 1'048'576ull, 13, 30, false));
  EXPECT_NE(base, TabStatsLineContent::make(512 * 1'048'576ull, 12.4, 31, false));
  EXPECT_NE(base, TabStatsLineContent::make(512 * 1'048'576ull, 12.4, 30, true));
  // All three figures lie below their cut-offs. The running flag does not count as content.
  EXPECT_TRUE(TabStatsLineContent::make(0, 0.1, 1, true).empty());
}

}  // namespace
}  // namespace vorlix
