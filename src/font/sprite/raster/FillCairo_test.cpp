// Fills against cairo and FreeType's smooth rasteriser, independent scanline
// renderers, on 8-bit alpha:
// random stars, self-intersecting polygons, rings and circles, under both
// fill rules. cairo computes exact area coverage where we count 4×4
// sub-samples, so anti-aliased pixels agree only within a tolerance; aliased
// fills may differ only next to an edge.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/TestCairo.h"

namespace nimbrel::raster {
namespace {

// Width and height in pixels of the square surface given to each of the three renderers, so their
// results can be compared index by index as y * side + x.
constexpr int side = 40;

// A path together with the length of its outline, which the ink comparisons use as an error
// allowance. Declaring the move constructor turns copying off, and the destructor needs the same
// heap allocator that the add functions build the path with.
struct Shape {
  Path path;
  double perimeter = 0;

  Shape() = default;
  Shape(Shape&&) noexcept = default;
  ~Shape() { path.release(heapAllocator()); }
};

// Draws from -4 up to 44, a little beyond the 40-pixel surface on both sides, so that some shapes
// are cut by its borders and clipping is tested too.
double coordinate(std::mt19937& random) {
  return std::uniform_real_distribution<double>(-4, side + 4)(random);
}

// Appends one closed contour and adds its length to the perimeter. It returns void because
// ASSERT_TRUE needs that; a failed assertion leaves this function but not its caller.
void addPolygon(Shape& shape, const std::vector<Point>& points) {
  Allocator& alloc = heapAllocator();
  for (std::size_t i = 0; i < points.size(); ++i) {
    ASSERT_TRUE(i == 0 ? shape.path.moveTo(alloc, points[i].x, points[i].y)
                       : shape.path.lineTo(alloc, points[i].x, points[i].y));
    // The index wraps, so the closing edge counts as well: with three points, i = 2 measures from
    // the last point back to points[0].
    const Point next = points[(i + 1) % points.size()];
    shape.perimeter += std::hypot(next.x - points[i].x, next.y - points[i].y);
  }
  ASSERT_TRUE(shape.path.close(alloc));
}

// The points go once round the centre, alternating between the outer and inner radius, so a single
// star never crosses itself. Reversing negates the angles, which turns the winding direction
// round.
void addStar(Shape& shape, std::mt19937& random, bool reversed = false) {
  const Point centre{coordinate(random), coordinate(random)};
  const int tips = std::uniform_int_distribution<int>(3, 9)(random);
  const double outer = std::uniform_real_distribution<double>(4, 20)(random);
  const double inner = outer * std::uniform_real_distribution<double>(0.2, 0.9)(random);
  std::vector<Point> points;
  for (int i = 0; i < 2 * tips; ++i) {
    // Steps of pi / tips make 2 * tips points a full turn: three tips give six points, 60 degrees
    // apart.
    const double angle = (reversed ? -1 : 1) * std::numbers::pi * i / tips;
    const double r = i % 2 == 0 ? outer : inner;
    points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  addPolygon(shape, points);
}

// The random points are joined in the order drawn, so the outline may cross itself and give
// winding numbers other than 0 and 1.
void addScribble(Shape& shape, std::mt19937& random) {
  std::vector<Point> points(std::uniform_int_distribution<std::size_t>(3, 9)(random));
  // A braced list is evaluated left to right, so x is drawn before y and the sequence of random
  // numbers stays fixed.
  for (Point& p : points) p = {coordinate(random), coordinate(random)};
  addPolygon(shape, points);
}

void addCircle(Shape& shape, double radius, Point centre, bool reversed) {
  Allocator& alloc = heapAllocator();
  Path::Sink sink(shape.path, alloc);
  const double turn = 2 * std::numbers::pi;
  // The point at angle 0 is also the point at a full turn, so this start suits the arc in both
  // directions.
  ASSERT_TRUE(shape.path.moveTo(alloc, centre.x + radius, centre.y));
  ASSERT_TRUE(Path::arc(sink, shape.path.transformation, std::nullopt, centre.x, centre.y, radius, reversed ? turn : 0,
                        reversed ? 0 : turn));
  ASSERT_TRUE(shape.path.close(alloc));
  shape.perimeter += turn * radius;
}

// Kind 0 is one star, 1 is two scribbles, 2 is a ring and the rest are two stars turning opposite
// ways. The caller relies on this numbering, since it asks FreeType about kinds 0 and 2 alone.
Shape randomShape(std::mt19937& random, int kind) {
  Shape shape;
  switch (kind) {
    case 0:
      addStar(shape, random);
      break;
    case 1:
      addScribble(shape, random);
      addScribble(shape, random);
      break;
    case 2: {
      const Point centre{coordinate(random), coordinate(random)};
      const double radius = std::uniform_real_distribution<double>(6, 20)(random);
      addCircle(shape, radius, centre, false);
      // If the inner circle is reversed, the winding inside it is 1 - 1 = 0 and non-zero leaves a
      // hole. In the same direction it is 2 and non-zero fills it, while even-odd leaves a hole in
      // both cases.
      addCircle(shape, radius * 0.5, centre, std::uniform_int_distribution<int>(0, 1)(random) == 1);
      break;
    }
    default:
      addStar(shape, random);
      addStar(shape, random, true);
      break;
  }
  return shape;
}

// Fills with full alpha, so a result byte is the pixel's coverage. The tolerance matches the one
// given to cairo in theirs, which keeps curve flattening from adding a difference of its own.
std::vector<std::uint8_t> ours(const Shape& shape, AntiAliasMode mode, FillRule rule) {
  Allocator& alloc = heapAllocator();
  Surface surface = *Surface::init(alloc, PixelFormat::alpha8, side, side);
  EXPECT_TRUE(fillPath(alloc, surface, Pattern::ofPixel({255, PixelFormat::alpha8}), shape.path.nodes(),
                       FillOptions{.tolerance = 0.05, .antiAlias = mode, .fillRule = rule}));
  // The bytes have to be copied before deinit gives the surface's memory back.
  std::vector<std::uint8_t> pixels(surface.bytes().begin(), surface.bytes().end());
  surface.deinit(alloc);
  return pixels;
}

// Sets no source, because cairo starts with opaque black, which writes plain coverage into an A8
// surface.
std::vector<std::uint8_t> theirs(const Shape& shape, bool antialiased, FillRule rule) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, antialiased ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, rule == FillRule::even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_set_tolerance(cr, 0.05);
  replayPath(cr, shape.path);
  cairo_fill(cr);
  // Cairo requires a flush before its pixel data is read directly, since drawing may still be
  // pending.
  cairo_surface_flush(surface);
  std::vector<std::uint8_t> pixels(side * side);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Copied row by row because cairo chooses the stride, which may be longer than the width; the
  // result is packed with no gaps.
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) pixels[std::size_t(y * side + x)] = data[y * stride + x];
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

// FreeType's smooth rasteriser, the second oracle: the outline in 26.6
// fixed point, flipped upright since its bitmaps grow downward from the top.
std::vector<std::uint8_t> freetype(const Shape& shape, FillRule rule) {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  // One pixel is 64 units, so y = 38.5 becomes (40 - 38.5) * 64 = 96.
  const auto fixed = [](Point p) { return FT_Vector{FT_Pos(std::lround(p.x * 64)), FT_Pos(std::lround((side - p.y) * 64))}; };
  // FreeType wants the index of the last point of each contour. The second test skips a call that
  // has no new points: after a four-point contour the list holds 3, and 3 + 1 < 4 is false.
  const auto endContour = [&] {
    if (!points.empty() && (contours.empty() || contours.back() + 1 < short(points.size()))) {
      contours.push_back(short(points.size() - 1));
    }
  };
  for (const PathNode& node : shape.path.nodes()) {
    switch (node.tag) {
      case PathTag::move_to:
        endContour();
        points.push_back(fixed(node.points[0]));
        tags.push_back(FT_CURVE_TAG_ON);
        break;
      case PathTag::line_to:
        points.push_back(fixed(node.points[0]));
        tags.push_back(FT_CURVE_TAG_ON);
        break;
      case PathTag::curve_to:
        // A cubic segment is two control points off the curve followed by its end point on it; the
        // start is the point already in the list.
        for (int k = 0; k < 3; ++k) {
          points.push_back(fixed(node.points[std::size_t(k)]));
          tags.push_back(k < 2 ? FT_CURVE_TAG_CUBIC : FT_CURVE_TAG_ON);
        }
        break;
      case PathTag::close_path:
        // Nothing to add, as FreeType joins a contour's last point to its first by itself.
        break;
    }
  }
  // A trailing lone move_to starts no contour.
  if (shape.path.nodes().back().tag == PathTag::move_to) {
    // The move_to has already ended the contour before it, so dropping its point leaves the final
    // endContour with nothing new to record.
    points.pop_back();
    tags.pop_back();
  }
  endContour();
  FT_Outline outline{};
  outline.n_points = short(points.size());
  outline.n_contours = short(contours.size());
  outline.points = points.data();
  outline.tags = tags.data();
  outline.contours = contours.data();
  outline.flags = rule == FillRule::even_odd ? FT_OUTLINE_EVEN_ODD_FILL : FT_OUTLINE_NONE;
  // FreeType draws into the buffer it is given, so these zeros are the background. The vector must
  // outlive the render call because the bitmap just points at it.
  std::vector<std::uint8_t> pixels(side * side);
  FT_Bitmap bitmap{};
  bitmap.rows = side;
  bitmap.width = side;
  bitmap.pitch = side;
  bitmap.buffer = pixels.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Library library;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_Outline_Get_Bitmap(library, &outline, &bitmap), 0);
  FT_Done_FreeType(library);
  return pixels;
}

// Whether some pixel of the 3×3 block around (x, y) is partly covered:
// cairo's aliased fill samples its own way next to edges.
bool nearEdge(const std::vector<std::uint8_t>& smooth, int x, int y) {
  // The block is cut at the surface borders: for the corner (0, 0) it shrinks to the four pixels
  // with x and y of 0 or 1.
  for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, side - 1); ++ny) {
    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, side - 1); ++nx) {
      const std::uint8_t v = smooth[std::size_t(ny * side + nx)];
      if (v != 0 && v != 255) return true;
    }
  }
  return false;
}

