/*
 * Tests areaBetween first on outlines written by hand, as x, height and width, and then on a real
 * atlas. The second part copies the skyline and pixels, writes random glyphs into reserved
 * rectangles, and checks each changed pixel against the area found.
 */
#include "renderer/AtlasChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace nimbrel::renderer {
namespace {

using font::Atlas;
using Node = Atlas::Node;
using Region = Atlas::Region;

TEST(AreaBetween, TheSameOutlineChangedNothing) {
  const std::vector<Node> outline{{1, 1, 5}, {6, 9, 3}, {9, 4, 5}};
  EXPECT_EQ(areaBetween(outline, outline), std::nullopt);
}

TEST(AreaBetween, SpansTheColumnsThatRoseFromTheirOldHeightsToTheirNewOnes) {
  struct Case {
    const char* name;
    std::vector<Node> before;
    std::vector<Node> after;
    Region area;
  };
  const std::vector<Case> cases{
      {"a first glyph in the corner", {{1, 1, 14}}, {{1, 5, 3}, {4, 1, 11}}, {1, 1, 3, 4}},
      {"a glyph on a step, covering parts of two segments",
       {{1, 3, 4}, {5, 6, 10}},
       {{1, 3, 2}, {3, 10, 4}, {7, 6, 8}},
       {3, 3, 4, 7}},
      {"two glyphs far apart", {{1, 2, 14}}, {{1, 4, 2}, {3, 2, 9}, {12, 7, 3}}, {1, 2, 14, 5}},
      {"neighbours merged at one level", {{1, 4, 3}, {4, 2, 11}}, {{1, 4, 6}, {7, 2, 8}}, {4, 2, 3, 2}},
  };
  // In the step case the glyph covers columns 3 to 7: 3 to 5 rise from 3 to 10, and 5 to 7 from 6
  // to 10. The lowest old height is 3 and the new one 10, hence {3,3,4,7}.
  for (const Case& c : cases) EXPECT_EQ(areaBetween(c.before, c.after), c.area) << c.name;
}

// Random glyphs packed into a real atlas: every pixel that differs between
// two looks lies in the area between their skylines.
TEST(AreaBetween, HoldsEveryPixelWrittenIntoReservedRectangles) {
  Allocator& heap = heapAllocator();
  Atlas atlas = *Atlas::init(heap, 128, Atlas::Format::grayscale);
  // The fixed seed makes the generator give the same sequence in each run.
  std::mt19937 random(103);
  std::uniform_int_distribution<std::uint32_t> side(1, 12);
  std::uniform_int_distribution<int> burst(0, 4);
  for (int look = 0; look < 60; ++look) {
    // Copies are needed, as reserving and writing below change the atlas's own nodes and pixels.
    const std::vector<Node> before(atlas.nodes().begin(), atlas.nodes().end());
    const std::vector<std::uint8_t> was(atlas.pixels().begin(), atlas.pixels().end());
    const int glyphs = burst(random);
    for (int g = 0; g < glyphs; ++g) {
      const Result<Region> region = atlas.reserve(heap, side(random), side(random));
      // A full atlas refuses the rectangle; later looks then also cover the case of nothing
      // written.
      if (!region) continue;
      for (std::uint32_t y = region->y; y < region->y + region->height; ++y) {
        for (std::uint32_t x = region->x; x < region->x + region->width; ++x) {
          // The value lies between 1 and 250, so a written pixel differs from one still at 0.
          atlas.pixels()[y * atlas.size() + x] = std::uint8_t(1 + (x * 7 + y * 3 + look) % 250);
        }
      }
    }
    const std::optional<Region> area = areaBetween(before, atlas.nodes());
    const bool any_change = !std::equal(was.begin(), was.end(), atlas.pixels().begin());
    // Without an area, not a single pixel may have changed.
    if (!area) {
      EXPECT_FALSE(any_change) << "look " << look;
      continue;
    }
    for (std::uint32_t y = 0; y < atlas.size(); ++y) {
      for (std::uint32_t x = 0; x < atlas.size(); ++x) {
        const std::size_t at = std::size_t{y} * atlas.size() + x;
        // Unchanged pixels may lie inside the area, since it is a bounding rectangle; only changed
        // ones outside it fail.
        if (was[at] == atlas.pixels()[at]) continue;
        EXPECT_TRUE(x >= area->x && x < area->x + area->width && y >= area->y && y < area->y + area->height)
            << "look " << look << " pixel " << x << "," << y;
      }
    }
  }
  atlas.deinit(heap);
}

}  // namespace
}  // namespace nimbrel::renderer
