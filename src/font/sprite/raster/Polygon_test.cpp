/*
 * Tests the edge list with its extent, the plotter that feeds it points, and the sorted set of
 * edge rows. Plain polygon cases use a heap-backed polygon that releases itself. The out-of-memory
 * cases use an allocator told to fail, compare the state with what it was before the failed call,
 * and release by hand. Checks that end the process run in a child.
 */
#include "font/sprite/raster/Polygon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "font/sprite/raster/EdgeRows.h"
#include "font/sprite/raster/PolygonPlotter.h"
#include "platform/log/LogDestinations.h"
#include "support/ChildRun.h"
#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using testing::FailingAllocator;

// Releases the polygon at scope exit with the allocator its edges came from, even when an
// assertion leaves the test early.
struct OwnedPolygon {
  Allocator& alloc = heapAllocator();
  Polygon polygon;
  explicit OwnedPolygon(double scale = 1) : polygon(scale) {}
  ~OwnedPolygon() { polygon.release(alloc); }

  // ASSERT_TRUE returns from the function it stands in, so add must return void, and a failure
  // ends add but not the calling test.
  void add(Point from, Point to) { ASSERT_TRUE(polygon.addEdge(alloc, from, to)); }
};

TEST(RasterPolygon, EdgeKeepsTheSegmentsDirectionAndScales) {
  OwnedPolygon owned(4);
  owned.add({0, 0}, {4, 2});
  // Scaled, it runs from (16, 8) to (8, 4): y0 keeps the larger y, xTop is the 8 at the smaller y,
  // and the slope is (16 - 8) / (8 - 4) = 2.
  owned.add({4, 2}, {2, 1});
  EXPECT_THAT(owned.polygon.edges(),
              ::testing::ElementsAre(Edge{.y0 = 0, .y1 = 8, .xTop = 0, .slope = 2},
                                     Edge{.y0 = 8, .y1 = 4, .xTop = 8, .slope = 2}));
  EXPECT_EQ(owned.polygon.extent(), (Polygon::Extent{.yMin = 0, .yMax = 8, .xMin = 0, .xMax = 16}));
}

TEST(RasterPolygon, HorizontalSegmentAddsNothing) {
  OwnedPolygon owned;
  owned.add({1, 3}, {9, 3});
  EXPECT_TRUE(owned.polygon.edges().empty());
  EXPECT_EQ(owned.polygon.extent(), Polygon::Extent{});
}

// The all-zero extent of an empty polygon is replaced, not widened.
TEST(RasterPolygon, FirstEdgeSetsTheExtent) {
  OwnedPolygon owned;
  // Widening the zeros would leave yMax and xMax at 0 instead of -2 and -3.
  owned.add({-5, -7}, {-3, -2});
  EXPECT_EQ(owned.polygon.extent(), (Polygon::Extent{.yMin = -7, .yMax = -2, .xMin = -5, .xMax = -3}));
  owned.add({10, 1}, {-8, -1});
  EXPECT_EQ(owned.polygon.extent(), (Polygon::Extent{.yMin = -7, .yMax = 1, .xMin = -8, .xMax = 10}));
}

