/*
 * Checks the canvas by reading pixels back in cell coordinates, where negative positions lie in
 * the padding, or by reading the raw surface bytes. Small cells with hand-computed edges pin down
 * padding, clipping, rounding, mirroring and trimming. The inner stroke is tested against a
 * geometric distance on random triangles and against exact rows on a fixed one. Counting and
 * failing allocators show that refused sizes allocate nothing and that memory is returned on
 * success and failure alike.
 */
#include "font/sprite/Canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "font/sprite/TestCanvas.h"
#include "support/TestAllocators.h"

namespace nimbrel::font::sprite {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::columnRuns;
using spritetest::rowRuns;
using spritetest::Runs;

TEST(SpriteCanvas, PadsAQuarterOfTheCellOnEverySide) {
  // 10 / 4 rounds down to 2, giving 10 + 2 · 2 = 14 columns; 20 / 4 is 5, giving 30 rows.
  Canvas canvas = Canvas::init(heapAllocator(), 10, 20).value();
  EXPECT_EQ(canvas.width(), 14u);
  EXPECT_EQ(canvas.height(), 30u);
  EXPECT_EQ(canvas.padding_x, 2u);
  EXPECT_EQ(canvas.padding_y, 5u);
  EXPECT_EQ(canvas.clip, Canvas::Clip{});
}

TEST(SpriteCanvas, RefusesSizesTheSurfaceCannotHold) {
  struct Case {
    std::uint32_t width, height;
    Error error;
  };
  // Pads to 6442450941, which a 32-bit sum would wrap to a smaller number.
  const std::uint32_t huge = std::numeric_limits<std::uint32_t>::max();
  for (const Case& c : {Case{0, 20, Error::InvalidWidth}, Case{10, 0, Error::InvalidHeight},
                        Case{huge, 20, Error::InvalidWidth}, Case{10, huge, Error::InvalidHeight},
                        // Padded to just past the signed 32-bit range.
                        Case{0x60000000, 20, Error::InvalidWidth}}) {
    CountingAllocator allocator;
    const Result<Canvas> canvas = Canvas::init(allocator, c.width, c.height);
    ASSERT_FALSE(canvas.has_value()) << c.width << "x" << c.height;
    EXPECT_EQ(canvas.error(), c.error);
    // The sizes have to be checked before the surface is allocated.
    EXPECT_EQ(allocator.allocations, 0u);
  }
}

TEST(SpriteCanvas, FillClipsAHugeRectangleToTheSurface) {
  Canvas canvas = Canvas::init(heapAllocator(), 10, 20).value();
  // Reaches far past every edge, so the padding must be filled along with the cell.
  canvas.fill(-(std::int64_t(1) << 40), -(std::int64_t(1) << 40), std::int64_t(1) << 40, std::int64_t(1) << 40);
  for (const std::uint8_t byte : canvas.surface.bytes()) ASSERT_EQ(byte, 255);
  // Alpha 0 would leave a visible hole in the opaque surface if either empty range were drawn.
  canvas.fill(5, 5, 5, 9, 0);  // empty: x0 == x1
  canvas.fill(5, 9, 6, 5, 0);  // empty: y0 > y1
  EXPECT_EQ(at(canvas, 5, 5), 255);
  // With 2 columns of padding, x = −3 is surface column −1. Both its edges clamp to 0, so it must
  // not spill into column −2, the first one.
  canvas.pixel(-3, 0, 0);  // beyond the left padding: dropped
  EXPECT_EQ(at(canvas, -2, 0), 255);
}

TEST(SpriteCanvas, FractionRectSharesTheMiddleColumnOfAnOddCell) {
  struct Case {
    Fraction x0, x1, y0, y1;
    Runs columns;  // along row 0
    Runs rows;     // along column 3
  };
  // These codes stand for 0, 1/2, 1, 1/3 and 1/8 of the cell. On 7 pixels a third ends at
  // round(2.33) = 2 and an eighth at round(0.875) = 1.
  constexpr Fraction zero = 0, half = 8, one = 23, third = 16, eighth = 4;
  const Case cases[] = {
      {zero, half, zero, one, {{0, 4}}, {{0, 7}}},
      {half, one, zero, one, {{3, 7}}, {{0, 7}}},
      {zero, third, zero, eighth, {{0, 2}}, {}},
      // Reversed codes fill between them.
      {one, half, eighth, zero, {{4, 7}}, {}},
      {zero, zero, zero, one, {}, {}},
  };
  for (const Case& c : cases) {
    Canvas canvas = Canvas::init(heapAllocator(), 7, 7).value();
    canvas.fractionRect(cellMetrics(7, 7), c.x0, c.x1, c.y0, c.y1);
    EXPECT_EQ(rowRuns(canvas, 0), c.columns) << int(c.x0) << " " << int(c.x1);
    // Column 3 is the middle one that both halves cover. The rectangles that miss it expect no run
    // here.
    EXPECT_EQ(columnRuns(canvas, 3), c.rows) << int(c.y0) << " " << int(c.y1);
  }
}

TEST(SpriteCanvas, FlipMirrorsThePaddingAndSwapsTheClip) {
  Canvas canvas = Canvas::init(heapAllocator(), 10, 20).value();
  // Cell columns 10 and 11 are surface columns 12 and 13 of 14. Mirrored they become 1 and 0,
  // which are cell columns −1 and −2.
  canvas.fill(10, 3, 12, 4, 200);  // the right padding only
  canvas.clip.left = 1;
  canvas.clip.right = 3;
  ASSERT_TRUE(canvas.flipHorizontal().has_value());
  EXPECT_EQ(rowRuns(canvas, 3), (Runs{{-2, 0}}));
  EXPECT_EQ(at(canvas, -1, 3), 200);
  EXPECT_EQ(canvas.clip.left, 3u);
  EXPECT_EQ(canvas.clip.right, 1u);

  // Lets the canvas be created and fails the allocation after it, which is the flip's copy of the
  // pixels.
  FailingAllocator failing(2);
  Canvas small = Canvas::init(failing, 4, 4).value();
  small.fill(0, 0, 1, 1);
  EXPECT_EQ(small.flipHorizontal().error(), Error::OutOfMemory);
  EXPECT_EQ(at(small, 0, 0), 255);
}

TEST(SpriteCanvas, InvertTurnsEveryByte) {
  Canvas canvas = Canvas::init(heapAllocator(), 4, 4).value();
  canvas.fill(0, 0, 1, 1, 55);
  canvas.invert();
  EXPECT_EQ(at(canvas, 0, 0), 200);
  // The padding starts at 0, so it turns opaque.
  EXPECT_EQ(at(canvas, -1, -1), 255);
}

TEST(SpriteCanvas, TrimKeepsTheInkAndTheRoutinesClip) {
  Canvas canvas = Canvas::init(heapAllocator(), 10, 20).value();
  canvas.fill(2, 3, 5, 9);
  // Lies in surface column 0, row 19. If trim counted it, the bottom clip would be 10 instead of
  // 16.
  canvas.fill(-2, 14, -1, 15);  // to be cut by the routine's left clip
  canvas.clip.left = 1;
  canvas.trim();
  // The ink covers surface columns 4 to 6 of 14 and rows 8 to 13 of 30, leaving 7 columns on the
  // right and 16 rows at the bottom.
  EXPECT_EQ(canvas.clip, (Canvas::Clip{.top = 8, .left = 4, .right = 7, .bottom = 16}));

  Canvas blank = Canvas::init(heapAllocator(), 10, 20).value();
  blank.trim();
  // The top clip runs over all 30 rows before the bottom one can move.
  EXPECT_EQ(blank.clip.top, 30u);
}

// Distance from p to the triangle, 0 inside.
double distanceToTriangle(const std::array<raster::Point, 3>& t, raster::Point p) {
  // Twice the signed area of a, b, c; its sign tells on which side of the line a–b the point c
  // lies.
  const auto cross = [](raster::Point a, raster::Point b, raster::Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const double d0 = cross(t[0], t[1], p), d1 = cross(t[1], t[2], p), d2 = cross(t[2], t[0], p);
  // Inside, the three signs agree. Both signs are accepted because random corners may run either
  // way round.
  if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return 0;
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i < 3; ++i) {
    const raster::Point a = t[i], b = t[(i + 1) % 3];
    const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    // The projection of p on the edge, held to its ends. For a = (0, 0), b = (4, 0) and p = (7,
    // 4), 28 / 16 = 1.75 becomes 1, and the distance is taken to b: 5.
    const double u = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - (a.x + u * (b.x - a.x)), p.y - (a.y + u * (b.y - a.y))));
  }
  return best;
}

