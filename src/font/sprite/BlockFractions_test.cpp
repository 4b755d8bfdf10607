// Octants, sixteenth blocks and the thirds: fractions of the cell, sized
// from the cell even on a wide glyph.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "font/sprite/Blocks.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::cellMetrics;
using spritetest::drawnSprite;
using spritetest::expectRects;
using spritetest::Rect;

TEST(BlockFractions, PixelsOfTheFractions) {
  struct Pin {
    std::uint32_t codepoint, width, height, span;
    std::vector<Rect> rects;
  };
  const Pin pins[] = {
      {0x1CD00, 10, 20, 1, {{0, 5, 5, 10}}},
      {0x1CDE5, 10, 20, 1, {{5, 0, 10, 5}, {0, 5, 10, 20}}},
      {0x1CDE5, 10, 20, 2, {{5, 0, 10, 5}, {0, 5, 10, 20}}},  // the left cell only
      {0x1CD00, 11, 21, 1, {{0, 5, 6, 11}}},
      // Mask 0x18: the odd width's middle column and the odd height's
      // band boundary belong to both neighbours.
      {0x1CD10, 11, 21, 1, {{5, 5, 11, 11}, {0, 10, 6, 16}}},
      {0x1CE90, 10, 20, 1, {{0, 0, 3, 5}}},
      {0x1CE95, 10, 20, 1, {{2, 5, 5, 10}}},
      {0x1CEA1, 10, 20, 1, {{2, 15, 10, 20}}},
      {0x1CEAD, 10, 20, 2, {{7, 0, 10, 15}}},
      {0x1FBCE, 10, 20, 1, {{0, 0, 7, 20}}},
      {0x1FBCF, 10, 20, 1, {{0, 0, 3, 20}}},
      {0x1FBCF, 10, 20, 2, {{0, 0, 3, 20}}},
      {0x1FBCE, 1, 3, 1, {{0, 0, 1, 3}}},
      {0x1FBCF, 1, 3, 1, {}},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(testing::Message() << std::hex << pin.codepoint << std::dec << " " << pin.width << "x"
                                    << pin.height << " span " << pin.span);
    expectRects(drawnSprite(pin.codepoint, cellMetrics(pin.width, pin.height), pin.span), pin.rects);
  }
}

TEST(BlockFractions, OctantTableSkipsThePatternsDrawnElsewhere) {
  const std::uint8_t skipped[] = {0,   1,   2,   3,   5,   10,  15,  20,  40,  63,  64,  80,  85,
                                  90,  95,  128, 160, 165, 170, 175, 192, 240, 245, 250, 252, 255};
  EXPECT_TRUE(std::is_sorted(octantMasks.begin(), octantMasks.end(), std::less_equal<>()));
  EXPECT_EQ(std::adjacent_find(octantMasks.begin(), octantMasks.end()), octantMasks.end());
  for (const std::uint8_t mask : skipped) {
    EXPECT_EQ(std::find(octantMasks.begin(), octantMasks.end(), mask), octantMasks.end()) << int(mask);
  }
  // 230 distinct masks none of which is skipped: all the others.
  EXPECT_EQ(octantMasks[0x00], 0x04);
  EXPECT_EQ(octantMasks[0x10], 0x18);
  EXPECT_EQ(octantMasks[0x70], 0x7F);
  EXPECT_EQ(octantMasks[0x71], 0x81);
  EXPECT_EQ(octantMasks[0xE5], 0xFE);
  for (std::size_t i = 0; i < octantMasks.size(); ++i) EXPECT_EQ(i > 0x70, (octantMasks[i] & 0x80) != 0) << i;
}

}  // namespace
}  // namespace nimbrel::font::sprite
