/*
 * Checks where the packer puts rectangles, what skyline they leave behind, and that a refused
 * request changes nothing. Most cases set up a skyline by hand through withNodes, reserve once or
 * twice and compare nodesOf with the nodes worked out on paper; the last one packs random sizes
 * and paints them. Atlas has no destructor that frees its pixels, so a test either moves its atlas
 * into made, which TearDown releases to the heap allocator, or calls deinit itself with the
 * allocator it used.
 */
#include "font/Atlas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using Node = Atlas::Node;
using Region = Atlas::Region;

class AtlasTest : public ::testing::Test {
 protected:
  // An atlas with exactly the given skyline.
  Atlas withNodes(std::uint32_t size, std::vector<Node> nodes) {
    Atlas atlas = *Atlas::init(heap, size, Atlas::Format::grayscale);
    // init has already added its own node over the inner columns; it must go, or the given skyline
    // would overlap it.
    atlas.nodeList().clear();
    for (const Node& node : nodes) EXPECT_TRUE(atlas.nodeList().append(heap, node));
    return atlas;
  }
  std::vector<Node> nodesOf(const Atlas& atlas) { return {atlas.nodes().begin(), atlas.nodes().end()}; }

  void TearDown() override {
    for (Atlas& atlas : made) atlas.deinit(heap);
  }

  Allocator& heap = heapAllocator();
  // Only atlases from heap belong here, as TearDown frees them all there. When the vector grows it
  // moves them, which leaves the old ones empty.
  std::vector<Atlas> made;
};

TEST_F(AtlasTest, ANewAtlasIsBlankWithOneNodeOverItsInnerColumns) {
  testing::CountingAllocator counting;
  Atlas atlas = *Atlas::init(counting, 16, Atlas::Format::bgra);
  EXPECT_EQ(atlas.pixels().size(), 16u * 16 * 4);
  EXPECT_EQ(std::count(atlas.pixels().begin(), atlas.pixels().end(), 0), 16 * 16 * 4);
  EXPECT_EQ(nodesOf(atlas), (std::vector<Node>{{1, 1, 14}}));
  atlas.deinit(counting);
  EXPECT_EQ(counting.live_bytes, 0u);
  // One free for the pixels and one for the node list.
  EXPECT_EQ(counting.frees, 2u);
}

TEST_F(AtlasTest, EmptyRequestTouchesNothing) {
  Atlas atlas = withNodes(32, {{3, 5, 20}});
  EXPECT_EQ(*atlas.reserve(heap, 0, 0), (Region{0, 0, 0, 0}));
  EXPECT_EQ(nodesOf(atlas), (std::vector<Node>{{3, 5, 20}}));
  made.push_back(std::move(atlas));
}

TEST_F(AtlasTest, ARectangleSitsOnTheOnlyNodeAndSplitsIt) {
  Atlas atlas = withNodes(32, {{2, 3, 20}});
  EXPECT_EQ(*atlas.reserve(heap, 6, 4), (Region{2, 3, 6, 4}));
  // The rectangle's node rises to 3 + 4 = 7, and the old node loses its first 6 columns: it starts
  // at 2 + 6 = 8 with 20 - 6 = 14 left.
  EXPECT_EQ(nodesOf(atlas), (std::vector<Node>{{2, 7, 6}, {8, 3, 14}}));
  made.push_back(std::move(atlas));
}

TEST_F(AtlasTest, SideBySideRectanglesOfOneHeightMerge) {
  Atlas atlas = *Atlas::init(heap, 32, Atlas::Format::grayscale);
  EXPECT_EQ(*atlas.reserve(heap, 5, 4), (Region{1, 1, 5, 4}));
  // On top of the first rectangle this would end at row 9, beside it at row 5, so it goes beside.
  // Both then stand level at 5 and merge to a width of 5 + 7 = 12.
  EXPECT_EQ(*atlas.reserve(heap, 7, 4), (Region{6, 1, 7, 4}));
  EXPECT_EQ(nodesOf(atlas), (std::vector<Node>{{1, 5, 12}, {13, 1, 18}}));
  made.push_back(std::move(atlas));
}

TEST_F(AtlasTest, TheLastColumnAndRowAreNeverGivenOut) {
  struct Case {
    std::uint32_t width, height;
    bool fits;
  };
  // Nodes span x 1..30 (size − 1 = 31) from row 1.
  for (const Case& c : {Case{30, 4, true}, Case{31, 4, false}, Case{4, 30, true}, Case{4, 31, false}}) {
    Atlas atlas = *Atlas::init(heap, 32, Atlas::Format::grayscale);
    const auto before = nodesOf(atlas);
    auto region = atlas.reserve(heap, c.width, c.height);
    EXPECT_EQ(region.has_value(), c.fits) << c.width << "x" << c.height;
    if (!c.fits) {
      EXPECT_EQ(region.error(), Error::AtlasFull);
      EXPECT_EQ(nodesOf(atlas), before);
    }
    atlas.deinit(heap);
  }
}

