/*
 * Checks the fill entry point on small surfaces whose expected pixels can be worked out by hand,
 * mostly once per anti-aliasing mode. The tests build a path, fill a fresh canvas and read its
 * bytes back, covering fill rules, operators, clipping, refused paths, odd tolerances and failing
 * allocations. The small helper types free their surface or path when they go out of scope, so a
 * failed assertion that leaves a test early does not leak them.
 */
#include "font/sprite/raster/Fill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "font/sprite/raster/Batch.h"
#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using testing::FailingAllocator;

// Full alpha, so with src_over on an empty canvas the resulting byte is the coverage.
constexpr Pattern black = Pattern{{.pixel = {255, PixelFormat::alpha8}}, Pattern::Kind::pixel};

// A surface that lives as long as the object. It uses the heap allocator even when a test hands
// another one to fillPath, so its bytes do not count in that allocator's totals.
struct Canvas {
  Allocator& alloc = heapAllocator();
  Surface surface;
  Canvas(std::int32_t width, std::int32_t height, PixelFormat format = PixelFormat::alpha8)
      : surface(*Surface::init(heapAllocator(), format, width, height)) {}
  ~Canvas() { surface.deinit(alloc); }
  // Assumes one byte per pixel and rows without gaps, so it suits alpha8 but not alpha1.
  std::uint8_t at(std::int32_t x, std::int32_t y) const { return surface.bytes()[std::size_t(y * surface.width() + x)]; }
  std::vector<std::uint8_t> pixels() const { return {surface.bytes().begin(), surface.bytes().end()}; }
};

struct OwnedPath {
  Allocator& alloc = heapAllocator();
  Path path;
  ~OwnedPath() { path.release(alloc); }
  // A closed polygon through the points.
  OwnedPath& polygon(std::initializer_list<Point> points) {
    // The first point opens the contour and the rest are joined by lines; returning the object
    // lets calls be chained to build a path of several contours.
    bool first = true;
    for (const Point p : points) {
      EXPECT_TRUE(first ? path.moveTo(alloc, p.x, p.y) : path.lineTo(alloc, p.x, p.y));
      first = false;
    }
    EXPECT_TRUE(path.close(alloc));
    return *this;
  }
  // The same four corners in the opposite order, so two nested squares can have windings that add
  // up or cancel. Clockwise is as seen with y growing downward.
  OwnedPath& square(double x0, double y0, double x1, double y1, bool clockwise = true) {
    return clockwise ? polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
                     : polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
  }
};

Result<void> fill(Canvas& canvas, const OwnedPath& path, AntiAliasMode mode, FillRule rule = FillRule::non_zero,
                  Operator op = Operator::src_over) {
  return fillPath(canvas.alloc, canvas.surface, black, path.path.nodes(),
                  FillOptions{.tolerance = 0.1, .antiAlias = mode, .fillRule = rule, .op = op});
}

TEST(RasterFill, SquareOnWholePixelsFillsExactlyItsPixels) {
  for (const AntiAliasMode mode : {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::mask}) {
    Canvas canvas(4, 4);
    OwnedPath path;
    path.square(1, 1, 3, 3);
    ASSERT_TRUE(fill(canvas, path, mode));
    // The edges at 1 and 3 lie on pixel borders, so columns and rows 1 and 2 are full and no
    // partial values appear in any mode.
    EXPECT_THAT(canvas.pixels(), ::testing::ElementsAre(0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0))
        << int(mode);
  }
}

TEST(RasterFill, SlantedEdgeCoverageComesInSixteenths) {
  Canvas canvas(16, 16);
  OwnedPath path;
  // The long edge drops 11.3 over 14 pixels, so it cuts pixels at many different offsets and
  // yields a variety of partial values.
  path.polygon({{1, 1}, {15, 1}, {1, 12.3}});
  ASSERT_TRUE(fill(canvas, path, AntiAliasMode::span));
  std::set<int> seen;
  for (const std::uint8_t value : canvas.pixels()) {
    if (value != 0 && value != 255) {
      // Partial coverage is painted as 16 * count - 1, so adding 1 gives a multiple of 16, as in
      // 127 + 1 = 128.
      EXPECT_EQ((value + 1) % 16, 0) << int(value);
      seen.insert(value);
    }
  }
  EXPECT_GE(seen.size(), 4u);
  EXPECT_EQ(canvas.at(3, 3), 255);
  EXPECT_EQ(canvas.at(14, 14), 0);
}

