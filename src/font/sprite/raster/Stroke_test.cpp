/*
 * Pins stroking results pixel by pixel on small 8-bit alpha surfaces: refused input, caps, joins,
 * closed paths, dashes, extreme settings and failed allocations. A typical test builds an
 * OwnedPath, strokes it in opaque ink onto a Canvas and compares the bytes with columns worked out
 * by hand or with a second stroke. Many figures have their edges on pixel boundaries, so that
 * expected coverage is exactly 0 or 255. Both helpers allocate from the heap and free in their
 * destructors, which keeps their memory out of the count in the allocation test.
 */
#include "font/sprite/raster/Stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using testing::FailingAllocator;

const Pattern black = Pattern::ofPixel({255, PixelFormat::alpha8});

// Owns its surface and frees it through the heap allocator that created it, so a test may stroke
// with a different allocator. Pixels are indexed as y · width + x, one byte each, and the
// coordinates must lie inside the surface.
struct Canvas {
  Allocator& alloc = heapAllocator();
  Surface surface;
  Canvas(std::int32_t width, std::int32_t height) : surface(*Surface::init(heapAllocator(), PixelFormat::alpha8, width, height)) {}
  ~Canvas() { surface.deinit(alloc); }
  std::uint8_t at(std::int32_t x, std::int32_t y) const { return surface.bytes()[std::size_t(y * surface.width() + x)]; }
  std::vector<std::uint8_t> pixels() const { return {surface.bytes().begin(), surface.bytes().end()}; }
  // The painted pixels of one row, as the set of their columns.
  std::vector<std::int32_t> inkedColumns(std::int32_t y) const {
    std::vector<std::int32_t> columns;
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      if (at(x, y) != 0) columns.push_back(x);
    }
    return columns;
  }
  int inked() const {
    int count = 0;
    for (const std::uint8_t p : surface.bytes()) count += p != 0;
    return count;
  }
};

// Each call to line starts a new sub-path, because its first point is a moveTo. Both builders
// return the object, so sub-paths can be chained, as in line(...).close().line(...).
struct OwnedPath {
  Allocator& alloc = heapAllocator();
  Path path;
  ~OwnedPath() { path.release(alloc); }
  OwnedPath& line(std::initializer_list<Point> points) {
    bool first = true;
    for (const Point p : points) {
      EXPECT_TRUE(first ? path.moveTo(alloc, p.x, p.y) : path.lineTo(alloc, p.x, p.y));
      first = false;
    }
    return *this;
  }
  OwnedPath& close() {
    EXPECT_TRUE(path.close(alloc));
    return *this;
  }
};

Result<void> stroke(Canvas& canvas, const OwnedPath& path, StrokeOptions options) {
  return strokePath(canvas.alloc, canvas.surface, black, path.path.nodes(), options);
}

// Both ends are included: range(0, 9) is ten columns.
std::vector<std::int32_t> range(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> values;
  for (std::int32_t v = from; v <= to; ++v) values.push_back(v);
  return values;
}

TEST(RasterStroke, ZeroMatrixIsRefusedEvenForAnEmptyPath) {
  Canvas canvas(4, 4);
  const Transformation zero{0, 0, 0, 0, 0, 0};
  OwnedPath empty;
  EXPECT_EQ(stroke(canvas, empty, {.transformation = zero}).error(), Error::InvalidMatrix);
  EXPECT_EQ(stroke(canvas, empty, {.transformation = zero, .hairline = true}).error(), Error::InvalidMatrix);
  OwnedPath line;
  line.line({{0, 1}, {3, 1}});
  // No entry is zero here, but the determinant is 1·4 − 2·2 = 0, so the matrix is just as
  // impossible to invert.
  EXPECT_EQ(stroke(canvas, line, {.transformation = {1, 2, 2, 4, 0, 0}}).error(), Error::InvalidMatrix);
  EXPECT_EQ(canvas.inked(), 0);
  // With a matrix that can be inverted, an empty path is a success that paints nothing.
  EXPECT_TRUE(stroke(canvas, empty, {}));
}

