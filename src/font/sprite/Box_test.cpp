#include "font/sprite/Box.h"

#include <gtest/gtest.h>

#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::cellMetrics;
using spritetest::columnRuns;
using spritetest::drawn;
using spritetest::expectInk;
using spritetest::rowRuns;
using spritetest::Runs;

struct Pin {
  std::uint32_t codepoint, width, height, thickness;
  bool along_row;  // runs along a row, else along a column
  std::int64_t at;
  Runs runs;
};

TEST(SpriteBox, LinesAndDashesTakeTheirRowsAndColumns) {
  const Pin pins[] = {
      {0x2500, 10, 20, 1, false, 0, {{9, 10}}},
      {0x2500, 10, 20, 1, true, 9, {{0, 10}}},
      {0x2501, 10, 20, 1, false, 3, {{9, 11}}},
      {0x2502, 10, 20, 1, true, 0, {{4, 5}}},
      {0x2503, 10, 20, 1, true, 19, {{4, 6}}},
      // Odd remainders go below and right.
      {0x2500, 9, 19, 2, false, 8, {{8, 10}}},
      {0x2502, 9, 19, 2, true, 18, {{3, 5}}},
      {0x2574, 10, 20, 1, true, 9, {{0, 5}}},
      {0x2574, 10, 20, 1, false, 4, {{9, 10}}},
      // ╔: outer strokes meet at (4, 9), inner ones at (6, 11).
      {0x2554, 11, 21, 1, true, 9, {{4, 11}}},
      {0x2554, 11, 21, 1, true, 10, {{4, 5}}},
      {0x2554, 11, 21, 1, true, 11, {{4, 5}, {6, 11}}},
      {0x2554, 11, 21, 1, false, 4, {{9, 21}}},
      {0x2554, 11, 21, 1, false, 5, {{9, 10}}},
      {0x2554, 11, 21, 1, false, 6, {{9, 10}, {11, 21}}},
      // Whole pixels shared out: half a gap first, the longer dash first.
      {0x2504, 10, 20, 1, true, 9, {{0, 3}, {4, 6}, {7, 9}}},
      {0x2508, 10, 20, 1, true, 9, {{0, 2}, {3, 5}, {6, 7}, {8, 9}}},
      {0x2505, 10, 20, 1, false, 0, {{9, 11}}},
      {0x254C, 10, 20, 1, true, 9, {{0, 4}, {5, 9}}},
      // Vertical dashes start at the top and get twice the gap.
      {0x254E, 10, 20, 1, false, 4, {{0, 8}, {10, 18}}},
      {0x2506, 10, 20, 1, false, 4, {{0, 4}, {7, 11}, {14, 17}}},
      // Too short for three dashes: one solid light line.
      {0x2506, 10, 5, 1, false, 4, {{0, 5}}},
      {0x2504, 5, 20, 2, true, 9, {{0, 5}}},
      // A line thicker than the cell saturates at the left edge.
      {0x2502, 4, 8, 6, true, 0, {{0, 5}}},
      {0x2500, 4, 8, 9, false, 0, {{0, 9}}},
  };
  for (const Pin& pin : pins) {
    const Canvas canvas = drawn(Box::draw, pin.codepoint, cellMetrics(pin.width, pin.height, pin.thickness));
    EXPECT_EQ(pin.along_row ? rowRuns(canvas, pin.at) : columnRuns(canvas, pin.at), pin.runs)
        << std::hex << pin.codepoint << std::dec << " at " << pin.width << "x" << pin.height << " t "
        << pin.thickness << (pin.along_row ? " row " : " column ") << pin.at;
  }
}

TEST(SpriteBox, ACrossIsTheUnionOfItsBands) {
  const Canvas canvas = drawn(Box::draw, 0x253C, cellMetrics(10, 20));
  expectInk(canvas, [](std::int64_t x, std::int64_t y) {
    return x >= 0 && x < 10 && y >= 0 && y < 20 && (x == 4 || y == 9);
  });
}

// Each edge's ink, for every arms byte: the arms of two glyphs meet across
// a cell edge when their styles agree, and then their ink must line up.
// Cells too small for a double line with a free pixel on either side are
// left out: there a line along the cell inks the edge itself.
TEST(SpriteBox, ArmsOfTheSameStyleMeetAcrossCellEdges) {
  for (const std::uint32_t w : {5u, 6u, 7u, 10u, 13u, 24u, 40u}) {
    for (const std::uint32_t h : {10u, 11u, 19u, 20u, 33u, 80u}) {
      for (std::uint32_t t = 1; t <= 4; ++t) {
        if (3 * t + 2 > std::min(w, h)) continue;
        const Metrics metrics = cellMetrics(w, h, t);
        // Per side (up, right, down, left) and style: the runs first seen.
        std::optional<Runs> seen[4][4];
        for (std::uint32_t arms = 0; arms < 256; ++arms) {
          Canvas canvas = Canvas::init(heapAllocator(), w, h).value();
          Box::lines(metrics, canvas, std::uint8_t(arms));
          const Runs edges[4] = {rowRuns(canvas, 0), columnRuns(canvas, w - 1), rowRuns(canvas, h - 1),
                                 columnRuns(canvas, 0)};
          for (int side = 0; side < 4; ++side) {
            const int style = (arms >> (2 * side)) & 3;
            if (style == 0) continue;
            std::optional<Runs>& first = seen[side][style];
            if (!first) first = edges[side];
            ASSERT_EQ(edges[side], *first) << w << "x" << h << " t " << t << " arms " << arms << " side " << side;
          }
        }
        for (int style = 1; style < 4; ++style) {
          EXPECT_EQ(seen[0][style], seen[2][style]) << w << "x" << h << " t " << t << " style " << style;
          EXPECT_EQ(seen[1][style], seen[3][style]) << w << "x" << h << " t " << t << " style " << style;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
