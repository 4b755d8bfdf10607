/*
 * The formats are checked in three ways: one known instant against fixed texts, a thousand random
 * instants against the system's date command, and relative offsets against their English wording.
 * The fixture sets zone and locale before each test body, because most formatters keep what they
 * found when first used, even across tests in one process. Only the local-day test changes the
 * zone midway, as that format alone is meant to notice.
 */
#include "base/SharedDateFormats.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "base/testing/ScopedVariables.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// The formats are made on first use with the zone and locale of that moment,
// so every test here runs in the same ones.
struct SharedDateFormatsTest : ::testing::Test {
  // LC_ALL and LC_TIME get no value because by the usual order they outrank LANG, and the caller's
  // settings could then change the month names.
  testing::ScopedVariables environment{
      {{"TZ", "Europe/Berlin"}, {"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt}, {"LC_TIME", std::nullopt}}};
};

// 2024-05-01T12:00:00.250Z, 14:00 in Berlin.
const Date may_first = Date::fromSecondsSince1970(1'714'564'800.25);

// Patterns are compared in full, while the style formats are only searched for a fragment, since
// their exact text comes from ICU's locale data and may differ between its releases.
TEST_F(SharedDateFormatsTest, EachFormatWritesItsPatternInItsZone) {
  const std::pair<SharedDateFormat, std::string_view> cases[] = {
      {SharedDateFormat::compactStamp, "20240501-140000"},
      {SharedDateFormat::compactStampGMT, "20240501-120000"},
      {SharedDateFormat::compactStampMilliseconds, "20240501-140000-250"},
      {SharedDateFormat::day, "2024-05-01"},
      {SharedDateFormat::dayGMT, "2024-05-01"},
      {SharedDateFormat::localDay, "2024-05-01"},
      {SharedDateFormat::dayMinute, "2024-05-01-1400"},
      {SharedDateFormat::dayTimeForNames, "2024-05-01 140000"},
      {SharedDateFormat::shortDateClock, "May 1, 2:00 PM"},
      {SharedDateFormat::dateSeconds, "May 1, 14:00:00"},
      {SharedDateFormat::dateSecondsNoComma, "May 1 14:00:00"},
      {SharedDateFormat::clock, "14:00:00"},
      {SharedDateFormat::iso8601, "2024-05-01T12:00:00Z"},
      {SharedDateFormat::iso8601Fractional, "2024-05-01T12:00:00.250Z"},
  };
  for (const auto& [format, text] : cases) EXPECT_EQ(formatDate(format, may_first), text) << static_cast<int>(format);
  // The hour in Berlin is 2 in the afternoon and the year 2024, so a 2 is expected in each of
  // these texts.
  for (const SharedDateFormat styled : {SharedDateFormat::shortDateTime, SharedDateFormat::shortDateMediumTime,
                                        SharedDateFormat::mediumDateShortTime, SharedDateFormat::shortTime}) {
    EXPECT_NE(formatDate(styled, may_first).find("2"), std::string::npos) << formatDate(styled, may_first);
  }
  EXPECT_NE(formatDate(SharedDateFormat::mediumDate, may_first).find("2024"), std::string::npos);
  // The medium time style carries the seconds.
  EXPECT_NE(formatDate(SharedDateFormat::mediumTime, may_first).find("2:00:00"), std::string::npos)
      << formatDate(SharedDateFormat::mediumTime, may_first);
}

TEST_F(SharedDateFormatsTest, LocalDayFollowsTheZoneAsItChanges) {
  // 23:30 UTC is already the next day in Berlin but not in New York.
  const Date late = Date::fromSecondsSince1970(1'714'606'200);
  // Makes the shared formatter with Berlin's zone, where it is 01:30. The later expectation can
  // then hold only if the formatter is opened again for New York, where it is 19:30 the day
  // before.
  EXPECT_EQ(formatDate(SharedDateFormat::localDay, late), "2024-05-02");
  const testing::ScopedVariables new_york({{"TZ", std::string("America/New_York")}});
  EXPECT_EQ(formatDate(SharedDateFormat::localDay, late), "2024-05-01");
  EXPECT_EQ(formatDate(SharedDateFormat::dayGMT, late), "2024-05-01");
}

// GNU date's text for each instant, in one run.
std::vector<std::string> gnuDates(const std::vector<double>& instants, const std::string& zone, const std::string& format) {
  testing::TemporaryFolder folder;
  const auto list = folder.path() / "instants";
  std::ofstream out(list);
  // The @ marks seconds since 1970 for GNU date. Fixed notation avoids exponents and writes six
  // decimals, enough to keep the milliseconds.
  for (const double instant : instants) out << '@' << std::fixed << instant << '\n';
  // Closed here so that the whole list is on disk before the command reads it.
  out.close();
  // The zone is set for this command alone, and LC_ALL=C gives English month names and AM or PM.
  const std::string command = "TZ=" + zone + " LC_ALL=C date -f " + list.string() + " '+" + format + "'";
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[256];
  // If the command can't be started the result stays empty, which the caller notices by the number
  // of lines.
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  if (pipe != nullptr) ::pclose(pipe);
  return lines;
}

TEST_F(SharedDateFormatsTest, PatternsAgreeWithGnuDateForRandomInstants) {
  // A fixed seed gives the same instants in every run, so a mismatch can be repeated.
  std::mt19937_64 random(122);
  // Whole milliseconds, so neither side has a fraction to round.
  std::uniform_int_distribution<std::int64_t> milliseconds(0, 4'102'444'800'000);
  std::vector<double> instants;
  for (int i = 0; i < 1000; ++i) instants.push_back(static_cast<double>(milliseconds(random)) / 1000.0);

  struct Case {
    SharedDateFormat format;
    std::string zone;
    std::string gnu;
  };
  // The zone is the one GNU date is told to use. The formatters themselves run under the fixture's
  // Berlin zone, so the rows with UTC also show that the GMT formats ignore it.
  const Case cases[] = {
      {SharedDateFormat::compactStamp, "Europe/Berlin", "%Y%m%d-%H%M%S"},
      {SharedDateFormat::compactStampGMT, "UTC", "%Y%m%d-%H%M%S"},
      {SharedDateFormat::compactStampMilliseconds, "Europe/Berlin", "%Y%m%d-%H%M%S-%3N"},
      {SharedDateFormat::day, "Europe/Berlin", "%Y-%m-%d"},
      {SharedDateFormat::dayGMT, "UTC", "%Y-%m-%d"},
      {SharedDateFormat::localDay, "Europe/Berlin", "%Y-%m-%d"},
      {SharedDateFormat::dayMinute, "Europe/Berlin", "%Y-%m-%d-%H%M"},
      {SharedDateFormat::dayTimeForNames, "Europe/Berlin", "%Y-%m-%d %H%M%S"},
      {SharedDateFormat::shortDateClock, "Europe/Berlin", "%b %-d, %-I:%M %p"},
      {SharedDateFormat::dateSeconds, "Europe/Berlin", "%b %-d, %H:%M:%S"},
      {SharedDateFormat::dateSecondsNoComma, "Europe/Berlin", "%b %-d %H:%M:%S"},
      {SharedDateFormat::clock, "Europe/Berlin", "%H:%M:%S"},
      {SharedDateFormat::iso8601, "UTC", "%Y-%m-%dT%H:%M:%SZ"},
      {SharedDateFormat::iso8601Fractional, "UTC", "%Y-%m-%dT%H:%M:%S.%3NZ"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> expected = gnuDates(instants, c.zone, c.gnu);
    // Checked before the loop, which indexes both lists alike.
    ASSERT_EQ(expected.size(), instants.size()) << c.gnu;
    for (std::size_t i = 0; i < instants.size(); ++i) {
      ASSERT_EQ(formatDate(c.format, Date::fromSecondsSince1970(instants[i])), expected[i])
          << c.gnu << " at " << std::fixed << instants[i];
    }
  }
}

TEST_F(SharedDateFormatsTest, RelativeDatesNameTheLargestWholeUnit) {
  const Date now = Date::fromSecondsSince1970(1'000'000'000);
  // The offsets sit around the steps between units: 59 seconds are still seconds and 60 make a
  // minute. Eight days are 1.14 weeks and 400 days 1.09 years, both cut to 1.
  const std::tuple<double, std::string_view, std::string_view> cases[] = {
      {-30, "30 seconds ago", "30 sec. ago"},
      {-59, "59 seconds ago", "59 sec. ago"},
      {-60, "1 minute ago", "1 min. ago"},
      {-7200, "2 hours ago", "2 hr. ago"},
      {3 * 86400, "in 3 days", "in 3 days"},
      {-8 * 86400, "1 week ago", "1 wk. ago"},
      {-400 * 86400, "1 year ago", "1 yr. ago"},
  };
  for (const auto& [offset, full, abbreviated] : cases) {
    const Date date = Date::fromSecondsSince1970(now.secondsSince1970() + offset);
    EXPECT_EQ(formatRelativeDate(RelativeDateStyle::full, date, now), full) << offset;
    EXPECT_EQ(formatRelativeDate(RelativeDateStyle::abbreviated, date, now), abbreviated) << offset;
  }
}

}  // namespace
}  // namespace vorlix