// Table points are in scaled units, against a box of 10 × 8 pixels; at scale 4, x = 40 is pixel
// 10, the first column outside.
TEST(RasterPolygon, IntersectsBoxAtAndBeyondItsEdges) {
  struct Case {
    Point from;
    Point to;
    double scale;
    bool intersects;
    const char* reason;
  };
  const Case cases[] = {
      {{-5, 1}, {-1, 4}, 1, false, "wholly at negative x"},
      {{-5, 1}, {0, 4}, 1, false, "ending exactly at x = 0"},
      {{-5, 1}, {0.5, 4}, 1, true, "reaching into column 0"},
      {{10, 1}, {12, 4}, 1, false, "starting exactly at the width"},
      {{9.5, 1}, {12, 4}, 1, true, "starting inside the last column"},
      {{3, 1}, {4, 4}, 1, true, "one pixel wide inside"},
      {{3, 4}, {3, 6}, 1, false, "no width at all"},
      {{3, -4}, {5, 0}, 1, false, "ending exactly at y = 0"},
      {{3, 8}, {5, 12}, 1, false, "starting exactly at the height"},
      {{36, 4}, {44, 16}, 4, true, "scaled: columns 9 to 11"},
      {{40, 4}, {44, 16}, 4, false, "scaled: starting at the width"},
  };
  for (const Case& c : cases) {
    OwnedPolygon owned(c.scale);
    // Divided here because addEdge multiplies by the polygon's scale again.
    owned.add({c.from.x / c.scale, c.from.y / c.scale}, {c.to.x / c.scale, c.to.y / c.scale});
    EXPECT_EQ(owned.polygon.intersectsBox(10, 8, c.scale), c.intersects) << c.reason;
  }
  // The zero extent rounds to equal bounds, which count as no width.
  EXPECT_FALSE(OwnedPolygon().polygon.intersectsBox(10, 8, 1)) << "empty";
}

// The broken invariants log their message and stop the process.
TEST(RasterPolygon, ExtentCheckStopsOnBrokenInvariants) {
  // Each case breaks one invariant and keeps the others valid, so the message tells which check
  // stopped the process.
  struct Case {
    Point to;
    std::int32_t width;
    std::int32_t height;
    double scale;
    const char* message;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {{inf, 5}, 4, 4, 1, "invalid polygon dimensions. this is a bug, please report it"},
      {{1, 5}, 4, 4, 0.5, "invalid value for scale. this is a bug, please report it"},
      {{1, 5}, 4, 4, nan, "invalid value for scale. this is a bug, please report it"},
      {{1, 5}, 0, 4, 1, "invalid box width or height. this is a bug, please report it"},
      {{1, 5}, 4, -1, 1, "invalid box width or height. this is a bug, please report it"},
  };
  for (const Case& c : cases) {
    const testing::ChildEnd end = testing::runInChild([&] {
      // The parent matches the message in the child's error output, so the log must go there.
      setLogDestinations({.stderr_ = true, .journal = false});
      OwnedPolygon owned;
      owned.add({0, 0}, c.to);
      (void)owned.polygon.intersectsBox(c.width, c.height, c.scale);
    });
    EXPECT_TRUE(end.aborted()) << c.message;
    EXPECT_THAT(end.error_output, ::testing::HasSubstr(c.message));
  }
}

// A coordinate past 32 bits once divided saturates instead of overflowing.
TEST(RasterPolygon, HugeExtentSaturates) {
  // The rounded bounds become the least and greatest 32-bit integers, which still straddle the
  // box.
  OwnedPolygon owned;
  owned.add({-1e300, -1e300}, {1e300, 1e300});
  EXPECT_TRUE(owned.polygon.intersectsBox(10, 8, 1));
}

TEST(RasterPolygon, OutOfMemoryLeavesThePolygonAsItWas) {
  // Fails the first allocation, then the second and so on, until a round gets through without a
  // failure and ends the loop.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator alloc(fail_at);
    Polygon polygon(1);
    for (int i = 0; i < 20; ++i) {
      const std::vector<Edge> edges(polygon.edges().begin(), polygon.edges().end());
      const Polygon::Extent extent = polygon.extent();
      // The edges grow longer and move right, so an extent widened before the failed append would
      // differ from the copy.
      const Result<void> added = polygon.addEdge(alloc, {double(i), 0}, {double(i), double(i + 1)});
      if (added) continue;
      EXPECT_EQ(added.error(), Error::OutOfMemory);
      EXPECT_THAT(polygon.edges(), ::testing::ElementsAreArray(edges));
      EXPECT_EQ(polygon.extent(), extent);
      break;
    }
    polygon.release(alloc);
    EXPECT_EQ(alloc.live_bytes, 0u);
    if (!alloc.failed()) break;
  }
}

// With an empty record there is no point to start an edge from, so lineTo must refuse before it
// touches the polygon.
TEST(RasterPolygonPlotter, NeedsAStartingPoint) {
  OwnedPolygon owned;
  PolygonPlotter plotter(owned.polygon, owned.alloc);
  EXPECT_EQ(plotter.lineTo({1, 1}).error(), Error::InvalidState);
  EXPECT_TRUE(owned.polygon.edges().empty());
}

