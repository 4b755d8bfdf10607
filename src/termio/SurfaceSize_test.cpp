/*
 * Runs balancePadding over a table of screen, cell and padding sizes and compares the four
 * paddings it writes with the expected ones. The cases cover both balancing modes, rounding,
 * missing room, a cell size of 0 and the largest 32-bit values. Each case carries a sentence that
 * is printed when it fails.
 */
#include "termio/SurfaceSize.h"

#include <gtest/gtest.h>

namespace nimbrel::termio {
namespace {

using config::WindowPaddingBalance;

TEST(SurfaceSize, BalancePaddingSplitsTheLeftoverOfEachAxis) {
  struct Case {
    SurfaceSize size;  // screen and cell sizes; the paddings in it are replaced
    Padding explicit_padding;
    WindowPaddingBalance mode;
    Padding expected;  // top, bottom, right, left
    const char* reason;
  };
  // Two cases rest on the arithmetic type. A 5 px screen with a 10 px cell still counts one cell,
  // so the leftover is 5 - 10 = -5, which has to be signed to be clamped to 0. In the last case
  // the cap adds three values of 4294967295, which would wrap in 32 bits.
  const Case cases[] = {
      {{.screen_width = 805, .screen_height = 600, .cell_width = 10, .cell_height = 20},
       {},
       WindowPaddingBalance::equal,
       {0, 0, 2, 2},
       "805 px of 10 px cells: 80 cells, 5 px left over, 2 on each side"},
      {{.screen_width = 30, .screen_height = 40, .cell_width = 10, .cell_height = 10},
       {.top = 30, .bottom = 30, .right = 20, .left = 20},
       WindowPaddingBalance::equal,
       {15, 15, 10, 10},
       "paddings wider than the screen: no room, one cell, half of the rest on each side"},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 10, .cell_height = 30,
        .padding_top = 99, .padding_bottom = 99, .padding_right = 99, .padding_left = 99},
       {.top = 0, .bottom = 0, .right = 3, .left = 3},
       WindowPaddingBalance::equal,
       {5, 5, 5, 5},
       "the explicit padding decides the cells: 9 columns of 10, then 5 on each side; the old padding goes"},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 4, .cell_height = 30},
       {},
       WindowPaddingBalance::true_,
       {2, 8, 0, 0},
       "true: 10 px left over vertically, the top held to (0 + 0 + 4) / 2, the bottom takes the 3 more"},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 4, .cell_height = 30},
       {},
       WindowPaddingBalance::equal,
       {5, 5, 0, 0},
       "equal keeps top and bottom alike"},
      {{.screen_width = 100, .screen_height = 100, .cell_width = 4, .cell_height = 30},
       {.right = 4, .left = 3},
       WindowPaddingBalance::true_,
       {5, 5, 4, 4},
       "true within the cap (4 + 3 + 4) / 2 = 5: unchanged"},
      {{.screen_width = 50, .screen_height = 50, .cell_width = 0, .cell_height = 0},
       {},
       WindowPaddingBalance::equal,
       {25, 25, 25, 25},
       "no cell size yet: one cell of nothing, half the screen on each side"},
      {{.screen_width = 5, .screen_height = 5, .cell_width = 10, .cell_height = 10},
       {},
       WindowPaddingBalance::true_,
       {0, 0, 0, 0},
       "a screen smaller than one cell leaves no padding"},
      {{.screen_width = 4294967295u, .screen_height = 4294967295u, .cell_width = 4294967295u,
        .cell_height = 4294967295u},
       {.top = 4294967295u, .bottom = 4294967295u, .right = 4294967295u, .left = 4294967295u},
       WindowPaddingBalance::true_,
       {0, 0, 0, 0},
       "the largest values overflow nothing"},
  };
  for (const Case& c : cases) {
    // balancePadding writes in place, so it gets a copy and the case keeps the input for the
    // checks below.
    SurfaceSize size = c.size;
    balancePadding(size, c.explicit_padding, c.mode);
    // The parentheses around Padding keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Padding{size.padding_top, size.padding_bottom, size.padding_right, size.padding_left}),
              c.expected)
        << c.reason;
    // Only the paddings may change; one screen and one cell dimension are checked as samples.
    EXPECT_EQ(size.screen_width, c.size.screen_width);
    EXPECT_EQ(size.cell_height, c.size.cell_height);
  }
}

}  // namespace
}  // namespace nimbrel::termio
