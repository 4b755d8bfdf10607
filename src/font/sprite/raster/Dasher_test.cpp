/*
 * Checks the point list, the dash splitter and the line callback against points worked out by
 * hand. Stroke supplies the state the dash tests share: a {2, 1} pattern at its start, with the
 * cursor and the open polyline both at (0, 0). The tests run segment or dashLineTo on it, then
 * compare the finished polylines, the open one and what is left in the dasher and cursor.
 */
#include "font/sprite/raster/Dasher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using ::testing::ElementsAre;
using testing::FailingAllocator;

std::vector<Point> pointsOf(const PointList& list) {
  std::vector<Point> points;
  for (const PointNode* node = list.first; node != nullptr; node = node->next) points.push_back({node->x, node->y});
  return points;
}

// Follows the prev links from the tail, so that a list with only its next links right still fails.
std::vector<Point> backwards(const PointList& list) {
  std::vector<Point> points;
  for (const PointNode* node = list.last; node != nullptr; node = node->prev) points.push_back({node->x, node->y});
  return points;
}

TEST(RasterPointList, InsertsAtEitherEndAndInTheMiddleScaled) {
  Allocator& alloc = heapAllocator();
  PointList list{.scale = 4};
  ASSERT_TRUE(list.insertScaled(alloc, {1.5, 2}));
  EXPECT_EQ(list.first, list.last);
  ASSERT_TRUE(list.insertScaled(alloc, {3, 0}));
  // The node passed last is the one the new point goes in front of: (0, 0) lands before (6, 8),
  // and (2, 1), scaled to (8, 4), lands before the last node (12, 0).
  ASSERT_TRUE(list.insertScaled(alloc, {0, 0}, list.first));
  ASSERT_TRUE(list.insertScaled(alloc, {2, 1}, list.last));
  EXPECT_EQ(list.len, 4u);
  EXPECT_THAT(pointsOf(list), ElementsAre(Point{0, 0}, Point{6, 8}, Point{8, 4}, Point{12, 0}));
  EXPECT_THAT(backwards(list), ElementsAre(Point{12, 0}, Point{8, 4}, Point{6, 8}, Point{0, 0}));
  list.release(alloc);
  EXPECT_EQ(list.len, 0u);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.scale, 4);

  FailingAllocator failing(1);
  PointList untouched;
  EXPECT_EQ(untouched.insertScaled(failing, {1, 1}).error(), Error::OutOfMemory);
  EXPECT_EQ(untouched.len, 0u);
  EXPECT_EQ(untouched.first, nullptr);
}

struct Stroke {
  Allocator& alloc = heapAllocator();
  std::vector<double> pattern{2, 1};
  // The span views the pattern member, which therefore has to be declared, and so constructed,
  // before dasher.
  Dasher dasher{.pattern = pattern, .index = 0, .remaining = 2, .on = true};
  StrokeCursor cursor{{Point{0, 0}, Point{0, 0}}, 1};
  PointList polyline;
  Polylines polylines;

  Stroke() { EXPECT_TRUE(polyline.insertScaled(alloc, {0, 0})); }
  ~Stroke() {
    // The nodes of each finished list are freed first, while the array that holds the lists still
    // exists.
    for (PointList& list : polylines.items()) list.release(alloc);
    polylines.release(alloc);
    polyline.release(alloc);
  }
  std::vector<std::vector<Point>> finished() const {
    std::vector<std::vector<Point>> out;
    for (const PointList& list : polylines.items()) out.push_back(pointsOf(list));
    return out;
  }
};

TEST(RasterDasher, WalksTheTwoOneDashAlongASegment) {
  Stroke stroke;
  // Steps of 2, 1 and 2 use up the 5 units. The gap from 2 to 3 yields the empty list, and the
  // second dash ends exactly at 5, so the dasher already stands in the next gap with 1 remaining.
  ASSERT_TRUE(stroke.dasher.segment(stroke.alloc, stroke.cursor, stroke.polyline, stroke.polylines, 0, 0, 5, 0));
  EXPECT_EQ(stroke.finished(), (std::vector<std::vector<Point>>{{{0, 0}, {2, 0}}, {}, {{3, 0}, {5, 0}}}));
  EXPECT_FALSE(stroke.dasher.on);
  EXPECT_EQ(stroke.dasher.index, 1u);
  EXPECT_EQ(stroke.dasher.remaining, 1);
  EXPECT_EQ(stroke.polyline.len, 0u);
  EXPECT_EQ(stroke.cursor.count, 2);
  EXPECT_EQ(stroke.cursor.current(), (Point{5, 0}));
}

TEST(RasterDasher, DirectionAndLengthOfAxisSegments) {
  Stroke backwards;
  // Longer than the segment, so no entry ends and the length simply comes off: 100 - 10 = 90. Of
  // the two equal points below, the first is the fixture's and the second is the segment's end.
  backwards.dasher.remaining = 100;
  ASSERT_TRUE(backwards.dasher.segment(backwards.alloc, backwards.cursor, backwards.polyline, backwards.polylines, 10,
                                       0, 0, 0));
  EXPECT_THAT(pointsOf(backwards.polyline), ElementsAre(Point{0, 0}, Point{0, 0}));
  EXPECT_EQ(backwards.dasher.remaining, 90);

  Stroke still;
  ASSERT_TRUE(still.dasher.segment(still.alloc, still.cursor, still.polyline, still.polylines, 3, 3, 3, 3));
  EXPECT_EQ(still.dasher.remaining, 2);
  EXPECT_EQ(still.polyline.len, 1u);
  EXPECT_EQ(still.cursor.count, 1);
}

TEST(RasterDashLineTo, NeedsAPointAndSkipsTheCurrentOne) {
  Stroke stroke;
  StrokeCursor empty;
  DashSink lost{stroke.alloc, stroke.polyline, empty, nullptr, stroke.polylines};
  Result<void> error;
  dashLineTo(lost, error, {1, 1});
  ASSERT_FALSE(error);
  EXPECT_EQ(error.error(), Error::InvalidState);

  DashSink plain{stroke.alloc, stroke.polyline, stroke.cursor, nullptr, stroke.polylines};
  Result<void> fine;
  // Equal to the cursor's point and so skipped; otherwise (0, 0) would appear twice in the list
  // below.
  dashLineTo(plain, fine, {0, 0});
  dashLineTo(plain, fine, {4, 0});
  dashLineTo(plain, fine, {4, 4});
  ASSERT_TRUE(fine);
  EXPECT_THAT(pointsOf(stroke.polyline), ElementsAre(Point{0, 0}, Point{4, 0}, Point{4, 4}));
  EXPECT_EQ(stroke.cursor.points[0], (Point{0, 0}));
  EXPECT_EQ(stroke.cursor.current(), (Point{4, 4}));

  DashSink dashed{stroke.alloc, stroke.polyline, stroke.cursor, &stroke.dasher, stroke.polylines};
  // From (4, 4) the dash ends at (4, 6) and the gap at (4, 7), which gives one filled list and one
  // empty one.
  dashLineTo(dashed, fine, {4, 7});
  ASSERT_TRUE(fine);
  EXPECT_EQ(stroke.polylines.size(), 2u);
  EXPECT_EQ(stroke.cursor.current(), (Point{4, 7}));
}

}  // namespace
}  // namespace nimbrel::raster