// Total coverage measured in whole pixels: bytes 255, 255 and 51 add up to 2.2.
double ink(const std::vector<std::uint8_t>& pixels) {
  double total = 0;
  for (const std::uint8_t p : pixels) total += p / 255.0;
  return total;
}

TEST(RasterFillCairo, RandomShapesMatchCairo) {
  // A fixed seed repeats the same sequence in each run, so the round number in a failure message
  // is enough to find the shape again.
  std::mt19937 random(20261218);
  for (int round = 0; round < 48; ++round) {
    const Shape shape = randomShape(random, round % 4);
    for (const FillRule rule : {FillRule::non_zero, FillRule::even_odd}) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " rule " << int(rule));
      const auto span = ours(shape, AntiAliasMode::span, rule);
      const auto smooth = theirs(shape, true, rule);
      for (std::size_t i = 0; i < span.size(); ++i) {
        // One sub-sample is worth 16 levels, so 48 allows a pixel to be off by three of its
        // sixteen samples.
        ASSERT_LE(std::abs(int(span[i]) - int(smooth[i])), 48) << "pixel " << i % side << "," << i / side;
      }
      // The allowance grows with the outline, because sampling errors arise along edges. A ring of
      // radii 10 and 5 with a hole, wholly on the surface, has a perimeter of 94.2 and ink near
      // 235.6, so it may differ by 11.8 + 1.2 = 13 pixels.
      EXPECT_LE(std::abs(ink(span) - ink(smooth)), 0.005 * ink(smooth) + shape.perimeter / 8);
      // FreeType sums signed cell areas, which miscounts pixels where edges
      // cross; it is asked only about shapes without crossings.
      if (round % 4 == 0 || round % 4 == 2) {
        const auto smoothed = freetype(shape, rule);
        for (std::size_t i = 0; i < span.size(); ++i) {
          ASSERT_LE(std::abs(int(span[i]) - int(smoothed[i])), 48) << "freetype " << i % side << "," << i / side;
        }
        EXPECT_LE(std::abs(ink(span) - ink(smoothed)), 0.005 * ink(smoothed) + shape.perimeter / 8);
      }

      const auto aliased = ours(shape, AntiAliasMode::none, rule);
      const auto sharp = theirs(shape, false, rule);
      for (std::size_t i = 0; i < aliased.size(); ++i) {
        // Only where an edge crosses the pixel may the two sample differently.
        if (aliased[i] != sharp[i]) {
          EXPECT_TRUE(nearEdge(smooth, int(i % side), int(i / side))) << i % side << "," << i / side;
        }
      }

      const auto span_alt = ours(shape, AntiAliasMode::span_alt, rule);
      const auto mask = ours(shape, AntiAliasMode::mask, rule);
      // Both modes take the same branch in fillPolygon, so they must agree exactly. The mask route
      // arrives at nearly the same bytes by other arithmetic: eight covered samples give 16 * 8 -
      // 1 = 127 in one and 8 * 255 >> 4 = 127 in the other.
      EXPECT_EQ(span_alt, span);
      for (std::size_t i = 0; i < span.size(); ++i) ASSERT_LE(std::abs(int(span[i]) - int(mask[i])), 1) << i;
    }
  }
}