// Nested squares: the inner one is a hole unless both wind the same way
// under non-zero.
TEST(RasterFill, NestedSquaresFollowTheRule) {
  struct Case {
    bool sameDirection;
    FillRule rule;
    std::uint8_t inner;
  };
  // With the same direction the inner winding is 2: non-zero fills it, even-odd does not. With
  // opposite directions it is 0, which both rules leave empty.
  for (const Case c : {Case{true, FillRule::non_zero, 255}, Case{true, FillRule::even_odd, 0},
                       Case{false, FillRule::non_zero, 0}, Case{false, FillRule::even_odd, 0}}) {
    for (const AntiAliasMode mode : {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::mask}) {
      Canvas canvas(10, 10);
      OwnedPath path;
      path.square(1, 1, 9, 9).square(3, 3, 7, 7, c.sameDirection);
      ASSERT_TRUE(fill(canvas, path, mode, c.rule));
      EXPECT_EQ(canvas.at(5, 5), c.inner) << c.sameDirection << int(c.rule) << int(mode);
      // This pixel lies between the two squares, where the winding is 1 or -1, so it is filled in
      // each case.
      EXPECT_EQ(canvas.at(2, 5), 255);
      EXPECT_EQ(canvas.at(0, 0), 0);
    }
  }
}

TEST(RasterFill, UnboundedOperatorClearsWhatTheRingLeaves) {
  for (const AntiAliasMode mode : {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::mask}) {
    Canvas canvas(10, 10);
    // With an opaque source, src_in leaves the destination's alpha under the shape, so 200 stays
    // 200 there, while pixels without coverage become 0.
    std::ranges::fill(canvas.surface.bytes(), 200);
    OwnedPath path;
    path.square(1, 1, 9, 9).square(3, 3, 7, 7, false);
    ASSERT_TRUE(fill(canvas, path, mode, FillRule::non_zero, Operator::src_in));
    for (std::int32_t y = 0; y < 10; ++y) {
      for (std::int32_t x = 0; x < 10; ++x) {
        // Checks the clearing in three places: rows above and below the ring, columns beside it,
        // and the hole between two spans of one row.
        const bool ring = x >= 1 && x < 9 && y >= 1 && y < 9 && !(x >= 3 && x < 7 && y >= 3 && y < 7);
        EXPECT_EQ(canvas.at(x, y), ring ? 200 : 0) << x << "," << y << " " << int(mode);
      }
    }
  }
}

TEST(RasterFill, ShapesOffTheSurfaceDrawNothing) {
  for (const AntiAliasMode mode : {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::mask}) {
    Canvas outside(6, 6);
    std::ranges::fill(outside.surface.bytes(), 90);
    OwnedPath far;
    far.square(20, 20, 30, 30);
    // The operator is unbounded, yet the bytes stay 90, because a polygon that misses the surface
    // returns before any clearing.
    ASSERT_TRUE(fill(outside, far, mode, FillRule::non_zero, Operator::dst_in));
    EXPECT_THAT(outside.pixels(), ::testing::Each(90));

    Canvas sliver(6, 6);
    OwnedPath left;
    // Ends a tenth of a pixel left of column 0, so it tests that rounding outward near the border
    // does not spill into the first column.
    left.square(-0.9, 1, -0.1, 5);
    ASSERT_TRUE(fill(sliver, left, mode));
    EXPECT_THAT(sliver.pixels(), ::testing::Each(0));
  }
}

TEST(RasterFill, SpanAltIsSpan) {
  Canvas span(24, 24), alternative(24, 24);
  OwnedPath path;
  // The outline crosses itself, so under even-odd a row can hold several spans with gaps between
  // them.
  path.polygon({{2.3, 1.1}, {21.7, 5.2}, {4.4, 22.9}, {12.5, 0.2}, {19.1, 20.6}});
  ASSERT_TRUE(fill(span, path, AntiAliasMode::span, FillRule::even_odd));
  ASSERT_TRUE(fill(alternative, path, AntiAliasMode::span_alt, FillRule::even_odd));
  EXPECT_EQ(span.pixels(), alternative.pixels());
}

TEST(RasterFill, Alpha1SurfaceIsFilledAliased) {
  Canvas bits(8, 1, PixelFormat::alpha1);
  OwnedPath path;
  path.square(2.6, 0, 5.4, 1);
  ASSERT_TRUE(fillPath(bits.alloc, bits.surface, Pattern::ofPixel({1, PixelFormat::alpha1}), path.path.nodes(),
                       FillOptions{.antiAlias = AntiAliasMode::mask}));
  // Pixels 3 and 4 have their centres inside.
  std::vector<int> alphas;
  // Read through getSpan because eight pixels share a byte; a set bit loads as 255. The edges at
  // 2.6 and 5.4 leave the centres 2.5 and 5.5 outside.
  for (std::int32_t x = 0; x < 8; ++x) alphas.push_back(bits.surface.getSpan(x, 0, 1).loadPartial(0, 1).planes[alpha_plane][0]);
  EXPECT_THAT(alphas, ::testing::ElementsAre(0, 0, 0, 255, 255, 0, 0, 0));
}