TEST(RasterStroke, DrawingBeforeAnyPointIsRefused) {
  Canvas canvas(8, 8);
  const PathNode line{PathTag::line_to, {Point{4, 4}, Point{}, Point{}}};
  const PathNode curve{PathTag::curve_to, {Point{1, 1}, Point{2, 2}, Point{4, 4}}};
  const double dashes[] = {1, 1};
  // Hairlines and widened strokes take separate routes out of strokePath, so each has to report
  // the error itself. Every node is tried on both routes, with and without dashes.
  for (const PathNode& node : {line, curve}) {
    for (const bool hairline : {false, true}) {
      for (const std::span<const double> pattern : {std::span<const double>{}, std::span<const double>(dashes)}) {
        const auto stroked = strokePath(canvas.alloc, canvas.surface, black, std::span(&node, 1),
                                        {.dashes = pattern, .hairline = hairline});
        EXPECT_EQ(stroked.error(), Error::InvalidState);
      }
    }
  }
  // One canvas serves all eight combinations, so a single count at the end shows that none of them
  // painted.
  EXPECT_EQ(canvas.inked(), 0);
}

// A horizontal line of width 2 covers rows 4 and 5 exactly; butt ends stop at
// the end points, square ones a half width beyond.
TEST(RasterStroke, CapsOfAHorizontalLine) {
  struct Case {
    LineCap cap;
    AntiAliasMode mode;
    std::vector<std::int32_t> columns;
  };
  // The square cap at the left reaches x = −1 and is clipped by the surface, so only the right end
  // differs: it stops at 11 and adds column 10.
  const Case cases[] = {
      {LineCap::butt, AntiAliasMode::none, range(0, 9)},
      {LineCap::square, AntiAliasMode::none, range(0, 10)},
      {LineCap::butt, AntiAliasMode::span, range(0, 9)},
      {LineCap::square, AntiAliasMode::mask, range(0, 10)},
  };
  for (const Case& c : cases) {
    Canvas canvas(12, 8);
    OwnedPath path;
    path.line({{0, 5}, {10, 5}});
    ASSERT_TRUE(stroke(canvas, path, {.lineWidth = 2, .antiAlias = c.mode, .lineCap = c.cap}));
    for (std::int32_t y = 0; y < 8; ++y) {
      EXPECT_EQ(canvas.inkedColumns(y), y == 4 || y == 5 ? c.columns : std::vector<std::int32_t>{})
          << int(c.cap) << " row " << y;
    }
    // The antialiased modes must give full ink too, since the outline's edges fall on pixel
    // boundaries and no pixel is partly covered.
    for (const std::int32_t x : c.columns) EXPECT_EQ(canvas.at(x, 4), 255);
  }
}

// Below width 2, caps, joins and the miter limit make no difference.
TEST(RasterStroke, ThinLinesIgnoreCapJoinAndMiterLimit) {
  OwnedPath path;
  path.line({{3, 3}, {15, 4}, {5, 12}});
  Canvas plain(20, 16);
  ASSERT_TRUE(stroke(plain, path, {.lineWidth = 1.5}));
  Canvas fancy(20, 16);
  ASSERT_TRUE(stroke(fancy, path,
                     {.lineWidth = 1.5, .miterLimit = 1, .lineCap = LineCap::round, .lineJoin = LineJoin::round}));
  EXPECT_EQ(fancy.pixels(), plain.pixels());
  // Guards the comparison above, which two blank canvases would also pass.
  EXPECT_GT(plain.inked(), 20);
  // At width 2 the round ends do show.
  Canvas wide(20, 16);
  ASSERT_TRUE(stroke(wide, path, {.lineWidth = 2}));
  Canvas wide_round(20, 16);
  ASSERT_TRUE(stroke(wide_round, path, {.lineWidth = 2, .lineCap = LineCap::round, .lineJoin = LineJoin::round}));
  EXPECT_NE(wide_round.pixels(), wide.pixels());
}

