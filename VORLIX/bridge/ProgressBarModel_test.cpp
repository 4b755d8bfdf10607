/*
 * Checks the progress bar's functions without a widget or a clock, since the report and the time
 * are passed in. A table sets each kind of report against its fill, colour and spoken texts; the
 * other tests pin the bounce at known moments and the reference date.
 */
#include "bridge/ProgressBarModel.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlix {
namespace {

using State = Action::ProgressReport::State;

// One report with the four answers expected for it; an empty `filled` means that the bar bounces.
struct ReportCase {
  Action::ProgressReport report;
  std::optional<std::uint8_t> filled;
  ProgressColor color;
  const char* label;
  const char* value;
};

TEST(ProgressBarModel, EachReportFillsColoursAndReadsAsItsStateSays) {
  const ReportCase cases[] = {
      {{State::set, 42}, 42, ProgressColor::accent, "Terminal progress", "42 percent complete"},
      {{State::set, 180}, 100, ProgressColor::accent, "Terminal progress", "100 percent complete"},
      {{State::pause, std::nullopt}, 100, ProgressColor::paused, "Terminal progress - Paused", "100 percent complete"},
      {{State::pause, 30}, 30, ProgressColor::paused, "Terminal progress - Paused", "30 percent complete"},
      {{State::error, std::nullopt}, std::nullopt, ProgressColor::error, "Terminal progress - Error",
       "Operation failed"},
      {{State::error, 70}, 70, ProgressColor::error, "Terminal progress - Error", "70 percent complete"},
      {{State::indeterminate, std::nullopt}, std::nullopt, ProgressColor::accent, "Terminal progress - In progress",
       "Operation in progress"},
      {{State::set, std::nullopt}, std::nullopt, ProgressColor::accent, "Terminal progress", "Indeterminate progress"},
      {{State::remove, std::nullopt}, std::nullopt, ProgressColor::accent, "Terminal progress",
       "Indeterminate progress"},
  };
  for (const ReportCase& c : cases) {
    // Names the row in a failure by its spoken value, which some rows share.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(effectiveProgress(c.report), c.filled);
    EXPECT_EQ(progressColor(c.report), c.color);
    EXPECT_EQ(progressAccessibilityLabel(c.report), c.label);
    EXPECT_EQ(progressAccessibilityValue(c.report), c.value);
  }
}

TEST(ProgressBarModel, TheSegmentGoesToTheRightEndAndBackOncePerCycle) {
  // A bar 400 wide: the segment is 100 wide and its left edge runs 0 to 300.
  const struct {
    // `m` is the seconds into a cycle of 2.4, `x` the left edge expected then.
    double m, x;
  } points[] = {{0, 0}, {0.6, 150}, {1.2, 300}, {1.8, 150}};
  for (const auto& point : points) {
    // Whole cycles before the point change nothing.
    for (const double cycles : {0.0, 1.0, 1000000.0}) {
      // A million cycles are 2,400,000 s, where the product and the sum are rounded, hence a
      // tolerance instead of equality.
      const double x = bounceSegmentX(bouncePhase(cycles * bounceCycleSeconds + point.m, bounceCycleSeconds), 400);
      EXPECT_NEAR(x, point.x, 1e-6) << "m " << point.m << " after " << cycles << " cycles";
    }
  }
  // Eased: slow at the ends, symmetric about the middle of each half.
  EXPECT_NEAR(bouncePhase(0.3, 2.4), 0.125, 1e-12);
  // The mirror image of the point before: 1 - 0.125.
  EXPECT_NEAR(bouncePhase(0.9, 2.4), 0.875, 1e-12);
}

TEST(ProgressBarModel, TheReferenceDateIsTheFirstOf2001InUtc) {
  using namespace std::chrono;
  // Built from the calendar, so the Unix constant in the code is checked against an independent
  // source.
  const sys_days reference = year{2001} / January / 1;
  EXPECT_EQ(secondsSinceReferenceDate(system_clock::time_point(reference)), 0);
  // One day is 86,400 s, and the half second shows that fractions survive.
  EXPECT_EQ(secondsSinceReferenceDate(system_clock::time_point(reference + days{1} + milliseconds{500})), 86400.5);
}

}  // namespace
}  // namespace vorlix
