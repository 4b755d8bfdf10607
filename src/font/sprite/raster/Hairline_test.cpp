/*
 * Checks hairlines by stroking short paths onto small alpha8 surfaces and comparing bytes. Aliased
 * lines are held against a separate Bresenham loop, anti-aliased ones against a 16-bit accumulator
 * stepped column by column, and straight runs, lone points and dashes against pixels listed or
 * computed in the test. The drawing goes through strokePath with the hairline option set, so the
 * tests cover that route and not a direct call of drawHairlines.
 */
#include "font/sprite/raster/Hairline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace nimbrel::raster {
namespace {

const Pattern black = Pattern::ofPixel({255, PixelFormat::alpha8});

// Owns its surface, and frees it with the allocator that made it. Pixels are indexed as y * width
// + x, so reading relies on one byte per pixel and rows without padding: on a width of 12, (3, 2)
// is byte 27.
struct Canvas {
  std::int32_t width;
  std::int32_t height;
  Surface surface;
  Canvas(std::int32_t w, std::int32_t h)
      : width(w), height(h), surface(*Surface::init(heapAllocator(), PixelFormat::alpha8, w, h)) {}
  ~Canvas() { surface.deinit(heapAllocator()); }
  std::uint8_t at(std::int32_t x, std::int32_t y) const { return surface.bytes()[std::size_t(y * width + x)]; }
  std::vector<std::uint8_t> pixels() const { return {surface.bytes().begin(), surface.bytes().end()}; }
};

// The hairline of the path through `points` (a lone point when only one).
Result<void> hairline(Canvas& canvas, std::initializer_list<Point> points, StrokeOptions options, bool closed = false) {
  Allocator& alloc = heapAllocator();
  Path path;
  bool first = true;
  for (const Point p : points) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a result.
    EXPECT_TRUE(first ? path.moveTo(alloc, p.x, p.y) : path.lineTo(alloc, p.x, p.y));
    first = false;
  }
  if (closed) {
    EXPECT_TRUE(path.close(alloc));
  }
  options.hairline = true;
  auto drawn = strokePath(alloc, canvas.surface, black, path.nodes(), options);
  // Released before the result is returned, so the path is freed when the stroke fails too.
  path.release(alloc);
  return drawn;
}

// The textbook loops, pixel by pixel from the end with the smaller major
// coordinate, painting what lands on the surface.
std::vector<std::uint8_t> bresenham(std::int32_t w, std::int32_t h, int x0, int y0, int x1, int y1) {
  std::vector<std::uint8_t> pixels(std::size_t(w * h));
  const auto plot = [&](int x, int y, int coverage) {
    if (x >= 0 && x < w && y >= 0 && y < h) {
      auto& p = pixels[std::size_t(y * w + x)];
      p = std::uint8_t(coverage + p * (255 - coverage) / 255);
    }
  };
  const bool x_major = std::abs(x1 - x0) >= std::abs(y1 - y0);
  // Swapping x and y turns a steep line into a shallow one, so one loop serves both; the plot call
  // in the loop swaps them back.
  if (!x_major) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int major = x1 - x0;
  const int minor = std::abs(y1 - y0);
  const int step = y1 > y0 ? 1 : -1;
  int error = 2 * minor - major;
  for (int x = x0, y = y0; x <= x1; ++x) {
    x_major ? plot(x, y, 255) : plot(y, x, 255);
    // The strict comparison leaves ties on the current row. For 10 across and 3 down the error
    // runs -4, 2, -12, so the row first changes after column 1.
    if (error > 0) {
      y += step;
      error -= 2 * major;
    }
    error += 2 * minor;
  }
  return pixels;
}

TEST(RasterHairline, AliasedLinesFollowBresenham) {
  Canvas canvas(12, 6);
  ASSERT_TRUE(hairline(canvas, {{0, 0}, {10, 3}}, {.antiAlias = AntiAliasMode::none}));
  int painted = 0;
  for (std::int32_t x = 0; x < 12; ++x) {
    int in_column = 0;
    for (std::int32_t y = 0; y < 6; ++y) in_column += canvas.at(x, y) == 255;
    EXPECT_EQ(in_column, x <= 10 ? 1 : 0) << x;
    painted += in_column;
  }
  EXPECT_EQ(painted, 11);
  EXPECT_EQ(canvas.pixels(), bresenham(12, 6, 0, 0, 10, 3));

  // Random segments, steep and shallow, either way round, partly off the
  // surface: only segments with an end inside its columns and one inside
  // its rows are drawn.
  std::mt19937 random(49);
  std::uniform_int_distribution<int> coordinate(-30, 45);
  for (int round = 0; round < 300; ++round) {
    // Separate declarators are evaluated from left to right, so each seeded draw goes to a fixed
    // coordinate. Function arguments would give no such order.
    const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
    // Segments with an equal x or y take other branches of the painter, which a later test covers.
    if (x0 == x1 || y0 == y1) continue;
    Canvas random_canvas(16, 12);
    ASSERT_TRUE(hairline(random_canvas, {{double(x0), double(y0)}, {double(x1), double(y1)}},
                         {.antiAlias = AntiAliasMode::none}));
    // Repeats the painter's rejection rule, since the reference loop would also paint lines that
    // cross the surface with both ends outside.
    const bool drawn = ((x0 >= 0 && x0 < 16) || (x1 >= 0 && x1 < 16)) && ((y0 >= 0 && y0 < 12) || (y1 >= 0 && y1 < 12));
    EXPECT_EQ(random_canvas.pixels(), drawn ? bresenham(16, 12, x0, y0, x1, y1) : std::vector<std::uint8_t>(16 * 12))
        << x0 << "," << y0 << " " << x1 << "," << y1;
  }
}

