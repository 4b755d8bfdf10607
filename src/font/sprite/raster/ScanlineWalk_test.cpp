/*
 * Tests the path from polygon edges to coverage: the rows where edges start or end, the crossing
 * sort, the walk that yields span ends per row, and the runs that count sub-samples per column.
 * Walks and runs are released by hand, with the allocator that made them.
 */
#include "font/sprite/raster/ScanlineWalk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "font/sprite/raster/CoverageRuns.h"
#include "font/sprite/raster/EdgeRows.h"
#include "support/TestAllocators.h"

namespace nimbrel::raster {
namespace {

using ::testing::ElementsAre;
using testing::CountingAllocator;
using testing::FailingAllocator;

// Returns void because ASSERT_TRUE needs it; a failed append ends the helper, not the test.
void addAll(Allocator& alloc, Polygon& polygon, std::initializer_list<std::pair<Point, Point>> segments) {
  for (const auto& [from, to] : segments) ASSERT_TRUE(polygon.addEdge(alloc, from, to));
}

TEST(RasterEdgeRows, BuildRoundsEachEdgesEndsOnce) {
  Allocator& alloc = heapAllocator();
  Polygon polygon(1);
  // The ends round to 1 and 3, 4 and -1, 4 and 3, and the repeated 3 and 4 are kept once.
  addAll(alloc, polygon, {{{0, 0.5}, {1, 2.5}}, {{3, 4}, {0, -0.5}}, {{5, 4}, {6, 2.5}}});
  auto rows = EdgeRows::build(polygon, alloc);
  ASSERT_TRUE(rows);
  EXPECT_THAT(rows->rows(), ElementsAre(-1, 1, 3, 4));
  rows->release(alloc);
  polygon.release(alloc);
}

TEST(RasterEdgeRows, BuildOfNoEdgesIsEmptyAndFailureLeavesNothing) {
  Allocator& alloc = heapAllocator();
  Polygon empty(1);
  auto none = EdgeRows::build(empty, alloc);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->rows().empty());

