#include <gtest/gtest.h>

#include <cmath>

#include "font/sprite/Routines.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::drawn;

// The ink's extent along a row, in cell coordinates; {0, 0} for none.
std::pair<std::int64_t, std::int64_t> inkSpan(const Canvas& canvas, std::int64_t y) {
  const spritetest::Runs runs = spritetest::rowRuns(canvas, y);
  if (runs.empty()) return {0, 0};
  return {runs.front().first, runs.back().second};
}

TEST(Powerline, ArrowheadsStretchOverTheSpanButCornerTrianglesKeepTheCell) {
  const Metrics m = cellMetrics(10, 20);
  // U+E0B0 reaches the far edge at its middle row, U+E0B2 starts at x = 0.
  EXPECT_EQ(inkSpan(drawn(drawPowerline, 0xE0B0, m, 20), 9).second, 20);
  EXPECT_EQ(inkSpan(drawn(drawPowerline, 0xE0B0, m, 10), 9).second, 10);
  EXPECT_EQ(inkSpan(drawn(drawPowerline, 0xE0B2, m, 20), 10), std::make_pair(std::int64_t(0), std::int64_t(20)));
  EXPECT_EQ(inkSpan(drawn(drawPowerline, 0xE0B2, m, 20), 2).first, 14);
  EXPECT_EQ(inkSpan(drawn(drawPowerline, 0xE0B2, m, 10), 2).first, 7);
  // The slope of U+25E2 follows the cell width whatever the sprite's width.
  const Canvas wide = drawn(drawCornerTriangle, 0x25E2, m, 20);
  EXPECT_EQ(inkSpan(wide, 19).second, 10);
  EXPECT_EQ(inkSpan(wide, 9).first, 5);
}

TEST(Powerline, HalfDiscSwitchesShapeAtHalfTheHeight) {
  // W = 10 ≥ H/2: a half disc of radius 10 reaching x = 10 only near the
  // middle rows.
  const Canvas round = drawn(drawPowerline, 0xE0B4, cellMetrics(10, 20));
  EXPECT_EQ(at(round, 9, 9), 255);
  EXPECT_EQ(at(round, 9, 10), 255);
  EXPECT_LT(at(round, 9, 5), 255);
  EXPECT_EQ(at(round, 9, 0), 0);
  EXPECT_EQ(at(round, 0, 0), 255);
  // W = 8 < H/2: quarter circles of radius 8 joined by a straight edge at
  // x = 8 from y = 8 to y = 12.
  const Canvas flat = drawn(drawPowerline, 0xE0B4, cellMetrics(8, 20));
  for (int y = 8; y < 12; ++y) {
    EXPECT_EQ(at(flat, 7, y), 255) << y;
    EXPECT_EQ(at(flat, 8, y), 0) << y;
  }
  EXPECT_LT(at(flat, 7, 3), 255);
  EXPECT_LT(at(flat, 7, 16), 255);
  // Wider than the half disc: the right-hand columns stay empty.
  const Canvas wide = drawn(drawPowerline, 0xE0B4, cellMetrics(10, 20), 20);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(at(wide, 10, y), 0) << y;
}

TEST(Powerline, NotchedBlockLeavesASlitALineHigh) {
  const Canvas c = drawn(drawPowerline, 0xE0D2, cellMetrics(10, 20, 1));
  // The slit covers y ∈ [9.5, 10.5): half of rows 9 and 10 on the left.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(at(c, x, 8), 255) << x;
    EXPECT_NEAR(at(c, x, 9), 128, 10) << x;
    EXPECT_NEAR(at(c, x, 10), 128, 10) << x;
    EXPECT_EQ(at(c, x, 11), 255) << x;
  }
  EXPECT_EQ(at(c, 0, 0), 255);
  EXPECT_EQ(at(c, 0, 19), 255);
  EXPECT_EQ(at(c, 9, 10), 0);  // the notch's base is the right edge
  EXPECT_EQ(at(c, 5, 5), 255);
  EXPECT_EQ(at(c, 8, 9), 0);
}

// Mirrors are exact, anti-aliased edges included.
TEST(Powerline, LeftPointingGlyphsAreExactMirrors) {
  const std::pair<std::uint32_t, std::uint32_t> pairs[] = {
      {0xE0B4, 0xE0B6}, {0xE0B1, 0xE0B3}, {0xE0B5, 0xE0B7}, {0xE0D2, 0xE0D4}};
  for (const Metrics& m : {cellMetrics(10, 20, 1), cellMetrics(9, 19, 2), cellMetrics(7, 15, 1)}) {
    for (const auto& [right, left] : pairs) {
      const Canvas a = drawn(drawPowerline, right, m);
      const Canvas b = drawn(drawPowerline, left, m);
      const std::int64_t span = std::int64_t(a.width()) - 2 * std::int64_t(a.padding_x);
      for (std::int64_t y = -std::int64_t(a.padding_y); y < m.cell_height + a.padding_y; ++y) {
        for (std::int64_t x = -std::int64_t(a.padding_x); x < span + a.padding_x; ++x) {
          ASSERT_EQ(at(a, x, y), at(b, span - 1 - x, y)) << std::hex << left << std::dec << " " << x << "," << y;
        }
      }
      EXPECT_EQ(b.clip, a.clip);
    }
  }
}

// The outlines lie inside their shapes: no ink where the closed shape has
// none, at every cell size.
TEST(Powerline, InnerOutlinesStayInsideTheirShapes) {
  const std::uint32_t outlined[] = {0x25F8, 0x25F9, 0x25FA, 0x25FF, 0xE0B5};
  for (std::uint32_t w = 5; w <= 40; w += 5) {
    for (std::uint32_t h = 10; h <= 80; h += 7) {
      for (const std::uint32_t t : {1u, 3u}) {
        const Metrics m = cellMetrics(w, h, t);
        for (const std::uint32_t codepoint : outlined) {
          const DrawFn outline = codepoint == 0xE0B5 ? drawPowerline : drawOutlinedCornerTriangle;
          const Canvas c = drawn(outline, codepoint, m);
          // The solid shape with the same outline.
          Canvas shape = Canvas::init(heapAllocator(), w, h).value();
          if (codepoint == 0xE0B5) {
            ASSERT_TRUE(drawPowerline(0xE0B4, shape, w, h, m));
          } else {
            const std::uint32_t fills[] = {0x25E4, 0x25E5, 0x25E3};
            const std::uint32_t fill = codepoint == 0x25FF ? 0x25E2 : fills[codepoint - 0x25F8];
            ASSERT_TRUE(drawCornerTriangle(fill, shape, w, h, m));
          }
          bool inked = false;
          for (std::size_t i = 0; i < c.surface.bytes().size(); ++i) {
            inked |= c.surface.bytes()[i] != 0;
            ASSERT_LE(c.surface.bytes()[i], shape.surface.bytes()[i])
                << std::hex << codepoint << std::dec << " " << w << "x" << h << " t " << t << " at " << i;
          }
          EXPECT_TRUE(inked);
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
