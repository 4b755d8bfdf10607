/*
 * Checks the supplement routines pixel by pixel, on a cell of even size and one of odd size. Each
 * routine is drawn on a fresh canvas by drawn, and expectInk then compares every pixel, padding
 * included, with a predicate written in cell coordinates. The expected spans are literal numbers,
 * except for one glyph that is also compared with what Box::draw produces.
 */
#include <gtest/gtest.h>

#include "font/sprite/Box.h"
#include "font/sprite/Routines.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::drawn;
using spritetest::expectInk;

bool within(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v < hi; }

TEST(SpriteSupplements, EdgeBarsAddToTheLightLines) {
  const Metrics m10 = cellMetrics(10, 20, 2);
  expectInk(drawn(drawLineWithEdgeCorner, 0x1CC1B, m10), [](std::int64_t x, std::int64_t y) {
    return within(x, 0, 10) && (within(y, 9, 11) || (within(x, 8, 10) && within(y, 0, 10)));
  });
  expectInk(drawn(drawLineWithEdgeCorner, 0x1CC1C, m10), [](std::int64_t x, std::int64_t y) {
    return within(x, 0, 10) && (within(y, 9, 11) || (within(x, 8, 10) && within(y, 10, 20)));
  });
  expectInk(drawn(drawLineWithEdgeCorner, 0x1CC1D, m10), [](std::int64_t x, std::int64_t y) {
    return within(x, 0, 10) && (within(y, 0, 2) || (within(x, 0, 2) && within(y, 0, 10)));
  });
  expectInk(drawn(drawLineWithEdgeCorner, 0x1CC1E, m10), [](std::int64_t x, std::int64_t y) {
    return within(x, 0, 10) && (within(y, 18, 20) || (within(x, 0, 2) && within(y, 10, 20)));
  });
  // Odd sizes show which half gets the spare pixel: 11 / 2 puts the split at 5.
  const Metrics m11 = cellMetrics(11, 21, 2);
  struct Bar {
    std::uint32_t codepoint;
    std::int64_t x0, x1, y0, y1;
  };
  for (const Bar& bar : {Bar{0x1CE16, 5, 11, 0, 2}, Bar{0x1CE17, 5, 11, 19, 21}, Bar{0x1CE18, 0, 5, 0, 2},
                         Bar{0x1CE19, 0, 5, 19, 21}}) {
    // A failed assertion leaves only expectInk, so the loop goes on and the trace tells which bar
    // failed.
    SCOPED_TRACE(bar.codepoint);
    expectInk(drawn(drawVerticalWithEdgeBar, bar.codepoint, m11), [&](std::int64_t x, std::int64_t y) {
      return within(y, 0, 21) && (within(x, 4, 6) || (within(x, bar.x0, bar.x1) && within(y, bar.y0, bar.y1)));
    });
  }
}

TEST(SpriteSupplements, AHorizontalLineWithAVerticalStrokeIsTheHeavyLightCross) {
  const Metrics m = cellMetrics(11, 21, 2);
  const Canvas mine = drawn(drawHorizontalWithVerticalStroke, 0x1FBAF, m);
  const Canvas cross = drawn(Box::draw, 0x2542, m);
  expectInk(mine, [&](std::int64_t x, std::int64_t y) { return at(cross, x, y) != 0; });
  // The comparison above would pass if both drawings were wrong alike, so this one fixes the
  // position: the heavy stroke is 4 wide at 3..7, the light one 2 high at 9..11.
  expectInk(mine, [](std::int64_t x, std::int64_t y) {
    return within(x, 0, 11) && within(y, 0, 21) && (within(x, 3, 7) || within(y, 9, 11));
  });
}

}  // namespace
}  // namespace nimbrel::font::sprite
