// Strokes against cairo's, an independent stroker, on 8-bit alpha: random
// polylines and curves at widths 2 to 8 with every cap and join, and dashed
// lines, rectangles and dots. cairo draws aliased at four times the size and
// each pixel counts its 16 samples the way our 4×4 supersampling does, so
// that the comparison measures outlines, not the two rasterisers' coverage
// rules. Pixels are compared within a tolerance away from corners and ends,
// where the two flatten round pieces and place miters differently; the
// overlap of both inks is compared everywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "font/sprite/raster/Stroke.h"
#include "font/sprite/raster/TestCairo.h"

namespace nimbrel::raster {
namespace {

constexpr int side = 64;
constexpr double tolerance = 0.05;

struct Figure {
  Path path;
  // Where joins and caps are: every end point of a segment or curve.
  std::vector<Point> vertices;

  Figure() = default;
  Figure(Figure&&) noexcept = default;
  ~Figure() { path.release(heapAllocator()); }

  void moveTo(Point p) {
    ASSERT_TRUE(path.moveTo(heapAllocator(), p.x, p.y));
    vertices.push_back(p);
  }
  void lineTo(Point p) {
    ASSERT_TRUE(path.lineTo(heapAllocator(), p.x, p.y));
    vertices.push_back(p);
  }
  void curveTo(Point a, Point b, Point c) {
    ASSERT_TRUE(path.curveTo(heapAllocator(), a.x, a.y, b.x, b.y, c.x, c.y));
    vertices.push_back(c);
  }
  void close() { ASSERT_TRUE(path.close(heapAllocator())); }
};

// Points at least 12 pixels apart, so that no figure is small enough for
// the rasterisers' different sampling to dominate the comparison.
Point randomPoint(std::mt19937& random, Point away_from = {-100, -100}) {
  std::uniform_real_distribution<double> coordinate(8, side - 8);
  while (true) {
    const Point p{coordinate(random), coordinate(random)};
    if (std::hypot(p.x - away_from.x, p.y - away_from.y) >= 12) return p;
  }
}

// A polyline, or a curve followed by lines: a curve's first corner is
// always round here (its flattened points meet with round joins) where cairo
// uses the stroke's join, so curves only start sub-paths.
Figure randomFigure(std::mt19937& random, bool curved) {
  Figure figure;
  Point last = randomPoint(random);
  figure.moveTo(last);
  if (curved) {
    const Point a = randomPoint(random);
    const Point b = randomPoint(random);
    last = randomPoint(random, last);
    figure.curveTo(a, b, last);
  }
  const int lines = std::uniform_int_distribution<int>(curved ? 0 : 1, 3)(random);
  for (int i = 0; i < lines; ++i) {
    last = randomPoint(random, last);
    figure.lineTo(last);
  }
  // Two points closed are a capped segment here, a degenerate ring to cairo.
  if (figure.vertices.size() >= 3 && std::uniform_int_distribution<int>(0, 2)(random) == 0) figure.close();
  return figure;
}

using Pixels = std::vector<std::uint8_t>;

Pixels ours(const Figure& figure, const StrokeOptions& options) {
  Allocator& alloc = heapAllocator();
  Surface surface = *Surface::init(alloc, PixelFormat::alpha8, side, side);
  EXPECT_TRUE(strokePath(alloc, surface, Pattern::ofPixel({255, PixelFormat::alpha8}), figure.path.nodes(), options));
  Pixels pixels(surface.bytes().begin(), surface.bytes().end());
  surface.deinit(alloc);
  return pixels;
}

constexpr cairo_line_cap_t cairoCap(LineCap cap) {
  switch (cap) {
    case LineCap::butt:
      return CAIRO_LINE_CAP_BUTT;
    case LineCap::round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::square:
      return CAIRO_LINE_CAP_SQUARE;
  }
  return CAIRO_LINE_CAP_BUTT;
}

constexpr cairo_line_join_t cairoJoin(LineJoin join) {
  switch (join) {
    case LineJoin::miter:
      return CAIRO_LINE_JOIN_MITER;
    case LineJoin::round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::bevel:
      return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// The same stroke by cairo: the path in device space, then the options'
// transformation as the matrix the stroke is measured in, all four times
// larger, aliased, and counted down to 4×4 samples a pixel.
Pixels theirs(const Figure& figure, const StrokeOptions& options) {
  constexpr int k = 4;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, side * k, side * k);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_tolerance(cr, options.tolerance * k);
  cairo_scale(cr, k, k);
  replayPath(cr, figure.path);
  const Transformation& t = options.transformation;
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, t.a * k, t.c * k, t.b * k, t.d * k, t.tx * k, t.ty * k);
  cairo_set_matrix(cr, &matrix);
  cairo_set_line_width(cr, options.lineWidth);
  cairo_set_line_cap(cr, cairoCap(options.lineCap));
  cairo_set_line_join(cr, cairoJoin(options.lineJoin));
  cairo_set_miter_limit(cr, options.miterLimit);
  cairo_set_dash(cr, options.dashes.data(), int(options.dashes.size()), options.dashOffset);
  cairo_stroke(cr);
  const Pixels pixels = countDownSamples(surface, side, side, k);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

double intersectionOverUnion(const Pixels& a, const Pixels& b) {
  double both = 0;
  double either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    both += std::min(a[i], b[i]);
    either += std::max(a[i], b[i]);
  }
  return either == 0 ? 1 : both / either;
}

// Pixels whose centre lies within `radius` of a vertex.
bool nearAny(const std::vector<Point>& vertices, std::size_t index, double radius) {
  const double x = double(index % side) + 0.5;
  const double y = double(index / side) + 0.5;
  return std::ranges::any_of(vertices, [&](Point v) { return std::hypot(v.x - x, v.y - y) <= radius; });
}

void expectAlike(const Figure& figure, const StrokeOptions& options, double corner_radius) {
  const Pixels mine = ours(figure, options);
  const Pixels cairo = theirs(figure, options);
  EXPECT_GE(intersectionOverUnion(mine, cairo), 0.97);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (nearAny(figure.vertices, i, corner_radius)) continue;
    ASSERT_LE(std::abs(int(mine[i]) - int(cairo[i])), 64) << "pixel " << i % side << "," << i / side;
  }
}

TEST(RasterStrokeCairo, RandomPolylinesAndCurvesWithEveryCapAndJoin) {
  std::mt19937 random(20261218);
  constexpr LineCap caps[] = {LineCap::butt, LineCap::round, LineCap::square};
  constexpr LineJoin joins[] = {LineJoin::miter, LineJoin::round, LineJoin::bevel};
  constexpr double miter_limit = 4;
  for (int round = 0; round < 36; ++round) {
    const bool curved = round % 3 == 2;
    const Figure figure = randomFigure(random, curved);
    const double width = std::uniform_real_distribution<double>(2, 8)(random);
    for (const LineCap cap : caps) {
      for (const LineJoin join : joins) {
        SCOPED_TRACE(::testing::Message() << "round " << round << " width " << width << " cap " << int(cap)
                                          << " join " << int(join));
        const StrokeOptions options{.lineWidth = width,
                                    .miterLimit = miter_limit,
                                    .tolerance = tolerance,
                                    .lineCap = cap,
                                    .lineJoin = join};
        expectAlike(figure, options, width / 2 * miter_limit + 1.5);
      }
    }
  }
}

TEST(RasterStrokeCairo, DashedLinesRectanglesAndDots) {
  const double two_two[] = {2, 2};
  const double rectangle[] = {10, 3};
  const double dots[] = {0, 2};
  struct Case {
    const char* reason;
    std::vector<Point> points;
    bool closed;
    std::span<const double> dashes;
    Transformation transformation;
    LineCap cap;
    double width;
  };
  const Case cases[] = {
      {"identity", {{4, 10}, {40, 30}, {58, 12}}, false, two_two, {}, LineCap::butt, 3},
      {"x scaled by 2", {{4, 10}, {60, 10}, {30, 50}}, false, two_two, {2, 0, 0, 1, 0, 0}, LineCap::butt, 2},
      {"rotated and scaled", {{8, 8}, {56, 40}}, false, two_two, {1.2, 0.7, -0.7, 1.2, 0, 0}, LineCap::square, 2.5},
      {"rectangle joined through its start", {{4, 4}, {16, 4}, {16, 16}, {4, 16}}, true, rectangle, {},
       LineCap::butt, 2},
      {"round dots", {{6, 20}, {56, 20}, {56, 50}}, false, dots, {}, LineCap::round, 2},
      {"closed round dots", {{10, 10}, {50, 10}, {30, 40}}, true, dots, {}, LineCap::round, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Figure figure;
    figure.moveTo(c.points.front());
    for (std::size_t i = 1; i < c.points.size(); ++i) figure.lineTo(c.points[i]);
    if (c.closed) figure.close();
    const StrokeOptions options{.dashes = c.dashes,
                                .lineWidth = c.width,
                                .tolerance = tolerance,
                                .transformation = c.transformation,
                                .lineCap = c.cap};
    expectAlike(figure, options, c.width * 2 + 1.5);
  }
}

// Butt-capped dots are nothing; the rectangle's start corner is mitred, not
// two butt ends that leave it empty.
TEST(RasterStrokeCairo, DashPinsBothAgreeOn) {
  const double dots[] = {0, 2};
  Figure line;
  line.moveTo({6, 20});
  line.lineTo({56, 20});
  const StrokeOptions butt{.dashes = dots, .lineWidth = 4};
  EXPECT_EQ(ours(line, butt), Pixels(side * side, 0));
  EXPECT_EQ(theirs(line, butt), Pixels(side * side, 0));

  const double rectangle[] = {10, 3};
  Figure closed;
  closed.moveTo({4, 4});
  for (const Point p : {Point{16, 4}, Point{16, 16}, Point{4, 16}}) closed.lineTo(p);
  closed.close();
  const StrokeOptions mitred{.dashes = rectangle, .lineWidth = 2, .antiAlias = AntiAliasMode::none};
  EXPECT_EQ(ours(closed, mitred)[3 * side + 3], 255);
  EXPECT_EQ(theirs(closed, mitred)[3 * side + 3], 255);
}

}  // namespace
}  // namespace nimbrel::raster
