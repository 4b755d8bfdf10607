/*
 * Cuts windows out of a screen and writes cells through them. A Window is a small value with a
 * screen pointer, and child() derives each new one from its parent's origin, size and clip
 * offsets. Single cells, borders included, go through writeCell(), which does the clipping; fill()
 * works out the visible rectangle first and writes the screen's row-major cells directly.
 */
#include "tui/Window.h"

#include <algorithm>
#include <limits>

namespace nimbrel::tui {

namespace {

// What lies right of or below the offset, in 64 bits so that no 32-bit offset overflows, then held
// to 0 to 65535. Size 4 at offset 5 leaves 0; size 10 at offset -2 leaves 12.
std::uint16_t remaining(std::uint16_t size, std::int32_t offset) noexcept {
  const std::int64_t left = std::int64_t(size) - offset;
  return std::uint16_t(std::clamp<std::int64_t>(left, 0, std::numeric_limits<std::uint16_t>::max()));
}

std::uint16_t shrunk(std::uint16_t size, unsigned by) noexcept { return size > by ? std::uint16_t(size - by) : 0; }

}  // namespace

Window Window::of(Screen& screen) noexcept {
  return {.screen = &screen, .width = screen.width, .height = screen.height};
}

void Window::writeCell(std::uint16_t col, std::uint16_t row, const Cell& cell) const noexcept {
  if (col >= width || row >= height) return;
  // Hides what an ancestor cuts off: with parent_x_off -3, columns 0 to 2 are dropped even where
  // they would land on the screen.
  if (col + parent_x_off < 0 || row + parent_y_off < 0) return;
  const std::int32_t x = col + x_off;
  const std::int32_t y = row + y_off;
  if (x < 0 || y < 0 || x >= screen->width || y >= screen->height) return;
  screen->at(std::uint16_t(x), std::uint16_t(y)) = cell;
}

Window Window::child(const ChildOptions& options) const noexcept {
  const std::uint16_t width_left = remaining(width, options.x_off);
  const std::uint16_t height_left = remaining(height, options.y_off);
  // The clip offset moves with the child but never rises above 0: a parent at -3 and an offset of
  // 1 give -2, an offset of 5 gives 0.
  const Window outer{
      .screen = screen,
      .x_off = x_off + options.x_off,
      .y_off = y_off + options.y_off,
      .parent_x_off = std::min(parent_x_off + options.x_off, 0),
      .parent_y_off = std::min(parent_y_off + options.y_off, 0),
      .width = std::min(options.width.value_or(width_left), width_left),
      .height = std::min(options.height.value_or(height_left), height_left),
  };
  const BorderOptions& border = options.border;
  if (border.where == BorderOptions::none) return outer;

  const auto [top_left, horizontal, top_right, vertical, bottom_right, bottom_left] = border.glyphs;
  const auto glyph = [&](std::string_view text) { return Cell{.char_ = {text, 1}, .style = border.style}; };
  const bool top = (border.where & BorderOptions::top) != 0;
  const bool right = (border.where & BorderOptions::right) != 0;
  const bool bottom = (border.where & BorderOptions::bottom) != 0;
  const bool left = (border.where & BorderOptions::left) != 0;
  const std::uint16_t last_col = shrunk(outer.width, 1);
  const std::uint16_t last_row = shrunk(outer.height, 1);
  if (outer.width != 0 && outer.height != 0) {
    for (std::uint16_t col = 0; col < outer.width; ++col) {
      if (top) outer.writeCell(col, 0, glyph(horizontal));
      if (bottom) outer.writeCell(col, last_row, glyph(horizontal));
    }
    for (std::uint16_t row = 0; row < outer.height; ++row) {
      if (left) outer.writeCell(0, row, glyph(vertical));
      if (right) outer.writeCell(last_col, row, glyph(vertical));
    }
    // Corners come last and replace the ends of the sides. A corner needs both its sides, so a
    // lone side runs its full length.
    if (top && left) outer.writeCell(0, 0, glyph(top_left));
    if (top && right) outer.writeCell(last_col, 0, glyph(top_right));
    if (bottom && left) outer.writeCell(0, last_row, glyph(bottom_left));
    if (bottom && right) outer.writeCell(last_col, last_row, glyph(bottom_right));
  }

  // The inside is a child of the bordered window, so that it clips alike.
  const Window inner = outer.child({.x_off = left ? 1 : 0, .y_off = top ? 1 : 0});
  // child() has taken off only the left and top, so the size is worked out again from the outer
  // window: width 10 with both sides gives 8, width 1 gives 0.
  return {
      .screen = inner.screen,
      .x_off = inner.x_off,
      .y_off = inner.y_off,
      .parent_x_off = inner.parent_x_off,
      .parent_y_off = inner.parent_y_off,
      .width = shrunk(outer.width, unsigned(left) + unsigned(right)),
      .height = shrunk(outer.height, unsigned(top) + unsigned(bottom)),
  };
}

void Window::fill(const Cell& cell) const noexcept {
  // The columns and rows of the rectangle that are on the screen; a window
  // reaching left of the screen covers only what remains of its width.
  const std::int64_t first_col = std::max(x_off, 0);
  // With x_off -3 and width 5 this is 2, so columns 0 and 1 are filled.
  const std::int64_t end_col = std::min<std::int64_t>(std::int64_t(x_off) + width, screen->width);
  const std::int64_t first_row = std::max(y_off, 0);
  const std::int64_t end_row = std::min<std::int64_t>(std::int64_t(y_off) + height, screen->height);
  if (first_col >= end_col || first_row >= end_row) return;
  // Rows of full width follow one another in memory, so a single fill covers them all.
  if (first_col == 0 && end_col == screen->width) {
    const auto start = screen->cells.begin() + first_row * screen->width;
    std::fill(start, start + (end_row - first_row) * screen->width, cell);
    return;
  }
  for (std::int64_t row = first_row; row < end_row; ++row) {
    const auto start = screen->cells.begin() + row * screen->width + first_col;
    std::fill(start, start + (end_col - first_col), cell);
  }
}

}  // namespace nimbrel::tui