TEST(SpriteCanvas, InnerStrokeLeavesNoInkOutsideTheShape) {
  // A fixed seed, so that a failing round comes up again on the next run.
  std::mt19937 random(50);
  std::uniform_real_distribution<double> coordinate(0, 40);
  for (int round = 0; round < 40; ++round) {
    CountingAllocator allocator;
    {
      // The padded surface is 48 × 48, so corners between 0 and 40 stay on it and no triangle is
      // cut by its edge.
      Canvas canvas = Canvas::init(allocator, 32, 32).value();
      const std::array<raster::Point, 3> triangle{{{coordinate(random), coordinate(random)},
                                                   {coordinate(random), coordinate(random)},
                                                   {coordinate(random), coordinate(random)}}};
      raster::Path path;
      ASSERT_TRUE(path.moveTo(allocator, triangle[0].x, triangle[0].y).has_value());
      ASSERT_TRUE(path.lineTo(allocator, triangle[1].x, triangle[1].y).has_value());
      ASSERT_TRUE(path.lineTo(allocator, triangle[2].x, triangle[2].y).has_value());
      raster::StrokeOptions options;
      // Cycles through widths 1 to 4.
      options.lineWidth = 1 + round % 4;
      ASSERT_TRUE(canvas.innerStroke(path, options).has_value());
      path.release(allocator);
      // The surface pixel (x, y) covers [x, x+1) × [y, y+1); ink needs the
      // square to touch the triangle.
      for (std::int32_t y = 0; y < canvas.surface.height(); ++y) {
        for (std::int32_t x = 0; x < canvas.surface.width(); ++x) {
          if (canvas.surface.bytes()[std::size_t(y) * canvas.width() + std::size_t(x)] == 0) continue;
          // A pixel's centre is at most √0.5 from any point of its square, so a square touching
          // the triangle passes. The small extra allows for rounding.
          ASSERT_LE(distanceToTriangle(triangle, {x + 0.5, y + 0.5}), std::sqrt(0.5) + 1e-9)
              << "round " << round << " pixel " << x << "," << y;
        }
      }
    }
    // Read after the inner block, when the canvas has freed its surface too.
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST(SpriteCanvas, InnerStrokeDrawsABandOfTheLineWidthAlongTheInsideOfTheEdges) {
  Canvas canvas = Canvas::init(heapAllocator(), 40, 40).value();
  raster::Path path;  // a right triangle, in surface coordinates
  ASSERT_TRUE(path.moveTo(heapAllocator(), 2, 2).has_value());
  ASSERT_TRUE(path.lineTo(heapAllocator(), 50, 2).has_value());
  // The path stays open: the side from (2, 50) back to (2, 2) bounds the inside but gets no band.
  ASSERT_TRUE(path.lineTo(heapAllocator(), 2, 50).has_value());
  raster::StrokeOptions options;
  options.lineWidth = 3;
  ASSERT_TRUE(canvas.innerStroke(path, options).has_value());
  path.release(heapAllocator());
  // The path is in surface coordinates while at() takes cell coordinates, so the padding of 40 / 4
  // = 10 is taken off.
  const auto surface = [&](std::int64_t x, std::int64_t y) { return at(canvas, x - 10, y - 10); };
  // Along the top edge, rows 2 to 4 inside; the next row is clear.
  for (const std::int64_t x : {10, 20, 30}) {
    EXPECT_EQ(surface(x, 2), 255) << x;
    EXPECT_EQ(surface(x, 4), 255) << x;
    EXPECT_EQ(surface(x, 1), 0) << x;
    EXPECT_EQ(surface(x, 6), 0) << x;
  }
  // At least 10 pixels from each side, well beyond the band's 3.
  EXPECT_EQ(surface(12, 12), 0);  // deep inside
}

TEST(SpriteCanvas, InnerStrokeFreesEverythingWhenMemoryRunsOut) {
  // Starts at 2 so that the canvas itself can be created; later values move the failure further
  // along the path and the stroke.
  for (std::size_t fail_at = 2; fail_at < 12; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      Canvas canvas = Canvas::init(allocator, 16, 16).value();
      raster::Path path;
      if (!path.moveTo(allocator, 1, 1) || !path.lineTo(allocator, 14, 3) || !path.lineTo(allocator, 5, 14)) continue;
      (void)canvas.innerStroke(path, raster::StrokeOptions{});
      // The path stays the caller's to release whether the stroke succeeded or not, since
      // innerStroke frees only its own copy of the nodes.
      path.release(allocator);
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