// One edge per new point; the record keeps the first point and the last two.
TEST(RasterPolygonPlotter, RecordsFirstPreviousAndLast) {
  OwnedPolygon owned;
  PolygonPlotter plotter(owned.polygon, owned.alloc);
  plotter.moveTo({0, 0});
  ASSERT_TRUE(plotter.lineTo({0, 4}));
  ASSERT_TRUE(plotter.lineTo({0, 4}));
  EXPECT_THAT(plotter.recorded(), ::testing::ElementsAre(Point{0, 0}, Point{0, 4}));
  // The horizontal step adds no edge yet is recorded, or the next edge would start at (0, 4)
  // instead of (3, 4).
  ASSERT_TRUE(plotter.point({3, 4}));
  ASSERT_TRUE(plotter.lineTo({3, 0}));
  EXPECT_THAT(plotter.recorded(), ::testing::ElementsAre(Point{0, 0}, Point{3, 4}, Point{3, 0}));
  EXPECT_EQ(owned.polygon.edges().size(), 2u) << "the repeated point and the horizontal segment add none";
  plotter.moveTo({7, 7});
  EXPECT_THAT(plotter.recorded(), ::testing::ElementsAre(Point{7, 7}));
}

TEST(RasterPolygonPlotter, OutOfMemoryKeepsTheRecord) {
  FailingAllocator alloc(1);
  Polygon polygon(1);
  PolygonPlotter plotter(polygon, alloc);
  plotter.moveTo({0, 0});
  // The edge is tried before the point is recorded, so the contour can go on from (0, 0).
  EXPECT_EQ(plotter.lineTo({0, 4}).error(), Error::OutOfMemory);
  EXPECT_THAT(plotter.recorded(), ::testing::ElementsAre(Point{0, 0}));
  polygon.release(alloc);
}

TEST(RasterEdgeRows, RowsRoundHalvesAwayFromZero) {
  EXPECT_EQ(EdgeRows::rowOf(0.5), 1);
  EXPECT_EQ(EdgeRows::rowOf(2.5), 3);
  EXPECT_EQ(EdgeRows::rowOf(-0.5), -1);
  EXPECT_EQ(EdgeRows::rowOf(2.4999), 2);
  EXPECT_EQ(EdgeRows::rowOf(1e20), std::numeric_limits<std::int32_t>::max());
}

TEST(RasterEdgeRows, InsertKeepsRowsSortedAndDistinct) {
  Allocator& alloc = heapAllocator();
  EdgeRows rows;
  // Thirteen inserts, with 5 and -2 repeated, must leave eleven rows.
  for (const std::int32_t row : {5, -2, 9, 5, 0, -2, 7, 12, 3, 1, 2, 4, 6}) ASSERT_TRUE(rows.insert(alloc, row));
  EXPECT_THAT(rows.rows(), ::testing::ElementsAre(-2, 0, 1, 2, 3, 4, 5, 6, 7, 9, 12));
  rows.release(alloc);
}

TEST(RasterEdgeRows, OutOfMemoryLeavesTheRowsAsTheyWere) {
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator alloc(fail_at);
    EdgeRows rows;
    // Descending rows belong at the front, so an insert that shifted the others before it had room
    // would show in the comparison.
    for (std::int32_t row = 20; row > 0; --row) {
      const std::vector<std::int32_t> before(rows.rows().begin(), rows.rows().end());
      const Result<void> inserted = rows.insert(alloc, row);
      if (inserted) continue;
      EXPECT_EQ(inserted.error(), Error::OutOfMemory);
      EXPECT_THAT(rows.rows(), ::testing::ElementsAreArray(before));
      break;
    }
    rows.release(alloc);
    EXPECT_EQ(alloc.live_bytes, 0u);
    if (!alloc.failed()) break;
  }
}

}  // namespace
}  // namespace nimbrel::raster
