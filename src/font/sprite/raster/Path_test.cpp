/*
 * Checks the node list, the current point and the contour start of a path as moves, lines, curves,
 * closes and an arc are added, and also which transformations can be inverted. The path is handed
 * its allocator on each call and must be released through the same one: OwnedPath does that for
 * the tests on the heap, while the out-of-memory test releases by hand so that it can count the
 * bytes left. Expected lists are spelled with the small node builders and compared with a copy of
 * the path's nodes.
 */
#include "font/sprite/raster/Path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using testing::FailingAllocator;

// Releases the path's nodes when the test ends.
struct OwnedPath {
  // The destructor releases through this allocator, so a test must pass the same one to the calls
  // that build the path.
  Allocator& alloc = heapAllocator();
  Path path;
  ~OwnedPath() { path.release(alloc); }
};

PathNode move(double x, double y) { return {PathTag::move_to, {Point{x, y}}}; }
PathNode line(double x, double y) { return {PathTag::line_to, {Point{x, y}}}; }
PathNode close() { return {PathTag::close_path, {}}; }

// A copy, so that the nodes taken here stay as they were when the path later grows or is released.
std::vector<PathNode> nodes(const Path& path) { return {path.nodes().begin(), path.nodes().end()}; }

// The clamp acts on user-space coordinates: with a scaling by 2 and a
// shift by 1 a clamped 8388607 lands at 16777215.
TEST(RasterPath, CoordinatesAreClampedBeforeTheTransformation) {
  struct Case {
    double user;
    double device;
    const char* reason;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A value inside the range only goes through the transformation: −2.25 · 2 + 1 = −3.5.
  const Case cases[] = {
      {1e12, 2 * 8388607.0 + 1, "above the range: its top"},
      {-1e12, 2 * -8388608.0 + 1, "below the range: its bottom"},
      {nan, 2 * 8388607.0 + 1, "not a number: the top"},
      {8388607.5, 2 * 8388607.0 + 1, "just above"},
      {-2.25, -3.5, "inside: unchanged"},
  };
  for (const Case& c : cases) {
    OwnedPath owned;
    owned.path.transformation = {.a = 2, .d = 2, .tx = 1, .ty = 1};
    ASSERT_TRUE(owned.path.moveTo(owned.alloc, c.user, c.user));
    EXPECT_THAT(nodes(owned.path), ::testing::ElementsAre(move(c.device, c.device))) << c.reason;
  }
}

TEST(RasterPath, CurveNeedsACurrentPoint) {
  OwnedPath owned;
  EXPECT_EQ(owned.path.curveTo(owned.alloc, 1, 1, 2, 2, 3, 3).error(), Error::NoCurrentPoint);
  EXPECT_TRUE(owned.path.nodes().empty());
  EXPECT_FALSE(owned.path.currentPoint());
}

TEST(RasterPath, LineWithoutCurrentPointMoves) {
  OwnedPath owned;
  // There is no point to draw from yet, so this is stored as a move and also fixes the contour's
  // start at (3, 4).
  ASSERT_TRUE(owned.path.lineTo(owned.alloc, 3, 4));
  ASSERT_TRUE(owned.path.lineTo(owned.alloc, 5, 6));
  EXPECT_THAT(nodes(owned.path), ::testing::ElementsAre(move(3, 4), line(5, 6)));
  EXPECT_EQ(owned.path.currentPoint(), (Point{5, 6}));
  EXPECT_EQ(owned.path.subpathStart(), (Point{3, 4}));
}

TEST(RasterPath, RepeatedMoveToTheSamePointIsKeptOnce) {
  OwnedPath owned;
  ASSERT_TRUE(owned.path.moveTo(owned.alloc, 1, 1));
  ASSERT_TRUE(owned.path.moveTo(owned.alloc, 1, 1));
  ASSERT_TRUE(owned.path.moveTo(owned.alloc, 2, 1));
  ASSERT_TRUE(owned.path.lineTo(owned.alloc, 3, 3));
  // The last node is a line by now, so this move is kept although it names the current point.
  // Dropping it would leave the contour's start at (2, 1).
  ASSERT_TRUE(owned.path.moveTo(owned.alloc, 3, 3));
  EXPECT_THAT(nodes(owned.path), ::testing::ElementsAre(move(1, 1), move(2, 1), line(3, 3), move(3, 3)));
  EXPECT_EQ(owned.path.subpathStart(), (Point{3, 3}));
}

TEST(RasterPath, CloseEndsTheContourAndMovesBackToItsStart) {
  OwnedPath owned;
  // With no current point there is nothing to close: the call succeeds and adds no node.
  ASSERT_TRUE(owned.path.close(owned.alloc));
  EXPECT_TRUE(owned.path.nodes().empty());

  ASSERT_TRUE(owned.path.moveTo(owned.alloc, 1, 2));
  ASSERT_TRUE(owned.path.lineTo(owned.alloc, 5, 2));
  ASSERT_TRUE(owned.path.curveTo(owned.alloc, 6, 3, 6, 4, 5, 5));
  ASSERT_TRUE(owned.path.close(owned.alloc));
  const PathNode curve{PathTag::curve_to, {Point{6, 3}, Point{6, 4}, Point{5, 5}}};
  // The close is followed by a move to the contour's first point, so the current point is (1, 2)
  // and not the curve's end (5, 5).
  EXPECT_THAT(nodes(owned.path), ::testing::ElementsAre(move(1, 2), line(5, 2), curve, close(), move(1, 2)));
  EXPECT_EQ(owned.path.currentPoint(), (Point{1, 2}));
}

TEST(RasterPath, InvertibleTransformations) {
  struct Case {
    Transformation m;
    bool invertible;
  };
  // The expectation follows the determinant a·d − b·c: the quarter turn has 0·0 − (−1)·1 = 1, the
  // sixth row 1·4 − 2·2 = 0 and the last 1·4 − 2·3 = −2. A translation does not matter.
  const Case cases[] = {
      {{}, true},
      {{.a = 2, .d = 0.5}, true},
      {{.a = 0, .d = 1}, false},
      {{.a = 1, .d = 0, .tx = 5}, false},
      {{.a = 0, .b = -1, .c = 1, .d = 0}, true},
      {{.a = 1, .b = 2, .c = 2, .d = 4}, false},
      {{.a = 1, .b = 2, .c = 3, .d = 4}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.m.invertible(), c.invertible) << c.m.a << " " << c.m.b << " " << c.m.c << " " << c.m.d;
}

// What a test can observe of a path, so that one comparison tells whether a failed call changed
// it. The nodes are held in a std::vector with its own memory, so taking a snapshot does not use
// up allocations of the failing allocator.
struct Snapshot {
  std::vector<PathNode> nodes;
  std::optional<Point> current;
  std::optional<Point> start;

  explicit Snapshot(const Path& path)
      : nodes(raster::nodes(path)), current(path.currentPoint()), start(path.subpathStart()) {}
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Each allocation of a path building sequence fails in turn: the failing call
// reports OutOfMemory and leaves the path exactly as before it; an arc keeps
// what it added before the failure.
TEST(RasterPath, OutOfMemoryLeavesThePathAsItWas) {
  using Step = std::function<Result<void>(Path&, Allocator&)>;
  std::vector<Step> steps;
  // Each round adds five nodes: move, line, curve, close and the move that close appends. The
  // rounds begin at different x, so no move is dropped as a repeat.
  for (int i = 0; i < 6; ++i) {
    steps.push_back([i](Path& path, Allocator& alloc) { return path.moveTo(alloc, i, 0); });
    steps.push_back([i](Path& path, Allocator& alloc) { return path.lineTo(alloc, i, 5); });
    steps.push_back([i](Path& path, Allocator& alloc) { return path.curveTo(alloc, i + 1, 6, i + 2, 6, i + 3, 5); });
    steps.push_back([](Path& path, Allocator& alloc) { return path.close(alloc); });
  }
  const Step arc = [](Path& path, Allocator& alloc) {
    Path::Sink sink(path, alloc);
    return Path::arc(sink, path.transformation, 0.0001, 50, 50, 20, 0, 6);
  };
  // The arc has to stay last, because the loop below recognises it by that position.
  steps.push_back(arc);

  // 30 nodes before the arc, 9 in it: the node list grows inside the arc.
  bool arc_failed = false;
  // Each pass builds a fresh path with the failure one allocation later. The loop ends after the
  // first pass in which no allocation failed.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator alloc(fail_at);
    Path path;
    for (const Step& step : steps) {
      const Snapshot before(path);
      const Result<void> result = step(path, alloc);
      if (result) continue;
      EXPECT_EQ(result.error(), Error::OutOfMemory);
      // Compared by address, since two std::function objects cannot be compared for equality.
      if (&step == &steps.back()) {
        const std::vector<PathNode> after = nodes(path);
        // Without this check std::equal could read past the end of `after`.
        ASSERT_GE(after.size(), before.nodes.size());
        EXPECT_TRUE(std::equal(before.nodes.begin(), before.nodes.end(), after.begin()));
        arc_failed = true;
      } else {
        EXPECT_EQ(Snapshot(path), before) << "allocation " << fail_at;
      }
      // The remaining steps are skipped, since they would build on a path that lacks this step's
      // nodes.
      break;
    }
    // The path holds its node list until here, so the byte count can only be checked afterwards.
    path.release(alloc);
    EXPECT_EQ(alloc.live_bytes, 0u);
    if (!alloc.failed()) break;
  }
  // Fails if the arc never had to allocate, in which case its branch above would not have been
  // tested.
  EXPECT_TRUE(arc_failed);
}

}  // namespace
}  // namespace nimbrel::raster