TEST_F(AtlasTest, EqualTopsGoToTheNarrowerNodeThenTheLeftmost) {
  Atlas narrower = withNodes(64, {{1, 10, 12}, {13, 20, 5}, {18, 10, 6}, {24, 20, 39}});
  // Both nodes at row 10 give the lowest top, 13; the one at x = 18 wins with width 6 against 12.
  EXPECT_EQ(narrower.reserve(heap, 4, 3)->x, 18u);
  made.push_back(std::move(narrower));
  Atlas leftmost = withNodes(64, {{1, 10, 6}, {7, 20, 5}, {12, 10, 6}, {18, 20, 45}});
  // Here the tied nodes are both 6 wide, and only a strictly narrower one replaces the first
  // found.
  EXPECT_EQ(leftmost.reserve(heap, 4, 3)->x, 1u);
  made.push_back(std::move(leftmost));
}

TEST_F(AtlasTest, AWideRectangleRestsOnTheHighestNodeItSpans) {
  Atlas atlas = withNodes(64, {{1, 10, 4}, {5, 30, 4}, {9, 50, 54}});
  // From x = 1 it spans rows 10 and 30, so sits on 30: top 34, the lowest.
  EXPECT_EQ(*atlas.reserve(heap, 6, 4), (Region{1, 30, 6, 4}));
  // The node it covers whole goes, the one it covers in part is cut.
  EXPECT_EQ(nodesOf(atlas), (std::vector<Node>{{1, 34, 6}, {7, 30, 2}, {9, 50, 54}}));
  made.push_back(std::move(atlas));
}

TEST_F(AtlasTest, WithoutNodesItIsFull) {
  Atlas atlas = withNodes(32, {});
  EXPECT_EQ(atlas.reserve(heap, 1, 1).error(), Error::AtlasFull);
  made.push_back(std::move(atlas));
}

TEST_F(AtlasTest, ANodeListThatCannotGrowLeavesTheSkylineAsItWas) {
  testing::FailingAllocator failing(3);  // pixels, first node list, then its growth
  Atlas atlas = *Atlas::init(failing, 64, Atlas::Format::grayscale);
  std::vector<Node> before;
  Result<Region> region;
  do {
    // Taken before each attempt, so after the loop it holds the skyline as it was just before the
    // failing call.
    before = nodesOf(atlas);
    // The height grows with the node count, so each rectangle lands in a fresh column with its top
    // one row above the last. Equal heights would merge, and the list would never need to grow.
    region = atlas.reserve(failing, 1, 2 + std::uint32_t(before.size()));
  } while (region);
  EXPECT_EQ(region.error(), Error::OutOfMemory);
  EXPECT_EQ(nodesOf(atlas), before);
  atlas.deinit(failing);
  EXPECT_EQ(failing.live_bytes, 0u);
}

// Random requests never overlap and stay within the usable square, checked
// by painting each region into the pixels.
TEST_F(AtlasTest, RegionsNeverOverlap) {
  std::mt19937 random(7);
  Atlas atlas = *Atlas::init(heap, 128, Atlas::Format::grayscale);
  // Zero is included, so that empty and flat requests are mixed in with the rest.
  std::uniform_int_distribution<std::uint32_t> side(0, 17);
  int placed = 0;
  for (int i = 0; i < 2000; ++i) {
    auto region = atlas.reserve(heap, side(random), side(random));
    if (!region) {
      ASSERT_EQ(region.error(), Error::AtlasFull);
      // A full answer holds for that size only; a smaller request later may still fit, so the loop
      // goes on.
      continue;
    }
    // A zero-width request is placed without a height test; it covers nothing.
    if (region->width == 0) continue;
    ASSERT_LE(region->x + region->width, 127u);
    ASSERT_LE(region->y + region->height, 127u);
    for (std::uint32_t y = region->y; y < region->y + region->height; ++y) {
      for (std::uint32_t x = region->x; x < region->x + region->width; ++x) {
        // The pixels start at zero and each placed region is painted with 1, so an overlap shows
        // at the first shared pixel.
        ASSERT_EQ(atlas.pixels()[y * 128 + x], 0) << x << "," << y;
        atlas.pixels()[y * 128 + x] = 1;
      }
    }
    ++placed;
  }
  // Keeps the test from passing when hardly anything was placed.
  EXPECT_GT(placed, 50);
  made.push_back(std::move(atlas));
}

}  // namespace
}  // namespace nimbrel::font
