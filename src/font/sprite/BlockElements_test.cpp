// Block elements, sextants, eighths and shades: exact pixels at the sizes
// where rounding decides, and complementary pieces tiling the cell.

#include <gtest/gtest.h>

#include <vector>

#include "font/sprite/Blocks.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::drawnSprite;
using spritetest::expectRects;
using spritetest::Rect;

// One expected drawing: the rectangles are left, top, right and bottom in cell pixels, the last
// two exclusive, and share one alpha. `span` is the number of cells the glyph covers.
struct Pin {
  std::uint32_t codepoint, width, height, span;
  std::vector<Rect> rects;
  std::uint8_t alpha = 255;
};

// A 10 × 20 cell has eighths of 1.25 and 2.5 pixels, one rounding down and the other up. The odd
// sizes, 10 × 17 and 7 × 15, show where two halves share a row or column.
TEST(BlockElements, PixelsWhereRoundingDecides) {
  const Pin pins[] = {
      {0x2584, 10, 20, 1, {{0, 10, 10, 20}}},
      {0x2581, 10, 20, 1, {{0, 17, 10, 20}}},  // 2.5 rows round up
      {0x258F, 10, 20, 1, {{0, 0, 1, 20}}},
      {0x2595, 10, 20, 1, {{9, 0, 10, 20}}},
      {0x2580, 10, 20, 1, {{0, 0, 10, 10}}},
      {0x2590, 10, 20, 1, {{5, 0, 10, 20}}},
      {0x2588, 10, 20, 1, {{0, 0, 10, 20}}},
      {0x2592, 10, 20, 1, {{0, 0, 10, 20}}, 128},
      {0x2593, 10, 20, 1, {{0, 0, 10, 20}}, 192},
      {0x2580, 10, 17, 1, {{0, 0, 10, 9}}},   // both halves of an odd height
      {0x2584, 10, 17, 1, {{0, 8, 10, 17}}},  // hold the middle row
      {0x2596, 7, 15, 1, {{0, 7, 4, 15}}},
      {0x2597, 7, 15, 1, {{3, 7, 7, 15}}},
      {0x259A, 7, 15, 1, {{0, 0, 4, 8}, {3, 7, 7, 15}}},
      {0x1FB13, 10, 20, 1, {{0, 7, 5, 20}}},                  // mask 20
      {0x1FB14, 10, 20, 1, {{5, 0, 10, 7}, {0, 7, 5, 20}}},  // mask 22: 21 skipped
      {0x1FB00, 10, 20, 1, {{0, 0, 5, 7}}},
      {0x1FB3B, 10, 20, 1, {{5, 0, 10, 13}, {0, 7, 5, 13}, {0, 13, 10, 20}}},  // mask 62
      {0x1FB70, 10, 20, 1, {{1, 0, 3, 20}}},
      {0x1FB7B, 10, 20, 1, {{0, 15, 10, 18}}},
      {0x1FB7C, 10, 20, 1, {{0, 0, 1, 20}, {0, 17, 10, 20}}},
      {0x1FB81, 10, 20, 1, {{0, 0, 10, 3}, {0, 5, 10, 8}, {0, 10, 10, 13}, {0, 17, 10, 20}}},
      {0x1FB86, 10, 20, 1, {{0, 0, 10, 18}}},
      {0x1FB87, 10, 20, 1, {{7, 0, 10, 20}}},
      {0x1FB8C, 10, 20, 1, {{0, 0, 5, 20}}, 128},
      {0x1FB93, 10, 20, 1, {}},
      {0x1FB97, 10, 20, 2, {{0, 5, 20, 10}, {0, 15, 20, 20}}},  // over both cells
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(testing::Message() << std::hex << pin.codepoint << std::dec << " " << pin.width << "x"
                                    << pin.height);
    // The trace above names the code point and size, as the loop would otherwise not tell which
    // entry failed.
    expectRects(drawnSprite(pin.codepoint, cellMetrics(pin.width, pin.height), pin.span), pin.rects, pin.alpha);
  }
}

TEST(BlockElements, LaterFillsOverwriteTheShade) {
  const Canvas canvas = drawnSprite(0x1FB91, cellMetrics(10, 20));
  // Half of 20 rows is 10, so row 9 is the last opaque one and row 10 the first that keeps the
  // shade.
  EXPECT_EQ(at(canvas, 4, 9), 255);
  EXPECT_EQ(at(canvas, 4, 10), 128);
}

