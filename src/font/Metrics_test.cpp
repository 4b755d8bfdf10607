/*
 * Checks the derivation of cell geometry from face measurements and its adjustment by modifiers,
 * with expected numbers worked out by hand. The calc tests build measurements with face and vary
 * which optional ones are present. The apply tests mostly start from cell16, put modifiers into a
 * set and compare the result with the untouched original. A last test goes from command-line
 * settings to the modifier set they produce.
 */
#include "font/Metrics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "font/Adjustments.h"
#include "support/ConfigTesting.h"

namespace nimbrel::font {
namespace {

using Key = Metrics::Key;
using Modifier = Metrics::Modifier;

Modifier pixels(std::int32_t value) { return {Modifier::Absolute{value}}; }
// The value is a multiplier, not a percentage: 1.5 means half as much again.
Modifier factor(double value) { return {Modifier::Percent{value}}; }

// Leaves the optional measurements out, so calc uses its fallbacks unless a test fills them in.
// Descent is negative when it lies below the baseline.
FaceMetrics face(double ascent, double descent, double line_gap) {
  return {.px_per_em = 12, .cell_width = 7.2, .ascent = ascent, .descent = descent, .line_gap = line_gap};
}

TEST(MetricsCalc, CentresTheLineInTheRoundedCell) {
  FaceMetrics metrics = face(12.3, -3.4, 0);
  metrics.cap_height = 9;
  metrics.ex_height = 7;
  metrics.underline_position = -1.5;
  metrics.underline_thickness = 1.2;
  metrics.strikethrough_position = 4;
  metrics.strikethrough_thickness = 0.9;
  const Metrics grid = Metrics::calc(metrics);
  // Line 15.7 in a cell of 16; baseline 3.4 - 0.15 = 3.25 rounds to 3, 13 below the top.
  EXPECT_EQ(grid.cell_width, 7u);
  EXPECT_EQ(grid.cell_height, 16u);
  EXPECT_EQ(grid.cell_baseline, 3u);
  // The rounded baseline 3 less the face's own 3.4: the line's bottom hangs 0.4 below the cell.
  EXPECT_DOUBLE_EQ(grid.face_y, -0.4);
  EXPECT_EQ(grid.underline_position, 15u);  // 13 + 1.5, halves away from zero
  EXPECT_EQ(grid.underline_thickness, 2u);
  // 13 down to the baseline, less 4 up from it.
  EXPECT_EQ(grid.strikethrough_position, 9u);
  EXPECT_EQ(grid.strikethrough_thickness, 1u);
  EXPECT_EQ(grid.overline_position, 0);
  EXPECT_EQ(grid.overline_thickness, 2u);
  EXPECT_EQ(grid.box_thickness, 2u);
  EXPECT_EQ(grid.cursor_thickness, 1u);
  EXPECT_EQ(grid.cursor_height, 16u);
  EXPECT_DOUBLE_EQ(grid.icon_height, 15.7);
  // Two parts cap height to one part line height.
  EXPECT_DOUBLE_EQ(grid.icon_height_single, (18 + 15.7) / 3);
  EXPECT_DOUBLE_EQ(grid.face_width, 7.2);
  EXPECT_DOUBLE_EQ(grid.face_height, 15.7);
}

TEST(MetricsCalc, FallsBackOnTheXHeightWithoutUnderlineAndStrikethrough) {
  FaceMetrics metrics = face(12.3, -3.4, 0);
  metrics.cap_height = 9;
  metrics.ex_height = 7;
  const Metrics grid = Metrics::calc(metrics);
  // Thickness 0.15 * 7 = 1.05, the underline that far below the baseline.
  EXPECT_EQ(grid.underline_thickness, 2u);
  EXPECT_EQ(grid.underline_position, 14u);  // nearest(13 + 1.05)
  // Strikethrough 1.05 thick, centred on half the x height: its top at 4.025.
  EXPECT_EQ(grid.strikethrough_thickness, 2u);
  EXPECT_EQ(grid.strikethrough_position, 9u);  // nearest(13 - 4.025)
}

TEST(MetricsCalc, FallsBackOnTheAscentWithoutCapAndXHeight) {
  FaceMetrics metrics = face(8, -2, 0);
  // A cap height of 0 is treated like a missing one, so 0.75 * 8 is used.
  metrics.cap_height = 0;  // not valid
  const Metrics grid = Metrics::calc(metrics);
  // cap 6, ex 4.5, thickness 0.675.
  EXPECT_EQ(grid.underline_thickness, 1u);
  EXPECT_DOUBLE_EQ(grid.icon_height_single, (12 + 10) / 3.0);
  EXPECT_EQ(grid.strikethrough_position, 5u);  // 8 - (4.5 + 0.675) / 2 = 5.4125
}

// With nothing measured the sizes would come out as 0; each one checked here is raised to 1
// instead.
TEST(MetricsCalc, KeepsItsMinimums) {
  const Metrics grid = Metrics::calc(FaceMetrics{});
  EXPECT_EQ(grid.cell_width, 1u);
  EXPECT_EQ(grid.cell_height, 1u);
  EXPECT_EQ(grid.underline_thickness, 1u);
  EXPECT_EQ(grid.icon_height, 1.0);
  EXPECT_EQ(grid.face_width, 1.0);
  EXPECT_EQ(grid.face_height, 1.0);
}

TEST(MetricsCalc, NegativePositionsBecomeZero) {
  FaceMetrics metrics = face(8, -2, 0);
  // The baseline is 8 below the top, so the position comes to 8 - 30 = -22, which an unsigned
  // field cannot hold.
  metrics.underline_position = 30;  // far above the cell
  EXPECT_EQ(Metrics::calc(metrics).underline_position, 0u);
}

// A cell of height 16 whose line sits below the centre (face_y -0.4), and
// the same line moved above it.
Metrics cell16(double face_y) {
  Metrics grid = Metrics::calc(face(12.3, -3.4, 0));
  // Set by hand while the other fields stay as calculated. A centred line would have 0.15 here, so
  // -0.4 counts as below the centre and 0.5 as above it.
  grid.face_y = face_y;
  return grid;
}

// Each case changes just the cell height; the baseline, lines and face_y have to follow by
// themselves. lines_down is the shift of the three line positions, counted from the cell's top, so
// it is negative when the cell shrinks.
TEST(MetricsApply, ACellHeightChangeKeepsTheLineCentred) {
  struct Case {
    const char* reason;
    double face_y;
    Modifier modifier;
    std::uint32_t height, baseline;
    std::int32_t lines_down;
    double face_y_after;
  };
  // A change of 3 halves to 1.5, and the two sides take 1 and 2. A change of -3 gives -1.5, which
  // rounds to -2 above and -1 below for a line under the centre, and the reverse for one over it.
  // The percentage grows 16 to 24, an even 4 on each side.
  const Case cases[] = {
      {"below centre: the odd pixel goes below", -0.4, pixels(3), 19, 3 + 2, 1, 1.6},
      {"above centre: the odd pixel goes above", 0.5, pixels(3), 19, 3 + 1, 2, 1.5},
      {"shrinking below centre", -0.4, pixels(-3), 13, 3 - 1, -2, -1.4},
      {"shrinking above centre", 0.5, pixels(-3), 13, 3 - 2, -1, -1.5},
      {"a percentage", -0.4, factor(1.5), 24, 3 + 4, 4, 3.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Metrics before = cell16(c.face_y);
    Metrics::ModifierSet set;
    set.put(Key::cell_height, c.modifier);
    const Metrics after = before.apply(set);
    EXPECT_EQ(after.cell_height, c.height);
    EXPECT_EQ(after.cell_baseline, c.baseline);
    // Widened first, because the positions are unsigned and a shift of -2 would wrap.
    EXPECT_EQ(std::int64_t(after.underline_position) - before.underline_position, c.lines_down);
    EXPECT_EQ(std::int64_t(after.strikethrough_position) - before.strikethrough_position, c.lines_down);
    EXPECT_EQ(after.overline_position - before.overline_position, c.lines_down);
    EXPECT_DOUBLE_EQ(after.face_y, c.face_y_after);
    // The cursor's height has a key of its own and does not follow the cell.
    EXPECT_EQ(after.cursor_height, 16u);
  }
}

// Puts modifiers for several field types in one set. None of them touches cell_height, so no
// recentring disturbs the expected numbers.
TEST(MetricsApply, EachFieldKindChangesByItsOwnRules) {
  Metrics grid = cell16(-0.4);
  grid.underline_thickness = 2;
  // One short of the top, so adding 5 would overflow if it were done in 32 bits.
  grid.overline_position = std::numeric_limits<std::int32_t>::max() - 1;
  grid.icon_height = 10;
  grid.icon_height_single = 8;
  Metrics::ModifierSet set;
  set.put(Key::underline_thickness, pixels(-5));  // clamped at 0, then raised to 1
  set.put(Key::strikethrough_thickness, factor(0));  // -150% arrives as factor 0
  set.put(Key::overline_position, pixels(5));  // saturates
  set.put(Key::cell_width, pixels(-100));  // raised to 1
  set.put(Key::cell_baseline, factor(1.5));  // 4.5 rounds away from zero
  set.put(Key::icon_height, factor(1.5));  // and icon_height_single with it
  set.put(Key::face_width, factor(-2));  // a negative factor counts as 0
  const Metrics after = grid.apply(set);
  EXPECT_EQ(after.underline_thickness, 1u);
  EXPECT_EQ(after.strikethrough_thickness, 1u);
  EXPECT_EQ(after.overline_position, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(after.cell_width, 1u);
  // The baseline starts at 3, and 3 * 1.5 = 4.5.
  EXPECT_EQ(after.cell_baseline, 5u);
  EXPECT_DOUBLE_EQ(after.icon_height, 15);
  EXPECT_DOUBLE_EQ(after.icon_height_single, 12);
  EXPECT_EQ(after.face_width, 1.0);
  EXPECT_EQ(after.cell_height, grid.cell_height);
}

// The link runs one way: icon_height carries icon_height_single along, but not the reverse.
TEST(MetricsApply, IconHeightSingleChangesAlone) {
  Metrics grid = cell16(-0.4);
  Metrics::ModifierSet set;
  set.put(Key::icon_height_single, pixels(2));
  const Metrics after = grid.apply(set);
  EXPECT_DOUBLE_EQ(after.icon_height_single, grid.icon_height_single + 2);
  EXPECT_DOUBLE_EQ(after.icon_height, grid.icon_height);
}

TEST(MetricsApply, UnsignedFieldsClampAtTheTop) {
  Metrics grid = cell16(-0.4);
  // Adding 10 in 32 bits would wrap round to 8; the sum has to stop at the maximum instead.
  grid.box_thickness = std::numeric_limits<std::uint32_t>::max() - 1;
  Metrics::ModifierSet set;
  set.put(Key::box_thickness, pixels(10));
  EXPECT_EQ(grid.apply(set).box_thickness, std::numeric_limits<std::uint32_t>::max());
}

// A percentage setting is a change relative to the full value, so 20% is expected as factor 1.2.
// For -150% the factor would be -0.5, and 0 is expected.
TEST(Adjustments, TheThirteenSettingsReachTheirMetrics) {
  const auto config = testing::configFromArgs(
      {"--adjust-cell-height=3", "--adjust-font-baseline=-150%", "--adjust-icon-height=20%",
       "--adjust-box-thickness=2"});
  const Metrics::ModifierSet set = adjustments(*config);
  EXPECT_EQ(set.get(Key::cell_height), pixels(3));
  EXPECT_EQ(set.get(Key::cell_baseline), factor(0));
  EXPECT_EQ(set.get(Key::icon_height), factor(1.2));
  EXPECT_EQ(set.get(Key::box_thickness), pixels(2));
  // A setting that was not given leaves its key without a modifier.
  EXPECT_EQ(set.get(Key::cell_width), std::nullopt);
  EXPECT_EQ(adjustedMetric(config::Key::adjust_cursor_height), Key::cursor_height);
  // A config key that adjusts no metric maps to nothing.
  EXPECT_EQ(adjustedMetric(config::Key::font_size), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::font
