/*
 * Checks Coordinate::convert between surface pixels, terminal pixels and grid cells. One test
 * walks a table of padding, clamping, degenerate sizes and non-finite input; the other takes the
 * cells of a 100 by 40 grid to surface pixels and back. Both share one constant size and compare
 * whole Coordinates, so the right numbers in the wrong space fail too.
 */
#include "terminal/Coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace nimbrel::terminal {

// Found by the test framework beside Coordinate.
void PrintTo(const Coordinate& point, std::ostream* out) {
  *out << "tag " << int(point.tag());
  std::visit([&](const auto& value) { *out << " (" << value.x << ", " << value.y << ")"; }, point.value);
}

namespace {

using Tag = Coordinate::Tag;
using Surface = Coordinate::Surface;
using Terminal = Coordinate::Terminal;
using Grid = Coordinate::Grid;

// 100 columns of 10 pixels and 40 rows of 20 inside paddings of 10 left,
// 5 right, 10 top and 7 bottom.
constexpr Coordinate::Size size{.screen_width = 1015,
                                .screen_height = 817,
                                .cell_width = 10,
                                .cell_height = 20,
                                .padding_top = 10,
                                .padding_bottom = 7,
                                .padding_right = 5,
                                .padding_left = 10};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct Case {
  const char* reason;
  Coordinate from;
  Tag to;
  Coordinate::Size size;
  Coordinate expected;
};

TEST(Coordinate, Converts) {
  // A 0 in either dimension makes the conversion return (0, 0) before it divides, so each gets its
  // own size with the other dimension left valid.
  Coordinate::Size no_cell_width = size;
  no_cell_width.cell_width = 0;
  Coordinate::Size no_cell_height = size;
  no_cell_height.cell_height = 0;
  // Paddings of 15 and 17 pixels exceed this 12 by 3 surface, so the inner lengths clamp to 0 and
  // the last index is held at 0 instead of -1.
  Coordinate::Size padding_only = size;
  padding_only.screen_width = 12;
  padding_only.screen_height = 3;
  // 2^32 - 1 pixels: far more columns than a grid has.
  Coordinate::Size huge = size;
  // The clamp has to stop at the largest uint16_t here: y = 70000 less the padding of 10 is 69990,
  // which plain narrowing would wrap to 4454.
  huge.screen_width = huge.screen_height = 0xFFFFFFFF;
  huge.cell_width = huge.cell_height = 1;

  // (30, 50) less the paddings of 10 is (20, 40), which over cells of 10 by 20 gives (2, 2); 29.99
  // and 49.99 fall just short and give (1, 1).
  const Case cases[] = {
      {"inside the top-left padding", {Surface{5, 5}}, Tag::grid, size, {Grid{0, 0}}},
      {"the first pixel of a cell", {Surface{30, 50}}, Tag::grid, size, {Grid{2, 2}}},
      {"the last pixel of a cell", {Surface{29.99, 49.99}}, Tag::grid, size, {Grid{1, 1}}},
      {"right of the last column", {Surface{5000, 50}}, Tag::grid, size, {Grid{99, 2}}},
      {"below the last row", {Surface{30, 5000}}, Tag::grid, size, {Grid{2, 39}}},
      {"left of and above the surface", {Surface{-40, -1e300}}, Tag::grid, size, {Grid{0, 0}}},
      {"terminal pixels count from the grid", {Terminal{20, 40}}, Tag::grid, size, {Grid{2, 2}}},
      {"negative terminal pixels are the first cell", {Terminal{-3, -3}}, Tag::grid, size, {Grid{0, 0}}},
      {"surface to terminal pixels", {Surface{5, 45}}, Tag::terminal, size, {Terminal{-5, 35}}},
      {"terminal to surface pixels", {Terminal{-5, 35}}, Tag::surface, size, {Surface{5, 45}}},
      {"a cell to surface pixels: its top-left", {Grid{3, 2}}, Tag::surface, size, {Surface{40, 50}}},
      {"a cell to terminal pixels", {Grid{3, 2}}, Tag::terminal, size, {Terminal{30, 40}}},
      {"the same space is left alone", {Grid{500, 500}}, Tag::grid, size, {Grid{500, 500}}},
      {"cells 0 pixels wide", {Surface{500, 500}}, Tag::grid, no_cell_width, {Grid{0, 0}}},
      {"cells 0 pixels high", {Surface{500, 500}}, Tag::grid, no_cell_height, {Grid{0, 0}}},
      {"paddings wider than the surface", {Surface{500, 500}}, Tag::grid, padding_only, {Grid{0, 0}}},
      {"not a number", {Surface{nan, nan}}, Tag::grid, size, {Grid{0, 0}}},
      {"infinitely far right", {Surface{infinity, -infinity}}, Tag::grid, size, {Grid{99, 0}}},
      {"a grid wider than a column index holds", {Surface{1e12, 70000}}, Tag::grid, huge, {Grid{65535, 65535}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(c.from.convert(c.to, c.size), c.expected);
  }
}

// Every cell's top-left pixel, and the pixel before the next cell, convert
// back to that cell.
TEST(Coordinate, CellsRoundTrip) {
  for (std::uint16_t x = 0; x < 100; ++x) {
    for (std::uint16_t y = 0; y < 40; ++y) {
      const Coordinate cell{Grid{x, y}};
      const Coordinate corner = cell.convert(Tag::surface, size);
      ASSERT_EQ(corner.convert(Tag::grid, size), cell);
      const auto& [px, py] = std::get<Surface>(corner.value);
      // Cell (3, 2) has its corner at (40, 50), so this point is (49.5, 69.5), and its offsets
      // 39.5 and 59.5 still floor to 3 and 2. The extra parentheses keep the macro from splitting
      // its argument at the comma inside the braces.
      ASSERT_EQ((Coordinate{Surface{px + 9.5, py + 19.5}}.convert(Tag::grid, size)), cell);
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
