// Separated mosaics: whole-pixel blocks and gaps from the glyph's size.

#include <gtest/gtest.h>

#include <vector>

#include "font/sprite/Blocks.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::cellMetrics;
using spritetest::drawnSprite;
using spritetest::expectRects;
using spritetest::Rect;

// The blocks at every column and row span.
std::vector<Rect> grid(std::vector<std::pair<std::int64_t, std::int64_t>> columns,
                       std::vector<std::pair<std::int64_t, std::int64_t>> rows) {
  std::vector<Rect> rects;
  // Rows form the outer loop, so the blocks come out in the order of the mask bits: upper left,
  // upper right, then the next row down.
  for (const auto& [y0, y1] : rows) {
    for (const auto& [x0, x1] : columns) rects.push_back({x0, y0, x1, y1});
  }
  return rects;
}

TEST(SeparatedMosaics, BlocksAndGapsInWholePixels) {
  struct Pin {
    std::uint32_t codepoint, width, height, span;
    std::vector<Rect> rects;
  };
  // Worked for 13 × 23: the gap unit is max(1, 13 / 12) = 1 and the odd pixel goes to the middle
  // gap, so a block is (13 - 4 - 1) / 2 = 4 wide, giving columns 1–5 and 8–12. At 25 × 52 the
  // sextant rows share 40 pixels as 13, 14, 13. At 4 × 8 the margins use up the whole width, so no
  // block is left. U+1CC26 is mask 6, bits 1 and 2: upper right and lower left.
  const Pin pins[] = {
      {0x1CC2F, 10, 20, 1, grid({{1, 4}, {6, 9}}, {{1, 9}, {11, 19}})},
      {0x1CC2F, 13, 23, 1, grid({{1, 5}, {8, 12}}, {{1, 10}, {13, 22}})},
      {0x1CC2F, 25, 50, 1, grid({{2, 10}, {15, 23}}, {{2, 23}, {27, 48}})},
      {0x1CC21, 10, 20, 1, grid({{1, 4}}, {{1, 9}})},
      {0x1CC26, 10, 20, 1, {{6, 1, 9, 9}, {1, 11, 4, 19}}},
      {0x1CE8F, 10, 20, 1, grid({{1, 4}, {6, 9}}, {{1, 5}, {8, 12}, {15, 19}})},
      {0x1CE8F, 25, 52, 1, grid({{2, 10}, {15, 23}}, {{2, 15}, {19, 33}, {37, 50}})},
      {0x1CE8F, 24, 51, 1, grid({{2, 10}, {14, 22}}, {{2, 15}, {19, 32}, {36, 49}})},
      {0x1CE70, 24, 51, 1, grid({{14, 22}}, {{36, 49}})},
      {0x1CC2F, 4, 8, 1, {}},
      {0x1CE8F, 4, 8, 1, {}},
      // A wide glyph: w = 20, gap unit 1, columns from the double width.
      {0x1CC2F, 10, 20, 2, grid({{1, 9}, {11, 19}}, {{1, 9}, {11, 19}})},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(testing::Message() << std::hex << pin.codepoint << std::dec << " " << pin.width << "x"
                                    << pin.height << " span " << pin.span);
    expectRects(drawnSprite(pin.codepoint, cellMetrics(pin.width, pin.height), pin.span), pin.rects);
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