// The outer corner of a right angle of width 4 lies at (18, 18): a miter
// reaches it, a bevel cuts the corner pixel off entirely.
TEST(RasterStroke, MiterLimitDecidesBetweenSharpAndBevelledCorners) {
  struct Case {
    double limit;
    LineJoin join;
    std::uint8_t corner;
  };
  const Case cases[] = {
      {10, LineJoin::miter, 255},
      {1.42, LineJoin::miter, 255},  // 1.42² = 2.0164, not below 2
      {1.4, LineJoin::miter, 0},     // 1.4² = 1.96 < 2
      {10, LineJoin::bevel, 0},
  };
  for (const Case& c : cases) {
    Canvas canvas(24, 24);
    OwnedPath path;
    path.line({{4, 16}, {16, 16}, {16, 4}});
    ASSERT_TRUE(stroke(canvas, path, {.lineWidth = 4, .miterLimit = c.limit, .lineJoin = c.join}));
    // Pixel (17, 17) touches the miter's tip at (18, 18). The bevel runs from (16, 18) to (18,
    // 16), along x + y = 34, and only meets this pixel at its near corner (17, 17), so its
    // coverage is exactly 0.
    EXPECT_EQ(canvas.at(17, 17), c.corner) << c.limit;
    // This pixel's far corner is (17, 17), on the bevel line itself, so it is fully covered with
    // either join.
    EXPECT_EQ(canvas.at(16, 16), 255);
    EXPECT_EQ(canvas.at(15, 15), 255) << "inner side";
    // The horizontal arm covers rows 14 to 17 and the vertical one columns 14 to 17; this pixel is
    // outside both.
    EXPECT_EQ(canvas.at(12, 12), 0) << "inside the corner";
  }
}

// A closed square's outline is two rings of opposite direction: only the
// band between them is painted, corners included.
TEST(RasterStroke, ClosedSquarePaintsOnlyTheBand) {
  // The hole depends on the two rings cancelling under the non-zero rule, which has to work
  // whichever way the path is drawn.
  for (const bool clockwise : {true, false}) {
    Canvas canvas(20, 20);
    OwnedPath path;
    if (clockwise) {
      path.line({{4, 4}, {16, 4}, {16, 16}, {4, 16}}).close();
    } else {
      path.line({{4, 4}, {4, 16}, {16, 16}, {16, 4}}).close();
    }
    ASSERT_TRUE(stroke(canvas, path, {.lineWidth = 2, .antiAlias = AntiAliasMode::none}));
    for (std::int32_t y = 0; y < 20; ++y) {
      for (std::int32_t x = 0; x < 20; ++x) {
        // With half width 1 the outer ring spans 3 to 17 and the inner one 5 to 15, which makes
        // pixels 3 to 16 and 5 to 14.
        const bool outer = x >= 3 && x <= 16 && y >= 3 && y <= 16;
        const bool inner = x >= 5 && x <= 14 && y >= 5 && y <= 14;
        EXPECT_EQ(canvas.at(x, y), outer && !inner ? 255 : 0) << x << "," << y << " clockwise " << clockwise;
      }
    }
  }
}

TEST(RasterStroke, LonePointClosedIsARoundDotOrNothing) {
  for (const LineCap cap : {LineCap::round, LineCap::butt, LineCap::square}) {
    Canvas canvas(16, 16);
    OwnedPath path;
    path.line({{8, 8}}).close();
    ASSERT_TRUE(stroke(canvas, path, {.lineWidth = 6, .antiAlias = AntiAliasMode::none, .lineCap = cap}));
    // A lone point has no direction, and the expected result is that butt and square caps paint
    // nothing there.
    if (cap != LineCap::round) {
      EXPECT_EQ(canvas.inked(), 0) << int(cap);
      continue;
    }
    // The disc of radius 3 about (8, 8), by pixel centres; the pen's flat
    // sides may lose the outermost ones.
    int disc = 0;
    for (std::int32_t y = 0; y < 16; ++y) {
      for (std::int32_t x = 0; x < 16; ++x) {
        const double dx = x + 0.5 - 8;
        const double dy = y + 0.5 - 8;
        if (dx * dx + dy * dy < 9) ++disc;
        const double squared = dx * dx + dy * dy;
        // Pixel centres lie at squared distances 0.5, 2.5, 4.5, 6.5, 8.5, 12.5 and up, so only the
        // eight pixels at 8.5 escape this check.
        if (squared > 9.5 || squared < 7) {
          EXPECT_EQ(canvas.at(x, y), squared < 7 ? 255 : 0) << x << "," << y;
        }
      }
    }
    // The disc counts 32 pixels, 24 of them already required above, so at least four of the eight
    // at 8.5 must be painted.
    EXPECT_NEAR(canvas.inked(), disc, 4);
  }
}