TEST(RasterHairline, AntiAliasedLinesSpreadCoverageOverPairs) {
  Canvas canvas(12, 6);
  ASSERT_TRUE(hairline(canvas, {{0, 0}, {10, 3}}, {.antiAlias = AntiAliasMode::span}));
  EXPECT_EQ(canvas.at(0, 0), 255);
  EXPECT_EQ(canvas.at(10, 3), 255);
  // The 16-bit accumulator by hand: gradient 3·65536/10 = 19660 per column.
  std::uint16_t accumulator = 0;
  int row = 0;
  for (std::int32_t x = 1; x < 10; ++x) {
    const std::uint16_t before = accumulator;
    // The sum wraps at 65536, and a wrap means the line has moved down a row. At column 4 it goes
    // from 58980 to 13104, so row becomes 1 and the expected pair is 204 and 51.
    accumulator = std::uint16_t(accumulator + 19660);
    if (accumulator < before) ++row;
    const int on_line = 255 - (accumulator >> 8);
    const int below = accumulator >> 8;
    for (std::int32_t y = 0; y < 6; ++y) {
      const int expected = y == row ? on_line : y == row + 1 ? below : 0;
      EXPECT_EQ(canvas.at(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(row, 2);
}

TEST(RasterHairline, AxisAlignedOutsideAndSinglePoints) {
  struct Case {
    const char* reason;
    std::vector<Point> points;
    bool closed;
    std::vector<std::pair<std::int32_t, std::int32_t>> painted;
  };
  const Case cases[] = {
      {"crosses the surface with both ends left and right of it", {{-5, 2}, {20, 2}}, false, {}},
      {"crosses it with both ends above and below", {{2, -4}, {2, 30}}, false, {}},
      {"a horizontal run clamped to the surface", {{-3, 1}, {2, 1}}, false, {{0, 1}, {1, 1}, {2, 1}}},
      {"a vertical run, both ends painted", {{4.4, 2.5}, {4.4, 0.2}}, false, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
      {"one point closed paints its rounded pixel", {{3.4, 2.6}}, true, {{3, 3}}},
      {"a point rounds halves away from zero", {{1.5, 0.5}}, true, {{2, 1}}},
  };
  for (const Case& c : cases) {
    Canvas canvas(8, 5);
    Allocator& alloc = heapAllocator();
    Path path;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      ASSERT_TRUE(i == 0 ? path.moveTo(alloc, c.points[i].x, c.points[i].y)
                         : path.lineTo(alloc, c.points[i].x, c.points[i].y));
    }
    // Closing keeps the lone move from being the last node, which the walk would drop without
    // painting.
    if (c.closed) {
      ASSERT_TRUE(path.close(alloc));
    }
    // The anti-alias mode can stay at its default: straight runs and lone points are painted with
    // full coverage in either mode.
    ASSERT_TRUE(strokePath(alloc, canvas.surface, black, path.nodes(), {.hairline = true}));
    path.release(alloc);
    std::vector<std::uint8_t> expected(8 * 5);
    for (const auto& [x, y] : c.painted) expected[std::size_t(y * 8 + x)] = 255;
    EXPECT_EQ(canvas.pixels(), expected) << c.reason;
  }
}

// The pattern shifted by the offset moves the dashes back by as many pixels.
TEST(RasterHairline, DashOffsetShiftsDashes) {
  const double pattern[] = {2, 2};
  const auto row = [&](double offset) {
    Canvas canvas(40, 3);
    // The line ends at 39, the last column of the canvas, so no dash is cut by the surface edge.
    EXPECT_TRUE(hairline(canvas, {{0, 1}, {39, 1}}, {.dashes = pattern, .dashOffset = offset}));
    std::vector<std::uint8_t> pixels;
    for (std::int32_t x = 0; x < 40; ++x) pixels.push_back(canvas.at(x, 1));
    return pixels;
  };
  const auto unshifted = row(0);
  // Each dash is drawn over its whole length, ends included: 0–2, 4–6, ….
  for (std::int32_t x = 0; x < 12; ++x) EXPECT_EQ(unshifted[std::size_t(x)], x % 4 <= 2 ? 255 : 0) << x;
  // Offset 1 starts inside a dash, 3 inside a gap, and 5 goes past a whole period of 4 pixels
  // first.
  for (const int offset : {1, 3, 5}) {
    const auto shifted = row(offset);
    // The bound keeps x + offset short of the line's end at 39. With offset 3, pixel 0 must match
    // unshifted pixel 3, a gap, and pixel 1 must match pixel 4, where a dash begins.
    for (std::int32_t x = 0; x + offset < 39; ++x) {
      EXPECT_EQ(shifted[std::size_t(x)], unshifted[std::size_t(x + offset)]) << "offset " << offset << " x " << x;
    }
  }
}

}  // namespace
}  // namespace nimbrel::raster
