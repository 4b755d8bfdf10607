#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "font/sprite/raster/Path.h"

namespace nimbrel::raster {
namespace {

constexpr double pi = std::numbers::pi;

struct OwnedPath {
  Allocator& alloc = heapAllocator();
  Path path;
  ~OwnedPath() { path.release(alloc); }

  Result<void> arc(std::optional<double> tolerance, double xc, double yc, double r, double a1, double a2) {
    Path::Sink sink(path, alloc);
    return Path::arc(sink, path.transformation, tolerance, xc, yc, r, a1, a2);
  }
  std::size_t count(PathTag tag) const {
    return std::size_t(std::ranges::count(path.nodes(), tag, &PathNode::tag));
  }
  // The angle around (xc, yc) at which each curve ends.
  std::vector<double> curveEndAngles(double xc, double yc) const {
    std::vector<double> angles;
    for (const PathNode& node : path.nodes()) {
      if (node.tag == PathTag::curve_to) angles.push_back(std::atan2(node.points[2].y - yc, node.points[2].x - xc));
    }
    return angles;
  }
};

Point cubic(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u;
  const double b = 3 * u * u * t;
  const double c = 3 * u * t * t;
  const double d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

TEST(RasterArc, FullCircleIsTwoHalvesOfTwoCurves) {
  OwnedPath owned;
  ASSERT_TRUE(owned.arc({}, 0, 0, 10, 0, 2 * pi));
  ASSERT_EQ(owned.path.nodes().size(), 5u);
  EXPECT_EQ(owned.path.nodes()[0].tag, PathTag::move_to);
  EXPECT_EQ(owned.path.nodes()[0].points[0], (Point{10, 0}));
  EXPECT_EQ(owned.count(PathTag::curve_to), 4u);
  EXPECT_THAT(owned.curveEndAngles(0, 0),
              ::testing::Pointwise(::testing::DoubleNear(1e-12), std::vector<double>{pi / 2, pi, -pi / 2, 0}));
}

TEST(RasterArc, EqualAnglesAddOnlyALine) {
  OwnedPath empty;
  ASSERT_TRUE(empty.arc(0.1, 5, 5, 2, 0, 0));
  EXPECT_THAT(empty.path.nodes(), ::testing::ElementsAre(PathNode{PathTag::move_to, {Point{7, 5}}}));

  OwnedPath drawn;
  ASSERT_TRUE(drawn.path.moveTo(drawn.alloc, 0, 0));
  ASSERT_TRUE(drawn.arc(0.1, 5, 5, 2, pi / 2, pi / 2));
  ASSERT_EQ(drawn.path.nodes().size(), 2u);
  EXPECT_EQ(drawn.path.nodes()[1].tag, PathTag::line_to);
  EXPECT_NEAR(drawn.path.nodes()[1].points[0].x, 5, 1e-12);
  EXPECT_EQ(drawn.path.nodes()[1].points[0].y, 7);
}

TEST(RasterArc, AnglesThatAreNotFiniteAddNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [a1, a2] : {std::pair{nan, 1.0}, {0.0, nan}, {0.0, inf}, {0.0, -inf}, {-inf, 0.0}}) {
    OwnedPath owned;
    EXPECT_TRUE(owned.arc(0.1, 0, 0, 1, a1, a2));
    EXPECT_TRUE(owned.path.nodes().empty()) << a1 << " " << a2;
  }
}

// A span above pi is halved until the pieces are at most pi, so 2.5·pi is
// four quarters of 0.625·pi (not three segments of 0.833·pi); a negative span
// is never halved.
TEST(RasterArc, SpansAbovePiAreHalved) {
  OwnedPath positive;
  ASSERT_TRUE(positive.arc(1, 0, 0, 10, 0, 2.5 * pi));
  EXPECT_THAT(positive.curveEndAngles(0, 0),
              ::testing::Pointwise(::testing::DoubleNear(1e-12),
                                   std::vector<double>{0.625 * pi, -0.75 * pi, -0.125 * pi, 0.5 * pi}));
  OwnedPath negative;
  ASSERT_TRUE(negative.arc(1, 0, 0, 10, 0, -2.5 * pi));
  EXPECT_THAT(negative.curveEndAngles(0, 0),
              ::testing::Pointwise(::testing::DoubleNear(1e-12),
                                   std::vector<double>{-5.0 / 6 * pi, 1.0 / 3 * pi, -0.5 * pi}));
}

// Just above a row's bound its segment angle is used, just below it the next
// row's: the longest segment is pi while w > 0.0185..., pi/2 while
// w > 0.000272..., then pi/3.
TEST(RasterArc, SegmentAngleFollowsTheRelativeTolerance) {
  struct Case {
    double relative_tolerance;
    std::size_t curves_per_half_turn;
  };
  const Case cases[] = {
      {0.018518518518518504 * 1.000001, 1},
      {0.018518518518518504 * 0.999999, 2},
      {0.0002725671437301798 * 1.000001, 2},
      {0.0002725671437301798 * 0.999999, 3},
      {9.81410988043554e-09 * 1.000001, 11},
  };
  for (const Case& c : cases) {
    OwnedPath owned;
    ASSERT_TRUE(owned.arc(c.relative_tolerance * 1000, 0, 0, 1000, 0, pi));
    EXPECT_EQ(owned.count(PathTag::curve_to), c.curves_per_half_turn) << c.relative_tolerance;
  }
}

// The radius the tolerance is measured against is the major half-axis of the
// transformed circle: stretching y by 4 segments a circle of radius 10 as
// finely as a circle of radius 40; a quarter turn keeps the radius.
TEST(RasterArc, ToleranceAppliesToTheTransformedRadius) {
  const auto curves = [](Transformation m, double r) {
    OwnedPath owned;
    owned.path.transformation = m;
    EXPECT_TRUE(owned.arc(0.01, 0, 0, r, 0, pi));
    return owned.count(PathTag::curve_to);
  };
  EXPECT_EQ(curves({.a = 1, .d = 4}, 10), curves({}, 40));
  EXPECT_GT(curves({}, 40), curves({}, 10));
  EXPECT_EQ(curves({.a = 0, .b = -1, .c = 1, .d = 0}, 10), curves({}, 10));
}

// Every curve stays within the tolerance of the true circle in device space,
// under similarity transformations of several scales.
TEST(RasterArc, CurvesStayWithinToleranceOfTheCircle) {
  struct Similarity {
    double scale;
    double angle;
  };
  for (const Similarity s : {Similarity{1, 0}, {3, 0}, {2, pi / 6}, {0.5, 1}}) {
    const Transformation m{.a = s.scale * std::cos(s.angle),
                           .b = -s.scale * std::sin(s.angle),
                           .c = s.scale * std::sin(s.angle),
                           .d = s.scale * std::cos(s.angle),
                           .tx = 7,
                           .ty = -3};
    for (const double radius : {0.5, 3.0, 40.0, 1000.0}) {
      for (const double tolerance : {0.001, 0.05, 0.5}) {
        OwnedPath owned;
        owned.path.transformation = m;
        ASSERT_TRUE(owned.arc(tolerance, 2, 1, radius, 0.3, 0.3 + 2 * pi));
        const Point centre = m.apply({2, 1});
        double worst = 0;
        Point start = owned.path.nodes()[0].points[0];
        for (const PathNode& node : owned.path.nodes().subspan(1)) {
          ASSERT_EQ(node.tag, PathTag::curve_to);
          for (int k = 0; k <= 64; ++k) {
            const Point p = cubic(start, node.points[0], node.points[1], node.points[2], k / 64.0);
            worst = std::max(worst, std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - s.scale * radius));
          }
          start = node.points[2];
        }
        EXPECT_LE(worst, tolerance) << "scale " << s.scale << " radius " << radius << " tolerance " << tolerance;
      }
    }
  }
}

// A span of more than 65536 turns keeps its last partial turn plus exactly
// 65536 turns: 1e6 radians become 2^18 pieces of about pi/2 rather than 2^19.
TEST(RasterArc, HugeSpansAreCutTo65536Turns) {
  OwnedPath owned;
  ASSERT_TRUE(owned.arc(0.5, 0, 0, 1, 0, 1e6));
  EXPECT_EQ(owned.count(PathTag::curve_to), std::size_t(1) << 18);
  const Point end = owned.path.currentPoint().value();
  EXPECT_NEAR(end.x, std::cos(1e6), 1e-9);
  EXPECT_NEAR(end.y, std::sin(1e6), 1e-9);
}

}  // namespace
}  // namespace nimbrel::raster
