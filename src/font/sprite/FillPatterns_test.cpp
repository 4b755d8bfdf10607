// Checker boards, hatches and the half-cell shade triangles.

#include <gtest/gtest.h>

#include <algorithm>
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

// Squares of the board: in the bands given by their row spans, the columns
// of the first set on even bands and of the second on odd ones.
std::vector<Rect> board(const std::vector<std::pair<std::int64_t, std::int64_t>>& bands,
                        const std::vector<std::pair<std::int64_t, std::int64_t>>& even,
                        const std::vector<std::pair<std::int64_t, std::int64_t>>& odd) {
  std::vector<Rect> rects;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    for (const auto& [x0, x1] : i % 2 == 0 ? even : odd) rects.push_back({x0, bands[i].first, x1, bands[i].second});
  }
  return rects;
}

TEST(FillPatterns, CheckerBoardBands) {
  struct Pin {
    std::uint32_t codepoint, width, height;
    std::vector<Rect> rects;
  };
  // 20 rows in 8 bands are 2.5 each, which rounding down turns into heights of 2 and 3 in turn.
  const std::vector<std::pair<std::int64_t, std::int64_t>> eight_bands = {{0, 2},   {2, 5},   {5, 7},   {7, 10},
                                                                          {10, 12}, {12, 15}, {15, 17}, {17, 20}};
  std::vector<std::pair<std::int64_t, std::int64_t>> twelve_bands;
  // Bands 0, 4 and 8 come out empty here, for example band 4 from 36 / 12 to 45 / 12, both 3. They
  // stay in the list so that the odd and even count of the later bands is right.
  for (std::int64_t i = 0; i < 12; ++i) twelve_bands.push_back({i * 9 / 12, (i + 1) * 9 / 12});
  const Pin pins[] = {
      {0x1FB95, 10, 20, board(eight_bands, {{0, 2}, {5, 7}}, {{2, 5}, {7, 10}})},
      {0x1FB96, 10, 20, board(eight_bands, {{2, 5}, {7, 10}}, {{0, 2}, {5, 7}})},
      // Band 0 and the first column are empty.
      {0x1FB95, 3, 9, board(twelve_bands, {{1, 2}}, {{0, 1}, {2, 3}})},
      {0x1FB95, 16, 16, board({{0, 4}, {4, 8}, {8, 12}, {12, 16}}, {{0, 4}, {8, 12}}, {{4, 8}, {12, 16}})},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(testing::Message() << std::hex << pin.codepoint << std::dec << " " << pin.width << "x"
                                    << pin.height);
    expectRects(drawnSprite(pin.codepoint, cellMetrics(pin.width, pin.height)), pin.rects);
  }
}

// Compares pixels with the ideal lines rather than with stored images. tops holds the x at which
// each line crosses the top edge. For width 11 and thickness 2, k is 2 and the step is 5.5 rounded
// to 6, hence -12 to 12. The rising hatch adds the width to these, hence -1 to 23.
TEST(FillPatterns, HatchLinesStartAtTheirSpacing) {
  struct Pin {
    std::uint32_t codepoint, width, height, thickness;
    std::vector<double> tops;
  };
  const Pin pins[] = {
      {0x1FB98, 10, 20, 1, {-10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10}},
      {0x1FB98, 11, 23, 2, {-12, -6, 0, 6, 12}},
      {0x1FB99, 11, 23, 2, {23, 17, 11, 5, -1}},
  };
  for (const Pin& pin : pins) {
    const Canvas canvas = drawnSprite(pin.codepoint, cellMetrics(pin.width, pin.height, pin.thickness));
    // Sideways travel of a line from top to bottom: a full width to the right for 0x1FB98, to the
    // left for 0x1FB99.
    const double w = pin.width, h = pin.height, run = pin.codepoint == 0x1FB98 ? w : -w;
    for (std::int64_t y = 0; y < std::int64_t(pin.height); ++y) {
      for (std::int64_t x = 0; x < std::int64_t(pin.width); ++x) {
        // Horizontal distance from the pixel centre to the nearest line.
        double nearest = 1e9;
        for (const double top : pin.tops) nearest = std::min(nearest, std::abs(x + 0.5 - (top + run * (y + 0.5) / h)));
        // A line is about t / sin wide across a row.
        const double half_width = pin.thickness / 2.0 * std::hypot(w, h) / h;
        // Pixels close to a line's middle must be at least half covered, and those more than a
        // pixel beyond its edge must be blank. Between the two, edge smoothing decides and nothing
        // is checked.
        if (nearest < 0.1) {
          EXPECT_GE(at(canvas, x, y), 128) << x << "," << y;
        }
        if (nearest > half_width + 1) {
          EXPECT_EQ(at(canvas, x, y), 0) << x << "," << y;
        }
      }
    }
  }
}

TEST(FillPatterns, HatchOnACellNarrowerThanTwoLinesIsEmpty) {
  // 3 / (2 * 2) is 0, so the routine returns success before it strokes a line.
  const Canvas canvas = drawnSprite(0x1FB98, cellMetrics(3, 9, 2));
  EXPECT_TRUE(std::all_of(canvas.surface.bytes().begin(), canvas.surface.bytes().end(),
                          [](std::uint8_t b) { return b == 0; }));
}

TEST(FillPatterns, ShadeTrianglesStayHalfCovered) {
  for (std::uint32_t codepoint = 0x1FB9C; codepoint <= 0x1FB9F; ++codepoint) {
    const Canvas canvas = drawnSprite(codepoint, cellMetrics(10, 20));
    const auto bytes = canvas.surface.bytes();
    // A maximum of exactly 128 shows both that the triangle was drawn and that no pixel got more
    // than its shade.
    EXPECT_EQ(*std::max_element(bytes.begin(), bytes.end()), 128) << std::hex << codepoint;
  }
  const Canvas upper_left = drawnSprite(0x1FB9C, cellMetrics(10, 20));
  // The slanted side runs from the bottom left to the top right corner. Pixel (1, 1) lies well
  // above it and (8, 18) well below, so neither depends on edge smoothing.
  EXPECT_EQ(at(upper_left, 1, 1), 128);
  EXPECT_EQ(at(upper_left, 8, 18), 0);
}

}  // namespace
}  // namespace nimbrel::font::sprite
