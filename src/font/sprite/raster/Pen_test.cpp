/*
 * Checks the direction ordering that the pen's searches depend on, then the pen itself, then the
 * offsets of a stroke face. The pen tests look at geometry as well as counts: vertices are mapped
 * back onto the user-space circle, and the range chosen for a turn is walked as a caller would
 * walk it and measured against the arc it should cover. Transformations are written by position in
 * the order a, b, c, d, tx, ty.
 */
#include "font/sprite/raster/Pen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "font/sprite/raster/StrokeFace.h"

namespace nimbrel::raster {
namespace {

// A zero vector sorts after a nonzero one. Opposite vectors have a cross product of 0 as well, so
// the rows for them pin down the separate rule that keeps the order antisymmetric.
TEST(RasterSlopeCompare, OrdersByCrossProductWithItsTieRules) {
  struct Case {
    Point a;
    Point b;
    int expected;
    const char* reason;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, -1, "dy1·dx2 − dx1·dy2 = −1"},
      {{0, 1}, {1, 0}, 1, "and the other way round"},
      {{3, -1}, {-2, 5}, -1, "−1·−2 − 3·5 = −13"},
      {{0, 0}, {0, 0}, 0, "both zero"},
      {{0, 0}, {1, 0}, 1, "only the first zero"},
      {{1, 0}, {0, 0}, -1, "only the second zero"},
      {{2, 4}, {1, 2}, 0, "same direction"},
      {{0, -3}, {0, -1}, 0, "same direction along an axis"},
      {{1, 0}, {-1, 0}, -1, "opposite, first pointing right"},
      {{-1, 0}, {1, 0}, 1, "opposite, first pointing left"},
      {{0, 1}, {0, -1}, -1, "opposite, first pointing down"},
      {{0, -1}, {0, 1}, 1, "opposite, first pointing up"},
      {{1, 1}, {-1, -1}, -1, "opposite diagonals"},
      {{1, 0}, {1, 0x1p-53}, 0, "a component within 2^-52 counts as equal"},
      {{1, 0}, {1, 0x1p-50}, -1, "one beyond it does not"},
  };
  for (const Case& c : cases) EXPECT_EQ(slopeCompare(c.a, c.b), c.expected) << c.reason;
}

TEST(RasterPen, VertexCountFollowsTheTolerance) {
  struct Case {
    Transformation t;
    double width;
    double tolerance;
    std::size_t count;
  };
  // A width of 2 makes the radius 1, so for the rows without a transformation the tolerance column
  // is also the tolerance relative to the radius.
  const Case cases[] = {
      {{}, 2, 4, 1},                // tolerance ≥ 4R
      {{}, 2, 1, 4},                // R ≤ tolerance < 4R
      {{}, 2, 0.5, 6},              // 2π / acos(0.5) = 6
      {{}, 2, 0.9, 6},              // 4.27 → 5, raised to even
      {{}, 2, 0.3, 8},              // 7.9
      {{}, 2, 0.1, 14},             // 13.9
      {{2, 0, 0, 2, 0, 0}, 2, 0.1, 20},   // R = 2: 19.8
      {{0, -1, 1, 0, 5, 5}, 2, 0.1, 14},  // a rotation keeps R
      {{1, 1, 0, 1, 0, 0}, 2, 0.1, 18},   // a shear stretches it to 1.618: 17.8
  };
  for (const Case& c : cases) {
    Pen pen;
    ASSERT_TRUE(pen.init(c.t, c.width, c.tolerance, heapAllocator()));
    EXPECT_EQ(pen.vertices().size(), c.count) << c.tolerance << " " << c.t.a;
    // Every vertex lies on the transformed circle.
    for (const PenVertex& v : pen.vertices()) {
      // Applies the inverse of the 2×2 part to bring the vertex back to user space, where its
      // distance from the centre must be half the width. This needs a determinant other than 0,
      // which each row has.
      const double det = c.t.a * c.t.d - c.t.b * c.t.c;
      const Point user{(c.t.d * v.point.x - c.t.b * v.point.y) / det, (c.t.a * v.point.y - c.t.c * v.point.x) / det};
      EXPECT_NEAR(std::hypot(user.x, user.y), c.width / 2, 1e-9);
    }
    pen.release(heapAllocator());
  }
}

// The vertices of a turn lie on the arc between the two segments' outer
// offset points, in order, and cover it.
TEST(RasterPen, ActiveRangeSpansTheOuterArc) {
  Pen pen;
  // Radius 5 and tolerance 0.05 give 2π / acos(0.99) = 44.4, raised to 45 and then to the even 46,
  // so a step is about 0.137 radians.
  ASSERT_TRUE(pen.init({}, 10, 0.05, heapAllocator()));
  const auto vertices = pen.vertices();
  const double step = 2 * std::numbers::pi / double(vertices.size());
  // A fixed seed, so that a failing round can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
  for (int round = 0; round < 200; ++round) {
    const double from = angle(random);
    // The factor keeps the turn below 171 degrees either way. Near a half turn, rounding could
    // decide which way it goes, and the check of `clockwise` below would be unreliable.
    const double turn = angle(random) * 0.95;
    const Point in{std::cos(from), std::sin(from)};
    const Point out{std::cos(from + turn), std::sin(from + turn)};
    const bool clockwise = slopeCompare(in, out) < 0;
    ASSERT_EQ(clockwise, turn > 0);
    // The outer offset of `in`: minus the perpendicular on a clockwise turn.
    const Point outer = clockwise ? Point{in.y, -in.x} : Point{-in.y, in.x};
    const Pen::Range range = pen.activeRange(in, out, clockwise);
    EXPECT_EQ(range.forward, clockwise);
    std::size_t emitted = 0;
    // stop itself is not part of the range, so equal ends mean that no vertex is emitted. Going
    // backward adds the size before subtracting 1 to stay clear of unsigned wrap-around.
    for (std::size_t i = range.start; i != range.stop;
         i = range.forward ? (i + 1) % vertices.size() : (i + vertices.size() - 1) % vertices.size()) {
      const Point p = vertices[i].point;
      // The signed angle from the outer offset to the vertex, from the cross and dot products. It
      // is positive on a clockwise turn, and the factor below folds both cases into one range.
      const double swept = std::atan2(outer.x * p.y - outer.y * p.x, outer.x * p.x + outer.y * p.y);
      // One step of slack at either end, since the vertices need not fall on the ends of the arc.
      EXPECT_GE(swept * (clockwise ? 1 : -1), -step) << round;
      EXPECT_LE(swept * (clockwise ? 1 : -1), std::fabs(turn) + step) << round;
      ++emitted;
    }
    // A turn of 1 radian is 7.3 steps long, so 6 to 9 vertices pass.
    EXPECT_NEAR(double(emitted), std::fabs(turn) / step, 2.0) << round;
  }
  pen.release(heapAllocator());
}

// The width is 4, so both vectors are 2 long in user space before the transformation. Doubling x
// turns the offset (−2, 0) of a downward segment into (−4, 0) and leaves its `along` at (0, 2);
// the translation has no effect on either.
TEST(RasterStrokeFace, OffsetsArePerpendicularInUserSpace) {
  struct Case {
    Transformation t;
    Point direction;
    Point offset;
    Point along;
  };
  const Case cases[] = {
      {{}, {1, 0}, {0, 2}, {2, 0}},
      {{}, {0, -1}, {2, 0}, {0, -2}},
      {{2, 0, 0, 1, 3, 3}, {1, 0}, {0, 2}, {4, 0}},
      {{2, 0, 0, 1, 0, 0}, {0, 1}, {-4, 0}, {0, 2}},
      {{1, 0, 0, -1, 0, 0}, {1, 0}, {0, 2}, {2, 0}},  // a mirror keeps the offset on the same device side
  };
  for (const Case& c : cases) {
    const StrokeFace face = StrokeFace::init({0, 0}, c.direction, c.direction, c.t, 4);
    EXPECT_NEAR(face.offset.x, c.offset.x, 1e-12);
    EXPECT_NEAR(face.offset.y, c.offset.y, 1e-12);
    EXPECT_NEAR(face.along.x, c.along.x, 1e-12);
    EXPECT_NEAR(face.along.y, c.along.y, 1e-12);
  }
}

}  // namespace
}  // namespace nimbrel::raster