// A shape moved by whole pixels lands on the same pixels moved.
TEST(RasterFillCairo, WholePixelTranslationMovesTheOutput) {
  std::mt19937 random(7);
  for (int round = 0; round < 8; ++round) {
    Shape shape;
    addStar(shape, random);
    Shape moved;
    // Set before the points are replayed, because fillPath receives nothing but the path's nodes
    // and the offset has to be in them by then.
    moved.path.transformation = Transformation{.tx = 3, .ty = 2};
    for (const PathNode& node : shape.path.nodes()) {
      Allocator& alloc = heapAllocator();
      const auto& p = node.points;
      // A star has no curves, so a node that is neither a move_to nor a line_to is taken as a
      // close_path.
      const bool added = node.tag == PathTag::move_to   ? bool(moved.path.moveTo(alloc, p[0].x, p[0].y))
                         : node.tag == PathTag::line_to ? bool(moved.path.lineTo(alloc, p[0].x, p[0].y))
                                                        : bool(moved.path.close(alloc));
      ASSERT_TRUE(added);
    }
    for (const AntiAliasMode mode : {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::mask}) {
      const auto before = ours(shape, mode, FillRule::non_zero);
      const auto after = ours(moved, mode, FillRule::non_zero);
      // Stops two rows and three columns short so that the moved pixel stays on the surface: the
      // last pair compares (36, 37) with (39, 39).
      for (int y = 0; y + 2 < side; ++y) {
        for (int x = 0; x + 3 < side; ++x) {
          ASSERT_EQ(before[std::size_t(y * side + x)], after[std::size_t((y + 2) * side + x + 3)]) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::raster