  Polygon polygon(1);
  // The last edge runs from 0 to 0.2, so both its ends round to row 0.
  addAll(alloc, polygon, {{{0, 0}, {1, 4}}, {{1, 4}, {2, 0}}, {{2, 0}, {0, 0.2}}});
  FailingAllocator failing(1);
  auto rows = EdgeRows::build(polygon, failing);
  ASSERT_FALSE(rows);
  EXPECT_EQ(rows.error(), Error::OutOfMemory);
  EXPECT_EQ(failing.live_bytes, 0u);
  // Three edges reserve six rows in one allocation, though two result.
  CountingAllocator counting;
  auto built = EdgeRows::build(polygon, counting);
  ASSERT_TRUE(built);
  EXPECT_THAT(built->rows(), ElementsAre(0, 4));
  EXPECT_EQ(counting.allocations, 1u);
  EXPECT_GE(counting.live_bytes, 6 * sizeof(std::int32_t));
  built->release(counting);
  polygon.release(alloc);
}

TEST(RasterCrossingSort, OrdersByXKeepingEachWinding) {
  // The x values differ, as the sort gives no order to equal ones.
  std::vector<Crossing> crossings{{5, 1}, {-3, -1}, {9, -1}, {0, 1}};
  sortCrossings(crossings);
  EXPECT_EQ(crossings[0].x, -3);
  EXPECT_EQ(crossings[0].winding, -1);
  EXPECT_EQ(crossings[1].x, 0);
  EXPECT_EQ(crossings[2].x, 5);
  EXPECT_EQ(crossings[2].winding, 1);
  EXPECT_EQ(crossings[3].x, 9);
}

std::vector<std::int32_t> xs(std::span<const Crossing> crossings) {
  std::vector<std::int32_t> out;
  for (const Crossing& c : crossings) out.push_back(c.x);
  return out;
}

// Two squares wound the same way: the non-zero rule drops the inner
// crossings (count never 0 on either side), even-odd keeps all four.
TEST(RasterScanlineWalk, FillRulesChooseTheKeptCrossings) {
  Allocator& alloc = heapAllocator();
  Polygon polygon(1);
  // Edges running down wind -1, so in row 4 the count goes -1, -2, -1, 0 across x = 0, 3, 6, 10.
  addAll(alloc, polygon, {{{0, 0}, {0, 10}}, {{10, 10}, {10, 0}}, {{3, 3}, {3, 6}}, {{6, 6}, {6, 3}}});
  auto walk = ScanlineWalk::init(alloc, polygon);
  ASSERT_TRUE(walk);
  EXPECT_THAT(xs(walk->spansAt(1, FillRule::non_zero)), ElementsAre(0, 10));
  EXPECT_THAT(xs(walk->spansAt(4, FillRule::non_zero)), ElementsAre(0, 10));
  // The rule may change between calls, since crossings are computed afresh from the active edges.
  EXPECT_THAT(xs(walk->spansAt(5, FillRule::even_odd)), ElementsAre(0, 3, 6, 10));
  EXPECT_THAT(xs(walk->spansAt(7, FillRule::even_odd)), ElementsAre(0, 10));
  // Row 10 is sampled at y = 10.5, past the outer square's last y of 10.
  EXPECT_TRUE(walk->spansAt(10, FillRule::even_odd).empty());
  walk->release(alloc);
  polygon.release(alloc);
}

TEST(RasterScanlineWalk, CrossingsRoundHalvesAwayFromZero) {
  Allocator& alloc = heapAllocator();
  Polygon polygon(1);
  // x = 2·y along the left edge: 1 at row 0, 3 at row 1; the right edge at -2.5 + ...
  addAll(alloc, polygon, {{{0, 0}, {4, 2}}, {{-2.5, 2}, {-2.5, 0}}});
  auto walk = ScanlineWalk::init(alloc, polygon);
  ASSERT_TRUE(walk);
  // The -2.5 goes to -3, not -2, and comes first though its edge was added second.
  EXPECT_THAT(xs(walk->spansAt(0, FillRule::even_odd)), ElementsAre(-3, 1));
  EXPECT_THAT(xs(walk->spansAt(1, FillRule::even_odd)), ElementsAre(-3, 3));
  walk->release(alloc);
  polygon.release(alloc);
}

// Expands runs into column and coverage pairs, so a test does not care how equal columns are
// grouped.
std::vector<std::pair<std::size_t, int>> runsOf(const CoverageRuns& runs) {
  std::vector<std::pair<std::size_t, int>> out;
  runs.forEach([&](const CoverageRuns::Run& run) {
    for (std::size_t i = 0; i < run.len; ++i) out.emplace_back(run.start + i, run.coverage);
  });
  return out;
}

TEST(RasterCoverageRuns, EachColumnGetsItsSubSampleCount) {
  // Widths 300 and 70000 need more than 8 and 16 bits, yet the result must match that of width 10.
  for (const std::size_t width : {std::size_t(10), std::size_t(300), std::size_t(70000)}) {
    Allocator& alloc = heapAllocator();
    auto runs = CoverageRuns::init(alloc, width);
    ASSERT_TRUE(runs);
    std::vector<int> expected(width, 0);
    const std::pair<std::size_t, std::size_t> spans[] = {{2, 13}, {5, 6}, {16, 20}, {1, 3}, {33, 34}, {0, 40}};
    for (const auto& [start, end] : spans) {
      runs->add(start, end);
      // Spans are half-open in sub-samples, four to a column, and add up where they overlap: {2,
      // 13} gives columns 0 to 3 the counts 2, 4, 4, 1.
      for (std::size_t s = start; s < end; ++s) ++expected[s / 4];
    }
    std::vector<std::pair<std::size_t, int>> want;
    for (std::size_t c = 0; c < 10; ++c) want.emplace_back(c, expected[c]);
    EXPECT_EQ(runsOf(*runs), want) << width;
    runs->clear();
    EXPECT_TRUE(runsOf(*runs).empty());
    runs->add(9, 10);
    // Sub-sample 9 lies in column 2; the uncovered columns before it are reported with 0 and those
    // after it not at all.
    EXPECT_EQ(runsOf(*runs), (std::vector<std::pair<std::size_t, int>>{{0, 0}, {1, 0}, {2, 1}}));
    runs->deinit(alloc);
  }
}

}  // namespace
}  // namespace nimbrel::raster