// The triangle on the left edge has its apex at (5, 10). Points inside it must be blank and points
// to its right, or above and below its slopes, opaque. The clip must equal the padding on all four
// sides, so that the inverted area ends at the cell.
TEST(BlockElements, NegativeTriangleKeepsToTheCell) {
  const Canvas canvas = drawnSprite(0x1FB68, cellMetrics(10, 20));
  const Canvas::Clip cell{.top = canvas.padding_y, .left = canvas.padding_x, .right = canvas.padding_x,
                          .bottom = canvas.padding_y};
  EXPECT_EQ(canvas.clip, cell);
  EXPECT_EQ(at(canvas, 0, 10), 0);  // the left triangle is cut out
  EXPECT_EQ(at(canvas, 2, 10), 0);
  EXPECT_EQ(at(canvas, 9, 10), 255);
  EXPECT_EQ(at(canvas, 5, 0), 255);
  EXPECT_EQ(at(canvas, 5, 19), 255);
}

// Every pixel of the cell covered by one of the pieces, none outside.
void expectTiles(const Metrics& m, std::initializer_list<std::uint32_t> pieces) {
  // One counter for each cell pixel, row by row.
  std::vector<int> covered(std::size_t(m.cell_width) * m.cell_height);
  for (const std::uint32_t piece : pieces) {
    const Canvas canvas = drawnSprite(piece, m);
    // The walk includes the padding, where cell coordinates are negative or past the cell's size.
    // The cast comes before the minus so that an unsigned padding cannot wrap round.
    for (std::int64_t y = -std::int64_t(canvas.padding_y); y < m.cell_height + canvas.padding_y; ++y) {
      for (std::int64_t x = -std::int64_t(canvas.padding_x); x < m.cell_width + canvas.padding_x; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < m.cell_width && y < m.cell_height;
        // Ink in the padding fails at once. Inside the cell, only full opacity counts as covered,
        // so a half-covered edge pixel would show up as a gap.
        if (!inside) {
          ASSERT_EQ(at(canvas, x, y), 0) << std::hex << piece << std::dec << " at " << x << "," << y;
        } else if (at(canvas, x, y) == 255) {
          ++covered[std::size_t(y) * m.cell_width + std::size_t(x)];
        }
      }
    }
  }
  for (std::size_t i = 0; i < covered.size(); ++i) {
    // Overlap is allowed: at height 17 both half blocks hold row 8, so that pixel counts twice.
    ASSERT_GE(covered[i], 1) << "gap at " << i % m.cell_width << "," << i / m.cell_width;
  }
}

TEST(BlockElements, ComplementaryPiecesCoverTheCell) {
  // The steps of 3 and 7 are odd, so the widths and heights switch between odd and even and the
  // pairs cover each mix.
  for (std::uint32_t w = 5; w <= 40; w += 3) {
    for (std::uint32_t h = 10; h <= 80; h += 7) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      const Metrics m = cellMetrics(w, h);
      expectTiles(m, {0x2580, 0x2584});
      expectTiles(m, {0x258C, 0x2590});
      expectTiles(m, {0x2596, 0x2597, 0x2598, 0x259D});
      expectTiles(m, {0x259A, 0x259E});
      // A sextant and the one of the complementary mask; the half blocks
      // stand in for 21 and 42.
      for (std::uint32_t i = 0; i < 60; ++i) {
        // The sextant codes leave out masks 21 and 42. Adding i / 20 steps over them: i = 19 gives
        // 20, i = 20 gives 22, i = 39 gives 41 and i = 40 gives 43.
        const std::uint32_t mask = i + 1 + i / 20;
        // A mask has six bits, so 63 minus it sets exactly the blocks it leaves empty.
        const std::uint32_t other = 63 - mask;
        // This undoes the numbering above, taking one off for each left-out mask below `other`.
        // For i = 0 the mask is 1 and `other` is 62, which gives index 59, U+1FB3B.
        const std::uint32_t complement =
            other == 21 ? 0x258C : other == 42 ? 0x2590 : 0x1FB00 + other - 1 - (other > 21) - (other > 42);
        expectTiles(m, {0x1FB00 + i, complement});
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