TEST(RasterFill, RefusedPathsDrawNothing) {
  Allocator& alloc = heapAllocator();
  Canvas canvas(4, 4);
  OwnedPath open;
  ASSERT_TRUE(open.path.moveTo(alloc, 0, 0));
  ASSERT_TRUE(open.path.lineTo(alloc, 3, 0));
  ASSERT_TRUE(open.path.lineTo(alloc, 3, 3));
  EXPECT_EQ(fill(canvas, open, AntiAliasMode::span).error(), Error::PathNotClosed);
  OwnedPath lone;
  ASSERT_TRUE(lone.path.moveTo(alloc, 1, 1));
  EXPECT_EQ(fill(canvas, lone, AntiAliasMode::none).error(), Error::PathNotClosed);
  // A second contour opened without closing the first.
  OwnedPath unclosed;
  unclosed.square(0, 0, 2, 2);
  // A line after the close opens the contour again, so the move_to that follows is refused even
  // though the path ends with a close.
  ASSERT_TRUE(unclosed.path.lineTo(alloc, 3, 3));
  ASSERT_TRUE(unclosed.path.moveTo(alloc, 1, 1));
  ASSERT_TRUE(unclosed.path.lineTo(alloc, 3, 1));
  ASSERT_TRUE(unclosed.path.close(alloc));
  EXPECT_EQ(fill(canvas, unclosed, AntiAliasMode::none).error(), Error::PathNotClosed);

  // Ends with a close and so passes the closed-contour check; it fails later, in plotting, because
  // the line has no starting point.
  const PathNode headless[] = {{PathTag::line_to, {Point{3, 3}}}, {PathTag::line_to, {Point{0, 3}}},
                               {PathTag::close_path, {}}};
  EXPECT_EQ(fillPath(alloc, canvas.surface, black, headless, {}).error(), Error::InvalidState);
  // This one also passes the check and is stopped by the test for a recorded start point before
  // the curve is flattened.
  const PathNode curveFirst[] = {{PathTag::curve_to, {Point{1, 1}, Point{2, 2}, Point{3, 0}}},
                                 {PathTag::close_path, {}}};
  EXPECT_EQ(fillPath(alloc, canvas.surface, black, curveFirst, {}).error(), Error::InvalidState);
  EXPECT_THAT(canvas.pixels(), ::testing::Each(0));
  // An empty path is no error: it succeeds and draws nothing.
  EXPECT_TRUE(fillPath(alloc, canvas.surface, black, {}, {}));
}

// An allocator that refuses blocks over 1 MiB: a curve split without end
// would ask for far more.
class SmallBlocks final : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    // A block of exactly 1 MiB is still granted; one byte more is refused.
    return size > (std::size_t(1) << 20) ? nullptr : heapAllocator().allocate(size, alignment);
  }
  // Growing in place is always refused, so a growing buffer has to come back through allocate and
  // meet the size limit.
  bool resize(void*, std::size_t, std::size_t, std::size_t) noexcept override { return false; }
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    heapAllocator().free(block, size, alignment);
  }
};

// A tolerance that is not a number flattens as finely as the finest allowed,
// not endlessly.
TEST(RasterFill, ToleranceNotANumberIsTheFinest) {
  OwnedPath path;
  ASSERT_TRUE(path.path.moveTo(path.alloc, 1, 1));
  ASSERT_TRUE(path.path.curveTo(path.alloc, 30, 0, -10, 20, 14, 14));
  ASSERT_TRUE(path.path.close(path.alloc));
  SmallBlocks small;
  Canvas finest(16, 16);
  ASSERT_TRUE(fillPath(small, finest.surface, black, path.path.nodes(), FillOptions{.tolerance = 0.001}));
  Canvas not_a_number(16, 16);
  // The clamp in fillPath turns NaN into 0.001, the tolerance used above, so both fills flatten
  // the curve alike and the pixels must be equal.
  ASSERT_TRUE(fillPath(small, not_a_number.surface, black, path.path.nodes(), FillOptions{.tolerance = std::nan("")}));
  EXPECT_EQ(not_a_number.pixels(), finest.pixels());
}

// Every allocation failing in turn: the fill reports OutOfMemory and
// nothing stays allocated; once nothing fails it draws the full result.
TEST(RasterFill, OutOfMemoryAnywhereFreesAllScratch) {
  OwnedPath path;
  path.square(1, 1, 14, 14).polygon({{3, 3}, {12, 5}, {5, 12}});
  for (const AntiAliasMode mode : {AntiAliasMode::none, AntiAliasMode::span, AntiAliasMode::mask}) {
    // Moves the failure one allocation further each time, starting with the first. The loop ends
    // when the fill finishes without reaching the failing one, so it adapts to however many
    // allocations a mode needs.
    for (std::size_t fail_at = 1;; ++fail_at) {
      Canvas canvas(16, 16);
      FailingAllocator alloc(fail_at);
      const auto filled = fillPath(alloc, canvas.surface, black, path.path.nodes(),
                                   FillOptions{.antiAlias = mode, .fillRule = FillRule::even_odd});
      // Checked before looking at the outcome, so it holds for the successful fill as well as the
      // failed ones.
      EXPECT_EQ(alloc.live_bytes, 0u) << fail_at;
      if (!alloc.failed()) {
        EXPECT_TRUE(filled);
        break;
      }
      ASSERT_FALSE(filled);
      EXPECT_EQ(filled.error(), Error::OutOfMemory);
    }
  }
}

}  // namespace
}  // namespace nimbrel::raster
