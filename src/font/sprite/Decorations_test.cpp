/*
 * Pins the rows and columns that the line and cursor routines ink, with metrics chosen so that the
 * default positions run into the canvas's limits. Most checks are rows of a table: a routine, its
 * metrics, one row or column to scan, and the half-open runs of ink expected there. The remaining
 * tests cover a cursor with no thickness, a glyph wider than its cell, and the joins between
 * repeated curly underlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "font/sprite/Routines.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::cellMetrics;
using spritetest::columnRuns;
using spritetest::drawn;
using spritetest::expectInk;
using spritetest::rowRuns;
using spritetest::Runs;

// The underline at 24 and the overline at -10 both lie too far out for a 20 row cell with 5 rows
// of padding, so unchanged metrics exercise the clamping; cases that want the plain position
// override it.
Metrics lines(std::uint32_t width) {
  Metrics m = cellMetrics(width, 20);
  m.underline_position = 24;
  m.underline_thickness = 2;
  m.strikethrough_position = 10;
  m.strikethrough_thickness = 2;
  m.overline_position = -10;
  m.overline_thickness = 2;
  m.cursor_thickness = 3;
  return m;
}

// With `along_row` set, `at` is a row and `runs` are column spans; otherwise `at` is a column and
// `runs` are row spans. Coordinates are the cell's, so spans in the left or top padding are
// negative.
struct Pin {
  const char* name;
  DrawFn draw;
  Metrics metrics;
  bool along_row;
  std::int64_t at;
  Runs runs;
};

// Works on a copy, so one base can serve many cases. The member pointer takes only unsigned 32-bit
// fields, which leaves out the signed overline position.
Metrics with(Metrics m, std::uint32_t Metrics::*field, std::uint32_t value) {
  m.*field = value;
  return m;
}

// Expected spans include what the canvas cuts: at width 9 the second dash would run from 8 to 12
// but ends at 11, and the cursor underline would cover 23 to 26 but ends at 25.
TEST(SpriteDecorations, BandsAndCursorsTakeTheirRowsAndColumns) {
  const Metrics m = lines(10);
  const Pin pins[] = {
      // The floor: 20 + 5 - 2 = 23, so the band ends on the canvas's last row.
      {"underline floor", drawUnderline, m, false, 3, {{23, 25}}},
      {"underline", drawUnderline, with(m, &Metrics::underline_position, 17), false, 0, {{17, 19}}},
      {"underline across", drawUnderline, m, true, 23, {{0, 10}}},
      {"double", drawUnderlineDouble, with(m, &Metrics::underline_position, 15), false, 9, {{13, 15}, {17, 19}}},
      // q = min(24, 25 - 4) = 21.
      {"double floor", drawUnderlineDouble, m, false, 9, {{19, 21}, {23, 25}}},
      {"dashed W=10", drawUnderlineDashed, lines(10), true, 23, {{0, 4}, {8, 12}}},
      {"dashed W=9", drawUnderlineDashed, lines(9), true, 23, {{0, 4}, {8, 11}}},
      {"dashed W=6", drawUnderlineDashed, lines(6), true, 23, {{0, 3}, {6, 7}}},
      {"dashed W=3", drawUnderlineDashed, lines(3), true, 23, {{0, 2}}},
      {"strikethrough", drawStrikethrough, m, false, 5, {{10, 12}}},
      {"overline", drawOverline, m, false, 5, {{-5, -3}}},
      {"overline inside", drawOverline, [&] {
         Metrics o = m;
         o.overline_position = 1;
         return o;
       }(), false, 5, {{1, 3}}},
      {"cursor rect", drawCursorRect, m, true, 0, {{0, 10}}},
      {"hollow", drawCursorHollowRect, with(m, &Metrics::cursor_thickness, 2), true, 5, {{0, 2}, {8, 10}}},
      {"hollow top", drawCursorHollowRect, with(m, &Metrics::cursor_thickness, 2), true, 1, {{0, 10}}},
      {"hollow solid", drawCursorHollowRect, with(m, &Metrics::cursor_thickness, 5), true, 10, {{0, 10}}},
      {"bar 3", drawCursorBar, m, true, 19, {{-2, 1}}},
      {"bar 2", drawCursorBar, with(m, &Metrics::cursor_thickness, 2), true, 0, {{-1, 1}}},
      {"bar 0", drawCursorBar, with(m, &Metrics::cursor_thickness, 0), true, 0, {}},
      {"bar height", drawCursorBar, m, false, -1, {{0, 20}}},
      // Placed by the underline's floor, cut by the canvas.
      {"cursor underline", drawCursorUnderline, m, false, 0, {{23, 25}}},
  };
  for (const Pin& pin : pins) {
    // The code point is 0 throughout because these routines ignore it.
    const Canvas canvas = drawn(pin.draw, 0, pin.metrics);
    EXPECT_EQ(pin.along_row ? rowRuns(canvas, pin.at) : columnRuns(canvas, pin.at), pin.runs) << pin.name;
  }
}

// With t = 0 the cleared inside is the whole cell, so it wipes the block painted first.
TEST(SpriteDecorations, AHollowCursorWithoutThicknessIsBlank) {
  expectInk(drawn(drawCursorHollowRect, 0, with(lines(10), &Metrics::cursor_thickness, 0)),
            [](std::int64_t, std::int64_t) { return false; });
}

// The metrics still describe a cell 10 wide; the 20 passed to the routine alone sets the length of
// the line.
TEST(SpriteDecorations, WideGlyphsDrawAcrossTheirWidth) {
  const Canvas canvas = drawn(drawUnderline, 0, lines(10), 20);
  EXPECT_EQ(rowRuns(canvas, 23), (Runs{{0, 20}}));
}

// Side by side, curly underlines make one wave: every column from the first
// cell's left edge to the last cell's right edge has ink.
TEST(SpriteDecorations, CurlyUnderlinesJoinWithoutAGap) {
  for (const std::uint32_t width : {6u, 10u, 13u, 20u}) {
    for (const std::uint32_t thickness : {1u, 2u}) {
      Metrics m = lines(width);
      // High enough that the wave is not lifted, even for the largest case: 25 - 20 / π - 2 is
      // about 16.6.
      m.underline_position = 16;
      m.underline_thickness = thickness;
      const Canvas cell = drawn(drawUnderlineCurly, 0, m);
      std::vector<bool> inked(3 * width);
      for (std::uint32_t copy = 0; copy < 3; ++copy) {
        // The scan takes in the side padding, because the ink of a cap beyond one copy's edge may
        // cover a column of its neighbour.
        for (std::int64_t x = -std::int64_t(cell.padding_x); x < std::int64_t(width + cell.padding_x); ++x) {
          const std::int64_t at = x + copy * width;
          // Drops the padding that sticks out before the first copy and after the last, which no
          // neighbour overlaps.
          if (at < 0 || at >= std::int64_t(inked.size())) continue;
          if (!columnRuns(cell, x).empty()) inked[std::size_t(at)] = true;
        }
      }
      EXPECT_TRUE(std::ranges::all_of(inked, [](bool b) { return b; })) << width << " t " << thickness;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
