// Diagonal lines: where their points fall, and the negative glyphs.

#include <gtest/gtest.h>

#include <cmath>

#include "font/sprite/Blocks.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::drawnSprite;

// The distance from the centre of pixel (x, y) to the segment a–b.
double distance(std::int64_t x, std::int64_t y, double ax, double ay, double bx, double by) {
  const double px = x + 0.5 - ax, py = y + 0.5 - ay, dx = bx - ax, dy = by - ay;
  const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - t * dx, py - t * dy);
}

TEST(LegacyDiagonals, MidpointsRoundUpAndTheCentreStaysExact) {
  // On an 11 × 21 cell the edge midpoints are (6, 0), (0, 11), (11, 11) and
  // (6, 21): a pixel the line passes through is inked, one a line width
  // away is not.
  struct Line {
    std::uint32_t codepoint;
    double ax, ay, bx, by;
  };
  const Line lines[] = {
      {0x1FBA0, 6, 0, 0, 11},  {0x1FBA1, 6, 0, 11, 11},  {0x1FBA2, 6, 21, 0, 11},
      {0x1FBA3, 6, 21, 11, 11}, {0x1FBD2, 0, 0, 11, 10.5}, {0x1FBD4, 0, 0, 5.5, 21},
  };
  for (const Line& line : lines) {
    const Canvas canvas = drawnSprite(line.codepoint, cellMetrics(11, 21));
    for (std::int64_t y = 0; y < 21; ++y) {
      for (std::int64_t x = 0; x < 11; ++x) {
        const double d = distance(x, y, line.ax, line.ay, line.bx, line.by);
        if (d < 0.1) {
          EXPECT_GE(at(canvas, x, y), 128) << std::hex << line.codepoint << std::dec << " " << x << "," << y;
        }
        if (d > 1.3) {
          EXPECT_EQ(at(canvas, x, y), 0) << std::hex << line.codepoint << std::dec << " " << x << "," << y;
        }
      }
    }
  }
  // Through the exact centre (5.5, 10.5), the two arms mirror each other.
  const Canvas chevron = drawnSprite(0x1FBD8, cellMetrics(11, 21));
  for (std::int64_t y = -5; y < 26; ++y) {
    for (std::int64_t x = -2; x < 13; ++x) ASSERT_EQ(at(chevron, x, y), at(chevron, 10 - x, y)) << x << "," << y;
  }
  EXPECT_GT(at(chevron, 5, 10), 0);
}

TEST(LegacyDiagonals, NegativeGlyphsAreTheCellLessTheLine) {
  const Canvas canvas = drawnSprite(0x1FBBE, cellMetrics(10, 20));
  const Canvas::Clip cell{.top = canvas.padding_y, .left = canvas.padding_x, .right = canvas.padding_x,
                          .bottom = canvas.padding_y};
  EXPECT_EQ(canvas.clip, cell);
  for (std::int64_t y = 0; y < 20; ++y) {
    for (std::int64_t x = 0; x < 10; ++x) {
      const double d = distance(x, y, 5, 20, 10, 10);
      if (d > 1.3) {
        EXPECT_EQ(at(canvas, x, y), 255) << x << "," << y;
      }
      if (d < 0.1) {
        EXPECT_LE(at(canvas, x, y), 127) << x << "," << y;
      }
    }
  }
  const Canvas diamond = drawnSprite(0x1FBBF, cellMetrics(10, 20));
  EXPECT_EQ(diamond.clip, cell);
  EXPECT_EQ(at(diamond, 5, 10), 255);  // inside the diamond
  EXPECT_LE(at(diamond, 1, 7), 127);   // on the edge from (5, 0) to (0, 10)
  const Canvas cross = drawnSprite(0x1FBBD, cellMetrics(10, 20));
  EXPECT_EQ(cross.clip, cell);
  EXPECT_EQ(at(cross, 0, 10), 255);
  EXPECT_LE(at(cross, 5, 10), 127);
}

}  // namespace
}  // namespace nimbrel::font::sprite
