#include "tui/MouseCells.h"

#include <gtest/gtest.h>

namespace nimbrel::tui {
namespace {

Mouse at(std::uint16_t col, std::uint16_t row, std::uint16_t xoffset = 0, std::uint16_t yoffset = 0) {
  return {col, row, xoffset, yoffset, 2, Mouse::ctrl, MouseType::drag};
}

TEST(MouseCells, PixelReportsBecomeCellsAndOffsets) {
  struct Case {
    Mouse reported;
    Winsize window;
    bool pixel_mouse;
    Mouse expected;
  };
  const Winsize window{.rows = 24, .cols = 80, .x_pixel = 800, .y_pixel = 480};  // cells of 10x20 pixels
  const Case cases[] = {
      {at(125, 47), window, true, at(12, 2, 5, 7)},
      {at(0, 0), window, true, at(0, 0, 0, 0)},
      {at(799, 479), window, true, at(79, 23, 9, 19)},
      // Cells of 10x20 pixels and a remainder that no cell gets.
      {at(809, 479), {24, 80, 809, 499}, true, at(80, 23, 9, 19)},
      // Fewer pixels than cells either way: the values stay, without offsets.
      {at(30, 40, 3, 4), {24, 80, 79, 480}, true, at(30, 40)},
      {at(30, 40, 3, 4), {24, 80, 800, 23}, true, at(30, 40)},
      // No size known, or a report in cells: unchanged.
      {at(30, 40, 3, 4), {0, 80, 800, 480}, true, at(30, 40, 3, 4)},
      {at(30, 40, 3, 4), {24, 0, 800, 480}, true, at(30, 40, 3, 4)},
      {at(30, 40, 3, 4), window, false, at(30, 40, 3, 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inCells(c.reported, c.window, c.pixel_mouse), c.expected)
        << c.reported.col << "," << c.reported.row << " in " << c.window.x_pixel << "x" << c.window.y_pixel;
  }
}

}  // namespace
}  // namespace nimbrel::tui
