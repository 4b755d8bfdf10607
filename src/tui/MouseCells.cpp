/*
 * Splits a pixel position into a cell and the offset within it.
 */
#include "tui/MouseCells.h"

namespace nimbrel::tui {

Mouse inCells(Mouse mouse, Winsize window, bool pixel_mouse) noexcept {
  if (!pixel_mouse || window.cols == 0 || window.rows == 0) return mouse;
  mouse.xoffset = 0;
  mouse.yoffset = 0;
  // Past this check a cell is at least one pixel each way, so the divisions below never divide by
  // zero.
  if (window.x_pixel < window.cols || window.y_pixel < window.rows) return mouse;
  const unsigned cell_width = window.x_pixel / window.cols;
  const unsigned cell_height = window.y_pixel / window.rows;
  mouse.xoffset = std::uint16_t(mouse.col % cell_width);
  mouse.yoffset = std::uint16_t(mouse.row % cell_height);
  mouse.col = std::uint16_t(mouse.col / cell_width);
  mouse.row = std::uint16_t(mouse.row / cell_height);
  return mouse;
}

}  // namespace nimbrel::tui
