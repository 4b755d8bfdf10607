#include "font/sprite/raster/CurveFlattener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace nimbrel::raster {
namespace {

// Keeps the points; fails with OutOfMemory on the `fail_at`-th one when set.
struct Recorder final : PointSink {
  std::vector<Point> points;
  std::size_t fail_at = 0;

  Result<void> point(Point p) noexcept override {
    if (points.size() + 1 == fail_at) return fail(Error::OutOfMemory);
    points.push_back(p);
    return {};
  }
};

Point cubic(const CurveFlattener& c, double t) {
  const double u = 1 - t;
  const double a = u * u * u;
  const double b = 3 * u * u * t;
  const double k = 3 * u * t * t;
  const double d = t * t * t;
  return {a * c.p0.x + b * c.p1.x + k * c.p2.x + d * c.p3.x, a * c.p0.y + b * c.p1.y + k * c.p2.y + d * c.p3.y};
}

double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length_squared = dx * dx + dy * dy;
  const double t = length_squared == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The largest distance from points sampled along the curve to the polyline
// p0, then the emitted points. Samples and segments both run along the curve,
// so each sample is measured against a window of segments from the one
// nearest the sample before.
double strayFromPolyline(const CurveFlattener& curve, const std::vector<Point>& points, int samples) {
  std::vector<Point> polyline{curve.p0};
  polyline.insert(polyline.end(), points.begin(), points.end());
  const std::size_t segments = polyline.size() - 1;
  const std::size_t window = std::max<std::size_t>(64, 4 * segments / std::size_t(samples));
  std::size_t from = 0;
  double worst = 0;
  for (int k = 0; k <= samples; ++k) {
    const Point p = cubic(curve, double(k) / samples);
    double nearest = std::numeric_limits<double>::infinity();
    std::size_t nearest_at = from;
    for (std::size_t i = from; i < std::min(segments, from + window); ++i) {
      const double distance = distanceToSegment(p, polyline[i], polyline[i + 1]);
      if (distance < nearest) {
        nearest = distance;
        nearest_at = i;
      }
    }
    from = nearest_at;
    worst = std::max(worst, nearest);
  }
  return worst;
}

TEST(RasterCurveFlattener, StraightCubicEmitsItsEndPointOnly) {
  Recorder recorder;
  ASSERT_TRUE((CurveFlattener{{0, 0}, {0, 0}, {8, 3}, {8, 3}, 0.1}.flatten(recorder)));
  EXPECT_THAT(recorder.points, ::testing::ElementsAre(Point{8, 3}));
}

// A control point behind the start projects before it; the projection is not
// clamped, so its error is its distance to the chord's line, zero here, and
// the curve counts as flat though it reaches back to x = -1.5.
TEST(RasterCurveFlattener, ProjectionBeforeTheStartIsNotClamped) {
  Recorder recorder;
  ASSERT_TRUE((CurveFlattener{{0, 0}, {-5, 0}, {10, 0}, {10, 0}, 0.1}.flatten(recorder)));
  EXPECT_THAT(recorder.points, ::testing::ElementsAre(Point{10, 0}));
}

// Control points within 45 degrees of the chord at either end: the curve
// bends less than a right angle and never turns back, so no piece's control
// point projects before its start and the polyline holds the tolerance.
CurveFlattener gentleCurve(std::mt19937& random, double tolerance) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double length = 10 + 90 * unit(random);
  const double side = unit(random) < 0.5 ? -1 : 1;
  const double a = length / 2 * unit(random);
  const double b = length / 2 * unit(random);
  const Point local[] = {{0, 0}, {a, side * a * unit(random)}, {length - b, side * b * unit(random)}, {length, 0}};
  const double turn = 2 * std::numbers::pi * unit(random);
  const Point shift{100 * unit(random) - 50, 100 * unit(random) - 50};
  const auto place = [&](Point p) {
    return Point{shift.x + p.x * std::cos(turn) - p.y * std::sin(turn), shift.y + p.x * std::sin(turn) + p.y * std::cos(turn)};
  };
  return {place(local[0]), place(local[1]), place(local[2]), place(local[3]), tolerance};
}

TEST(RasterCurveFlattener, PolylineStaysWithinTheTolerance) {
  std::mt19937 random(5);
  for (const double tolerance : {0.01, 0.1, 1.0}) {
    for (int round = 0; round < 20; ++round) {
      const CurveFlattener curve = gentleCurve(random, tolerance);
      Recorder recorder;
      ASSERT_TRUE(curve.flatten(recorder));
      EXPECT_EQ(recorder.points.back(), curve.p3);
      EXPECT_LE(strayFromPolyline(curve, recorder.points, 400), tolerance) << round;
    }
  }
}

// Across the whole clamped range at the finest tolerance drawing code uses,
// subdivision reaches flatness before its depth limit.
TEST(RasterCurveFlattener, LargestBoundedCurveIsFlattenedWithinTolerance) {
  const double far = 8388607;
  const CurveFlattener curve{{-far, 0}, {far, far}, {-far, far}, {far, 0}, 0.001};
  Recorder recorder;
  ASSERT_TRUE(curve.flatten(recorder));
  EXPECT_LE(strayFromPolyline(curve, recorder.points, 20000), 0.001);
}

TEST(RasterCurveFlattener, SinkFailureStopsTheFlattening) {
  Recorder recorder;
  recorder.fail_at = 3;
  EXPECT_EQ((CurveFlattener{{0, 0}, {0, 40}, {40, 40}, {40, 0}, 0.1}.flatten(recorder)).error(), Error::OutOfMemory);
  EXPECT_EQ(recorder.points.size(), 2u);
}

// An infinite knot makes every error NaN, which always splits; the depth
// limit still brings the subdivision to a first piece.
TEST(RasterCurveFlattener, KnotThatIsNotFiniteStillReachesAPiece) {
  Recorder recorder;
  recorder.fail_at = 1;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ((CurveFlattener{{0, 0}, {inf, 0}, {1, 1}, {2, 0}, 0.1}.flatten(recorder)).error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::raster
