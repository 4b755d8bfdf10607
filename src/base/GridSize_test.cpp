/*
 * Runs gridSize() over a table of surfaces and compares columns and rows separately, printing the
 * reason of a case that fails. The cases cover plain division, paddings, and both ends of the
 * allowed range.
 */
#include "base/GridSize.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Fields left out of an initializer are 0, so most cases have no padding. With paddings 15 and 5
// the width 800 leaves 780, or 78 columns; 10 and 10 off 600 leave 580, or 29 rows. Paddings of 80
// and 80 exceed a width of 100 and leave nothing, yet the count is still one column, and the rows
// are not affected.
TEST(GridSize, CountsWholeCellsBetweenThePaddings) {
  const struct {
    RendererSize size;
    GridSize expected;
    const char* reason;
  } cases[] = {
      {{.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20}, {80, 30}, "exact fit"},
      {{.screen_width = 805, .screen_height = 619, .cell_width = 10, .cell_height = 20}, {80, 30}, "truncated"},
      {{.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20, .padding_top = 10,
        .padding_bottom = 10, .padding_right = 5, .padding_left = 15},
       {78, 29}, "paddings come off first"},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 10, .cell_height = 10, .padding_right = 80,
        .padding_left = 80},
       {1, 10}, "padding wider than the screen leaves one column"},
      {{.screen_width = 0, .screen_height = 0, .cell_width = 10, .cell_height = 20}, {1, 1}, "empty screen"},
      {{.screen_width = 5, .screen_height = 5, .cell_width = 10, .cell_height = 20}, {1, 1}, "less than a cell"},
      {{.screen_width = 800, .screen_height = 600}, {1, 1}, "no font yet: cells of size 0"},
      {{.screen_width = 4000000000u, .screen_height = 600, .cell_width = 1, .cell_height = 20}, {65535, 30},
       "too many columns saturate"},
      {{.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20,
        .padding_top = 0xFFFFFFFFu, .padding_bottom = 0xFFFFFFFFu},
       {80, 1}, "paddings whose sum overflows 32 bits"},
  };
  for (const auto& c : cases) {
    const GridSize grid = gridSize(c.size);
    EXPECT_EQ(grid.columns, c.expected.columns) << c.reason;
    EXPECT_EQ(grid.rows, c.expected.rows) << c.reason;
  }
}

}  // namespace
}  // namespace nimbrel