// Two points closed make one segment with a cap at each end, not a segment
// doubled back on itself with joins at its ends.
TEST(RasterStroke, TwoPointsClosedAreACappedSegment) {
  for (const LineCap cap : {LineCap::butt, LineCap::square, LineCap::round}) {
    OwnedPath open;
    open.line({{3, 5}, {12, 5}});
    OwnedPath closed;
    closed.line({{3, 5}, {12, 5}}).close();
    Canvas expected(16, 10);
    Canvas actual(16, 10);
    // The same options stroke the open and the closed path, so any join or doubled segment made by
    // the close would show as a difference.
    const StrokeOptions options{.lineWidth = 2, .antiAlias = AntiAliasMode::none, .lineCap = cap};
    ASSERT_TRUE(stroke(expected, open, options));
    ASSERT_TRUE(stroke(actual, closed, options));
    EXPECT_EQ(actual.pixels(), expected.pixels()) << int(cap);
  }
  Canvas square(16, 10);
  OwnedPath closed;
  closed.line({{3, 5}, {12, 5}}).close();
  ASSERT_TRUE(stroke(square, closed, {.lineWidth = 2, .antiAlias = AntiAliasMode::none, .lineCap = LineCap::square}));
  // Equality alone would accept two equally wrong strokes, so the extent is pinned as well: the
  // caps reach from 3 − 1 = 2 to 12 + 1 = 13, which is columns 2 to 12.
  EXPECT_EQ(square.inkedColumns(4), range(2, 12));
}

TEST(RasterStroke, DashesAreMeasuredInUserUnits) {
  const double two_two[] = {2, 2};
  struct Case {
    const char* reason;
    Point from;
    Point to;
    Transformation transformation;
    std::vector<std::int32_t> columns;
  };
  // The end points are in device pixels and only the dashes are scaled: under an x scale of 2 a
  // dash of 2 user units covers 4 pixels. The backwards line starts its pattern at x = 10, but its
  // length of 10 is on, off, on, off, on, so the same columns are painted.
  const Case cases[] = {
      {"identity", {0, 5}, {10, 5}, {}, {0, 1, 4, 5, 8, 9}},
      {"x scaled by 2", {0, 5}, {20, 5}, {2, 0, 0, 1, 0, 0}, {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19}},
      {"walked backwards", {10, 5}, {0, 5}, {}, {0, 1, 4, 5, 8, 9}},
  };
  for (const Case& c : cases) {
    Canvas canvas(24, 8);
    OwnedPath path;
    path.line({c.from, c.to});
    ASSERT_TRUE(stroke(canvas, path,
                       {.dashes = two_two, .lineWidth = 2, .transformation = c.transformation,
                        .antiAlias = AntiAliasMode::none}));
    EXPECT_EQ(canvas.inkedColumns(4), c.columns) << c.reason;
    EXPECT_EQ(canvas.inkedColumns(5), c.columns) << c.reason;
    // Scaling x must not thicken a horizontal line, whose width is measured along y.
    EXPECT_EQ(canvas.inkedColumns(3), std::vector<std::int32_t>{}) << c.reason;
  }
}

// The pattern shifted by the offset, also past the first entry and for
// entries of different lengths.
TEST(RasterStroke, DashOffsetShiftsThePattern) {
  const double pattern[] = {3, 1, 1, 2};
  const auto columns = [&](double offset) {
    Canvas canvas(40, 8);
    OwnedPath path;
    path.line({{0, 5}, {40, 5}});
    EXPECT_TRUE(stroke(canvas, path,
                       {.dashes = pattern, .dashOffset = offset, .lineWidth = 2, .antiAlias = AntiAliasMode::none}));
    return canvas.inkedColumns(4);
  };
  // Pattern positions on: [0,3) and [4,5), period 7.
  const auto onAt = [](double position) {
    // floor rather than a truncating remainder keeps the phase in [0, 7) for negative positions:
    // −2.5 becomes −2.5 + 7 = 4.5, which is on.
    double phase = position - 7 * std::floor(position / 7);
    return phase < 3 || (phase >= 4 && phase < 5);
  };
  // These offsets fall inside the first dash, on the boundaries of entries, beyond a whole period
  // and before zero.
  for (const double offset : {0.0, 2.0, 3.0, 5.0, 6.0, 10.0, -3.0, -12.0}) {
    std::vector<std::int32_t> expected;
    for (std::int32_t x = 0; x < 40; ++x) {
      // A pixel is painted when its centre is on. With offset 2, column 0 sits at 2.5 and is on,
      // column 1 at 3.5 is off, and column 2 at 4.5 is on. Dash ends are whole numbers, so no
      // centre falls on one.
      if (onAt(x + 0.5 + offset)) expected.push_back(x);
    }
    EXPECT_EQ(columns(offset), expected) << offset;
  }
}

