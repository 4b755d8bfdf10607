/*
 * Checks the circle, arc and quarter-block routines both by the geometry of the paths they build
 * and by the pixels left on the canvas. For the geometry, a Recording installs a hook that copies
 * an observed path into one shared vector; a later path replaces an earlier one, so a test reads
 * the vector before it draws again. Recorded points include the canvas padding, which the tests
 * subtract to compare in cell coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "font/sprite/CellShapes.h"
#include "font/sprite/Routines.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::drawn;

// The nodes of the last path a routine filled or stroked.
std::vector<raster::PathNode> recorded;
void record(std::span<const raster::PathNode> nodes) noexcept { recorded.assign(nodes.begin(), nodes.end()); }

// Hooks the observer for one scope; the destructor unhooks it even when a failed ASSERT leaves the
// test early. Two of these must not overlap, because the first one destroyed clears the pointer
// for both.
struct Recording {
  Recording() { path_observer = record; }
  ~Recording() { path_observer = nullptr; }
};

// Centre and radius of a recorded full circle, from its extreme points.
struct Circle {
  double cx, cy, r;
};
// Takes the bounding box of the segment end points, so it relies on the arc having ends at its
// leftmost, rightmost, top and bottom points. The radius comes from the horizontal extent alone.
// With no segments recorded it is -1e9, which matches no expected circle.
Circle recordedCircle(const Canvas& canvas) {
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const raster::PathNode& node : recorded) {
    if (node.tag != raster::PathTag::line_to && node.tag != raster::PathTag::curve_to) continue;
    // A curve's first two points are control points, which can lie off the circle; only its third
    // is on the outline.
    const raster::Point p = node.tag == raster::PathTag::curve_to ? node.points[2] : node.points[0];
    x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x));
    y0 = std::min(y0, double(p.y)), y1 = std::max(y1, double(p.y));
  }
  return {(x0 + x1) / 2 - canvas.padding_x, (y0 + y1) / 2 - canvas.padding_y, (x1 - x0) / 2};
}

// A filled circle has half the smaller side as its radius, an outlined one half a line less: in a
// 10 by 20 cell with thickness 2 that is 5 and 5 - 1 = 4.
TEST(Circles, RadiiFollowTheSmallerSide) {
  struct Case {
    std::uint32_t w, h, t, codepoint;
    Circle circle;
  };
  const Case cases[] = {
      {10, 20, 2, 0x1FBE0, {5, 0, 4}},     {10, 20, 2, 0x1FBE8, {5, 0, 5}},    {11, 21, 2, 0x1FBE8, {5.5, 0, 5.5}},
      {20, 10, 2, 0x1FBE8, {10, 0, 5}},    {20, 10, 2, 0x1FBE1, {20, 5, 4}},   {10, 20, 2, 0x1FBEE, {10, 20, 5}},
      {10, 20, 2, 0x1FBEB, {0, 10, 5}},    {10, 20, 2, 0x1FBE2, {5, 20, 4}},   {11, 21, 1, 0x1FBEF, {0, 0, 5.5}},
  };
  Recording recording;
  for (const Case& c : cases) {
    const Canvas canvas = drawn(drawJustifiedCircle, c.codepoint, cellMetrics(c.w, c.h, c.t));
    const Circle got = recordedCircle(canvas);
    EXPECT_NEAR(got.cx, c.circle.cx, 1e-3) << std::hex << c.codepoint << std::dec << " " << c.w << "x" << c.h;
    EXPECT_NEAR(got.cy, c.circle.cy, 1e-3) << std::hex << c.codepoint << std::dec << " " << c.w << "x" << c.h;
    EXPECT_NEAR(got.r, c.circle.r, 1e-3) << std::hex << c.codepoint << std::dec << " " << c.w << "x" << c.h;
    // Only the cell is kept.
    EXPECT_EQ(canvas.clip, (Canvas::Clip{canvas.padding_y, canvas.padding_x, canvas.padding_x, canvas.padding_y}));
  }
}

// In an 11 by 21 cell the halves round up to 6 and 11, and the blocks start at (11 - 6) / 2 = 2
// and (21 - 11) / 2 = 5. The top block ends at row 11 and the bottom one starts at row 10, so both
// hold row 10; left and right likewise share column 5.
TEST(Circles, QuarterBlocksShareTheMiddleRowOfAnOddCell) {
  const Metrics m = cellMetrics(11, 21);
  const auto in = [](std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
    return [=](std::int64_t x, std::int64_t y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
  };
  spritetest::expectInk(drawn(drawJustifiedCircle, 0x1FBE4, m), in(2, 8, 0, 11));
  spritetest::expectInk(drawn(drawJustifiedCircle, 0x1FBE5, m), in(2, 8, 10, 21));
  spritetest::expectInk(drawn(drawJustifiedCircle, 0x1FBE6, m), in(0, 6, 5, 16));
  spritetest::expectInk(drawn(drawJustifiedCircle, 0x1FBE7, m), in(5, 11, 5, 16));
  spritetest::expectInk(drawn(drawJustifiedCircle, 0x1FBE4, cellMetrics(1, 1)), in(0, 1, 0, 1));
}

// For U+1CC30 the radii are 2 · 10 = 20 and 2 · 20 = 40. The ends are inset by half the line, to
// 1, while the control point is 20 - 0.5522847 · 20 = 8.954305, without the inset.
TEST(Circles, SegmentControlPointsUseTheFullRadii) {
  struct Case {
    std::uint32_t codepoint;
    double points[8];  // start, c1, c2, end
  };
  const Case cases[] = {
      {0x1CC30, {20, 1, 8.954305, 1, 1, 17.908610, 1, 40}},
      {0x1CC3A, {9, 0, 9, 11.045695, 5.522847, 19, 0, 19}},
  };
  Recording recording;
  for (const Case& c : cases) {
    const Canvas canvas = drawn(drawCircleSegment, c.codepoint, cellMetrics(10, 20, 2));
    // These must be ASSERTs: the reads below index both nodes, so a shorter path has to end the
    // test here.
    ASSERT_EQ(recorded.size(), 2u);
    ASSERT_EQ(recorded[0].tag, raster::PathTag::move_to);
    ASSERT_EQ(recorded[1].tag, raster::PathTag::curve_to);
    const raster::Point got[] = {recorded[0].points[0], recorded[1].points[0], recorded[1].points[1],
                                 recorded[1].points[2]};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(got[i].x - canvas.padding_x, c.points[2 * i], 1e-3) << std::hex << c.codepoint << " point " << i;
      EXPECT_NEAR(got[i].y - canvas.padding_y, c.points[2 * i + 1], 1e-3) << std::hex << c.codepoint << " point " << i;
    }
  }
}

// The circle is placed from the metrics' cell width of 10 and so stays centred at 5, whereas
// segments scale with the width argument of 20.
TEST(Circles, WideSpritesStretchSegmentsButNotJustifiedCircles) {
  const Metrics m = cellMetrics(10, 20, 2);
  Recording recording;
  EXPECT_NEAR(recordedCircle(drawn(drawJustifiedCircle, 0x1FBE8, m, 20)).cx, 5, 1e-3);
  const Canvas wide = drawn(drawCircleSegment, 0x1CC30, m, 20);
  EXPECT_NEAR(recorded[0].points[0].x - wide.padding_x, 40, 1e-3);  // start (2·RX − X0 with RX = 2·20)
  // The half ellipses end their second quarter at the bottom, two cells wide.
  (void)drawn(drawHalfEllipse, 0x1CE0B, m, 20);
  // Only the second stroke is still recorded, the lower left quarter: it ends at x = 1 · 20 and y
  // = 2 · (0.5 · 20) - 1 = 19.
  EXPECT_NEAR(recorded[1].points[2].x - wide.padding_x, 20, 1e-3);
  EXPECT_NEAR(recorded[1].points[2].y - wide.padding_y, 19, 1e-3);
}

TEST(Circles, OutlinedCirclesLeaveTheirMiddleEmpty) {
  for (const std::uint32_t codepoint : {0x1FBE0u, 0x1FBE1u, 0x1FBE2u, 0x1FBE3u}) {
    const Canvas c = drawn(drawJustifiedCircle, codepoint, cellMetrics(10, 20, 2));
    const double xs[] = {5, 10, 5, 0}, ys[] = {0, 10, 20, 10};
    const std::uint32_t k = codepoint - 0x1FBE0;
    // Centres on the right and bottom edges lie one past the last pixel, so those two step back by
    // one to read inside the cell.
    EXPECT_EQ(at(c, std::int64_t(xs[k]) - (k == 1), std::int64_t(ys[k]) - (k == 2)), 0) << std::hex << codepoint;
  }
  // Two half circles: the left and right circles in one glyph.
  const Canvas two = drawn(drawTwoHalfCircles, 0x1CE00, cellMetrics(10, 20, 2));
  const Canvas left = drawn(drawJustifiedCircle, 0x1FBE3, cellMetrics(10, 20, 2));
  const Canvas right = drawn(drawJustifiedCircle, 0x1FBE1, cellMetrics(10, 20, 2));
  for (std::int64_t y = 0; y < 20; ++y) {
    for (std::int64_t x = 0; x < 10; ++x) {
      // Each circle reaches 5 pixels into the 10 wide cell, so they meet in the middle without
      // sharing a pixel, and the larger value is that of whichever circle has ink there.
      EXPECT_EQ(at(two, x, y), std::max(at(left, x, y), at(right, x, y))) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
