#include "font/sprite/Branch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "font/sprite/Box.h"
#include "font/sprite/Routines.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::at;
using spritetest::cellMetrics;
using spritetest::columnRuns;
using spritetest::drawn;
using spritetest::rowRuns;
using spritetest::Runs;

TEST(Branch, FadesRoundEachStepOfTheRamp) {
  const Metrics m = cellMetrics(4, 8, 2);  // light rows [3, 5), light columns [1, 3)
  const Canvas out = drawn(drawBranch, 0xF5D2, m);
  const Canvas in = drawn(drawBranch, 0xF5D3, m);
  const int fade_out[] = {255, 191, 128, 64};
  const int fade_in[] = {0, 64, 128, 191};
  for (int x = 0; x < 4; ++x) {
    for (int y = -2; y < 10; ++y) {
      const bool band = y == 3 || y == 4;
      EXPECT_EQ(at(out, x, y), band ? fade_out[x] : 0) << x << "," << y;
      EXPECT_EQ(at(in, x, y), band ? fade_in[x] : 0) << x << "," << y;
    }
  }
  // Down a column: 255 − 255·k/8 and 255·k/8, rounded.
  const Canvas down = drawn(drawBranch, 0xF5D4, m);
  const Canvas up = drawn(drawBranch, 0xF5D5, m);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(at(down, 1, y), int(std::lround(255 - 255.0 * y / 8))) << y;
    EXPECT_EQ(at(up, 2, y), int(std::lround(255.0 * y / 8))) << y;
    EXPECT_EQ(at(down, 0, y), 0);
    EXPECT_EQ(at(down, 3, y), 0);
  }
  EXPECT_EQ(at(drawn(drawBranch, 0xF5D2, cellMetrics(4, 8, 0)), 0, 4), 0);
}

TEST(Branch, LinesAreTheLightBands) {
  const Metrics m = cellMetrics(10, 20, 2);
  spritetest::expectInk(drawn(drawBranch, 0xF5D0, m),
                        [](auto x, auto y) { return x >= 0 && x < 10 && y >= 9 && y < 11; });
  spritetest::expectInk(drawn(drawBranch, 0xF5D1, m),
                        [](auto x, auto y) { return y >= 0 && y < 20 && x >= 4 && x < 6; });
}

TEST(Branch, RingNodeTouchesTheNearestEdgesAndArmsReachItsMiddle) {
  const Metrics m = cellMetrics(10, 20, 1);  // centre (4.5, 9.5), radius 4.5
  const Canvas ring = drawn(drawBranch, 0xF5EF, m);
  // The ring's outer edge touches x = 0 and x = 9 on its middle row, and
  // its inside is empty.
  EXPECT_GT(at(ring, 0, 9), 0);
  EXPECT_GT(at(ring, 8, 9), 0);
  EXPECT_EQ(at(ring, -1, 9), 0);
  EXPECT_EQ(at(ring, 9, 9), 0);
  EXPECT_EQ(at(ring, 4, 9), 0);
  EXPECT_EQ(rowRuns(ring, 2), Runs{});
  EXPECT_EQ(rowRuns(ring, 17), Runs{});

  // Up arm 0x01 | ring: U+F5F9. Its column is [4, 5) over rows [0, 6).
  const Canvas up = drawn(drawBranch, 0xF5F9, m);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(at(up, 4, y), 255) << y;
  EXPECT_EQ(at(up, 3, 2), 0);
  EXPECT_EQ(at(up, 5, 2), 0);
  EXPECT_EQ(at(up, 4, -1), 0);
  EXPECT_LT(at(up, 4, 6), 255);  // only the ring's anti-aliased edge below

  // All four arms and a ring (U+F60D): each arm meets the ring from its edge.
  const Canvas all = drawn(drawBranch, 0xF60D, m);
  EXPECT_EQ(columnRuns(all, 4).front(), std::make_pair(std::int64_t(0), std::int64_t(6)));
  EXPECT_EQ(rowRuns(all, 9).front().first, 0);
  EXPECT_EQ(rowRuns(all, 9).back().second, 10);
  EXPECT_EQ(at(all, 4, 19), 255);
  EXPECT_EQ(at(all, 4, 13), 255);
}

TEST(Branch, DiscAndRingDifferOnlyInsideTheRing) {
  for (const Metrics& m : {cellMetrics(10, 20, 1), cellMetrics(9, 19, 2), cellMetrics(20, 40, 3)}) {
    const Canvas disc = drawn(drawBranch, 0xF5EE, m);
    const Canvas ring = drawn(drawBranch, 0xF5EF, m);
    const double t = m.box_thickness, half = t / 2;
    const double cx = half + (m.cell_width - m.box_thickness) / 2, cy = half + (m.cell_height - m.box_thickness) / 2;
    const double inner = std::min({cx, cy, m.cell_width - cx, m.cell_height - cy}) - t;
    int filled_inside = 0;
    for (std::int64_t y = -10; y < m.cell_height + 10; ++y) {
      for (std::int64_t x = -10; x < m.cell_width + 10; ++x) {
        const int d = at(disc, x, y), r = at(ring, x, y);
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < inner - 0.75) {
          filled_inside += d == 255 && r == 0;
          continue;
        }
        // Outside the ring's hole the two share their outer edge; the pen's
        // outline and the disc's differ by at most one sample of sixteen.
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > inner + 0.75) {
          EXPECT_LE(std::abs(d - r), 16) << m.cell_width << ": " << x << "," << y;
        }
        EXPECT_GE(d + 16, r) << m.cell_width << ": " << x << "," << y;
      }
    }
    EXPECT_GT(filled_inside, 0);
  }
}

TEST(Branch, ForksDrawTheLineAndBothArcs) {
  const Metrics m = cellMetrics(10, 20, 1);
  struct Case {
    std::uint32_t fork;
    std::vector<std::uint32_t> parts;  // box-drawing code points
  };
  // ╯ U+256F up-left, ╰ U+2570 up-right, ╮ U+256E down-left, ╭ U+256D down-right.
  const Case cases[] = {{0xF5D6, {0x256D}}, {0xF5D9, {0x256F}}, {0xF5DC, {0x2570, 0x256D}},
                        {0xF5E6, {0x2502, 0x256F, 0x2570}}, {0xF5ED, {0x2500, 0x2570, 0x256E}}};
  for (const Case& c : cases) {
    const Canvas fork = drawn(drawBranch, c.fork, m);
    Canvas parts = Canvas::init(heapAllocator(), 10, 20).value();
    for (const std::uint32_t part : c.parts) ASSERT_TRUE(Box::draw(part, parts, 10, 20, m));
    // The pieces overlap with src_over in both, so compare the union.
    for (std::int64_t y = 0; y < 20; ++y) {
      for (std::int64_t x = 0; x < 10; ++x) {
        EXPECT_EQ(at(fork, x, y) != 0, at(parts, x, y) != 0) << std::hex << c.fork << " " << std::dec << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