// Settings no caller should pass still draw something sane instead of
// overflowing the outline: a width that is not a number is the thinnest, one
// beyond the coordinate range covers everything, a limit that is not a number
// bevels, and an unbounded one cannot throw a miter point to infinity.
TEST(RasterStroke, UnusableSettingsStayFinite) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  struct Case {
    const char* reason;
    StrokeOptions options;
    int inked;  // 0: nothing, else something
  };
  const Case cases[] = {
      {"width not a number", {.lineWidth = nan, .antiAlias = AntiAliasMode::none}, 0},
      {"tolerance not a number", {.lineWidth = 3, .tolerance = nan, .lineJoin = LineJoin::round}, -1},
      {"infinite width", {.lineWidth = inf}, -1},
      {"miter limit not a number", {.lineWidth = 3, .miterLimit = nan}, -1},
      {"infinite miter limit", {.lineWidth = 3, .miterLimit = inf}, -1},
  };
  for (const Case& c : cases) {
    Canvas canvas(16, 16);
    OwnedPath path;
    // A turn back almost onto itself, and one exactly onto itself.
    path.line({{2, 8}, {13, 8}, {2, 8.0000001}, {13, 8}});
    // The curve continues from the last point, (13, 8), so the settings also meet curve flattening
    // and the join into it.
    ASSERT_TRUE(path.path.curveTo(path.alloc, 14, 1, 3, 14, 6, 4));
    ASSERT_TRUE(stroke(canvas, path, c.options)) << c.reason;
    if (c.inked == 0) {
      EXPECT_EQ(canvas.inked(), 0) << c.reason;
    } else {
      EXPECT_GT(canvas.inked(), 0) << c.reason;
    }
  }
}

// Every allocation failing in turn: OutOfMemory, nothing left allocated.
TEST(RasterStroke, OutOfMemoryAnywhereFreesEverything) {
  OwnedPath path;
  // Covers the kinds of sub-path in one run: a closed triangle, an open line that goes on into a
  // curve, and a lone point closed.
  path.line({{2, 2}, {14, 3}, {10, 12}}).close().line({{1, 14}, {6, 14}});
  ASSERT_TRUE(path.path.curveTo(path.alloc, 9, 10, 12, 18, 15, 13));
  ASSERT_TRUE(path.path.moveTo(path.alloc, 8, 8));
  ASSERT_TRUE(path.path.close(path.alloc));
  const double dashes[] = {3, 1.5};
  // The cases are chosen to vary what gets allocated: round pieces need the pen, dashes cut the
  // path up, and hairlines bypass the polygon built in strokePath.
  const StrokeOptions cases[] = {
      {.lineWidth = 3, .lineCap = LineCap::round, .lineJoin = LineJoin::round},
      {.lineWidth = 2.5, .antiAlias = AntiAliasMode::mask, .lineCap = LineCap::square, .lineJoin = LineJoin::bevel},
      {.dashes = dashes, .lineWidth = 3, .lineCap = LineCap::round},
      {.dashes = dashes, .dashOffset = 2, .lineWidth = 2, .antiAlias = AntiAliasMode::none},
      {.dashes = dashes, .hairline = true},
      {.hairline = true},
  };
  for (const StrokeOptions& options : cases) {
    // The number of allocations is not known in advance, so the failing one moves on by one until
    // a run completes without reaching it.
    for (std::size_t fail_at = 1;; ++fail_at) {
      // A fresh canvas for each attempt, because a run that fails midway may leave paint behind
      // that would satisfy the final ink check.
      Canvas canvas(16, 16);
      FailingAllocator alloc(fail_at);
      const auto stroked = strokePath(alloc, canvas.surface, black, path.path.nodes(), options);
      // Checked before the outcome is looked at, so that it holds for failed and successful runs
      // alike.
      EXPECT_EQ(alloc.live_bytes, 0u) << fail_at;
      // The first run without a failure ends the case, and it must be a complete stroke that
      // really painted.
      if (!alloc.failed()) {
        EXPECT_TRUE(stroked);
        EXPECT_GT(canvas.inked(), 0);
        break;
      }
      ASSERT_FALSE(stroked) << fail_at;
      EXPECT_EQ(stroked.error(), Error::OutOfMemory);
    }
  }
}

}  // namespace
}  // namespace nimbrel::raster
