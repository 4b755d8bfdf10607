/*
 * Checks scrollSteps against a table of single scrolls, comparing rows, columns and remainder one
 * by one, and then against cells of no size. Each case brings its own starting remainder, so three
 * swipes in a row are three separate cases, the remainder expected of one being typed in as the
 * start of the next.
 */
#include "surface/ScrollSteps.h"

#include <gtest/gtest.h>

#include <limits>

namespace nimbrel::surface {
namespace {

// The expected values count on defaults of 3 for notches and 1 for pixels: one notch is 20 * 3 =
// 60 pixels, or three rows.
constexpr config::MouseScrollMultiplier defaults{};
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Cells of 10 × 20 pixels.
TEST(ScrollSteps, TurnsDeltasIntoRowsAndColumnsKeepingTheRest) {
  // Fields that a case leaves out are zero, so an expected remainder that is not written means
  // that nothing may be left over.
  struct Case {
    const char* what;
    ScrollDelta delta;
    ScrollRemainder before;
    config::MouseScrollMultiplier multiplier;
    ScrollSteps steps;
  };
  // Two and a half notches make 2.5 * 20 * 3 = 150 pixels, which is 7 rows and 10 pixels.
  const Case cases[] = {
      {"a notch up is three rows", {.y = 1}, {}, defaults, {.rows = 3}},
      {"a notch down", {.y = -1}, {}, defaults, {.rows = -3}},
      {"a part of a notch is a whole one", {.y = 0.3}, {}, defaults, {.rows = 3}},
      {"and downwards", {.y = -0.3}, {}, defaults, {.rows = -3}},
      {"two and a half notches", {.y = 2.5}, {}, defaults, {.rows = 7, .remainder = {.y = 10}}},
      {"the discrete multiplier", {.y = 1}, {}, {.precision = 1, .discrete = 0.5}, {.remainder = {.y = 10}}},
      {"a notch adds to the rest", {.y = 1}, {.y = 15}, {.precision = 1, .discrete = 0.5},
       {.rows = 1, .remainder = {.y = 5}}},
      {"pixels short of a row", {.y = 7, .precision = true}, {}, defaults, {.remainder = {.y = 7}}},
      {"the second of them", {.y = 7, .precision = true}, {.y = 7}, defaults, {.remainder = {.y = 14}}},
      {"the third makes a row", {.y = 7, .precision = true}, {.y = 14}, defaults, {.rows = 1, .remainder = {.y = 1}}},
      {"toward zero downwards", {.y = -45, .precision = true}, {}, defaults, {.rows = -2, .remainder = {.y = -5}}},
      {"back against the rest", {.y = -10, .precision = true}, {.y = 15}, defaults, {.remainder = {.y = 5}}},
      {"the precision multiplier", {.y = 7, .precision = true}, {}, {.precision = 3, .discrete = 3},
       {.rows = 1, .remainder = {.y = 1}}},
      {"notches across round half away", {.x = 2.5}, {}, defaults, {.columns = 3}},
      {"and leftwards", {.x = -2.5}, {}, defaults, {.columns = -3}},
      {"notches across keep the rest", {.x = 0.4}, {.x = 6}, defaults, {.remainder = {.x = 6}}},
      {"pixels across take no multiplier", {.x = 25, .precision = true}, {}, {.precision = 3, .discrete = 3},
       {.columns = 2, .remainder = {.x = 5}}},
      {"pixels across add to the rest", {.x = -4, .precision = true}, {.x = -7}, defaults,
       {.columns = -1, .remainder = {.x = -1}}},
      {"no delta keeps both rests", {}, {.x = 3, .y = 4}, defaults, {.remainder = {.x = 3, .y = 4}}},
      {"both axes at once", {.x = -1, .y = -1}, {}, defaults, {.columns = -1, .rows = -3}},
      {"rows are held", {.y = 1}, {}, {.precision = 1, .discrete = 1e6}, {.rows = max_scroll_steps}},
      {"columns are held", {.x = -1e12}, {}, defaults, {.columns = -max_scroll_steps}},
      {"not a number moves nothing", {.x = nan, .y = nan}, {.x = 1, .y = 2}, defaults,
       {.remainder = {.x = 1, .y = 2}}},
      {"nor does infinity", {.x = infinity, .y = -infinity, .precision = true}, {.x = 1, .y = 2}, defaults,
       {.remainder = {.x = 1, .y = 2}}},
  };
  for (const Case& c : cases) {
    const ScrollSteps got = scrollSteps(c.delta, c.before, c.multiplier, 10, 20);
    EXPECT_EQ(got.rows, c.steps.rows) << c.what;
    EXPECT_EQ(got.columns, c.steps.columns) << c.what;
    // Exact comparison suits these amounts. Whole rows downwards leave -0.0 from fmod, which
    // equals the expected 0.
    EXPECT_EQ(got.remainder, c.steps.remainder) << c.what << ": " << got.remainder.x << ", " << got.remainder.y;
  }
}

TEST(ScrollSteps, ACellWithNoSizeCountsNoPixels) {
  // The notch alone comes to 0 pixels at this height, so only the check for a zero cell keeps its
  // remainder of 3 from being divided by zero.
  for (const ScrollDelta delta : {ScrollDelta{.x = 30, .y = 40, .precision = true}, ScrollDelta{.y = 1}}) {
    EXPECT_EQ(scrollSteps(delta, {.x = 2, .y = 3}, defaults, 0, 0), (ScrollSteps{.remainder = {.x = 2, .y = 3}}));
  }
  // Notches across are counted without the cell's width.
  EXPECT_EQ(scrollSteps({.x = 2}, {}, defaults, 0, 0).columns, 2);
}

}  // namespace
}  // namespace nimbrel::surface
