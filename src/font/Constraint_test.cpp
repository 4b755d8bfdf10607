/*
 * Checks Constraint::constrain against boxes worked out beforehand, and the constraints that
 * nerdFontConstraint hands out. A table of cases runs each constraint on one measured glyph in a
 * made-up cell and compares all four numbers of the result. Two smaller tests cover the constraint
 * that does nothing and the lookup by code point, including code points that get no constraint.
 */
#include "font/Constraint.h"

#include <gtest/gtest.h>

#include "font/NerdFonts.h"

namespace nimbrel::font {
namespace {

using Box = Constraint::Box;

// Whole numbers keep the rounded cell and the face box equal, so the expected boxes hold no
// rounding; the casts would drop a fraction.
Metrics cell(double width, double height) {
  Metrics metrics{};
  metrics.cell_width = std::uint32_t(width);
  metrics.cell_height = std::uint32_t(height);
  metrics.face_width = width;
  metrics.face_height = height;
  metrics.icon_height_single = 16;
  metrics.icon_height = 18;
  return metrics;
}

// Boxes are written width, height, x, y, with y measured upwards from the cell's bottom. `what` is
// printed when a number is off.
struct Case {
  const char* what;
  Constraint constraint;
  Metrics metrics;
  Box glyph;
  std::uint8_t constraint_width;
  Box placed;
};

// Worked by hand from the rules: group box, scales, placement.
TEST(Constraint, PlacesGlyphsAsWorkedOut) {
  // The same separator meets a different limit in each cell. 3% past both sides makes 10.6 of the
  // narrow cell's 10, but would make 16.96 of the broad cell's 16. There the width stops at 0.7 of
  // the height, 0.7 * 20.2 = 14.14. The right-hand separator then ends at 2.34 + 14.14 = 16.48,
  // the same 0.48 past the cell.
  const Metrics narrow = cell(10, 20);
  const Metrics broad = cell(16, 20);
  const Case cases[] = {
      {"separator stretched past its cell", *nerdFontConstraint(0xE0B0), narrow, {8, 16, 1, 2}, 1,
       {10.6, 20.2, -0.3, -0.1}},
      {"separator held to its aspect limit, left", *nerdFontConstraint(0xE0B0), broad, {8, 16, 1, 2}, 1,
       {14.14, 20.2, -0.48, -0.1}},
      {"separator held to its aspect limit, right", *nerdFontConstraint(0xE0B2), broad, {8, 16, 1, 2}, 1,
       {14.14, 20.2, 2.34, -0.1}},
      {"menu icon covers one cell within its padding", *nerdFontConstraint(0x2630), narrow, {6, 6, 2, 4}, 2,
       {9, 9, 0.5, 5.5}},
      {"icon of its own box, one cell", *nerdFontConstraint(0xEA61), narrow,
       {24.041666666666668, 29.733035048471288, 1, 2}, 1, {7.513020833333334, 9.291573452647278, 0.846354166666667,
                                                           5.708426547352722}},
      {"icon of its own box shrunk into two cells", *nerdFontConstraint(0xEA61), narrow,
       {24.041666666666668, 29.733035048471288, 1, 2}, 2, {13.5234375, 16.7248322147651, 1.5234375,
                                                           2.2751677852348996}},
      {"small icon enlarged only as far as one cell", *nerdFontConstraint(0xF444), narrow, {4, 4, 3, 3}, 2,
       {5, 5, 2.5, 7.5}},
      {"emoji across two cells", Constraint::emoji(), narrow, {20, 20, 0, -4}, 2, {19.5, 19.5, 0.25, 0.25}},
  };
  for (const Case& c : cases) {
    // The scales give fractions that binary numbers cannot hold exactly, hence the tolerance.
    // EXPECT lets the remaining fields and cases still be reported.
    const Box placed = c.constraint.constrain(c.glyph, c.metrics, c.constraint_width);
    EXPECT_NEAR(placed.width, c.placed.width, 1e-9) << c.what;
    EXPECT_NEAR(placed.height, c.placed.height, 1e-9) << c.what;
    EXPECT_NEAR(placed.x, c.placed.x, 1e-9) << c.what;
    EXPECT_NEAR(placed.y, c.placed.y, 1e-9) << c.what;
  }
}

TEST(Constraint, WithoutASizeOrAlignmentTheGlyphStays) {
  // Compared exactly: the box must come back untouched, even with a negative y and two cells to
  // use.
  const Box glyph{7, 9, 0.5, -2};
  EXPECT_EQ(Constraint{}.constrain(glyph, cell(10, 20), 2), glyph);
}

TEST(NerdFonts, EveryIconTakesATableRowOrTheIconDefault) {
  // An ordinary letter and the code point just before the first separator get no constraint at
  // all, which is not the same as one that does nothing.
  EXPECT_FALSE(nerdFontConstraint(U'A'));
  EXPECT_FALSE(nerdFontConstraint(0xE0AF));
  for (char32_t codepoint : {0x2665u, 0x26A1u, 0x2B58u, 0xEA60u, 0xF015u, 0xF0001u}) {
    const auto constraint = nerdFontConstraint(codepoint);
    // Stops before the empty optional would be read. The cast is there because char32_t does not
    // print as a number.
    ASSERT_TRUE(constraint) << std::hex << std::uint32_t(codepoint);
    EXPECT_EQ(constraint->size, Constraint::Size::cover_one_cell);
    EXPECT_EQ(constraint->height, Constraint::Height::icon);
    EXPECT_EQ(constraint->relative_width, 1.0);
  }
  // Separators without a row of their own take the first one's, leaning
  // the way they point.
  EXPECT_EQ(nerdFontConstraint(0xE0B4)->align_horizontal, Constraint::Align::start);
  EXPECT_EQ(nerdFontConstraint(0xE0B6)->align_horizontal, Constraint::Align::end);
  EXPECT_EQ(nerdFontConstraint(0xE0D7)->size, Constraint::Size::stretch);
}

}  // namespace
}  // namespace nimbrel::font
