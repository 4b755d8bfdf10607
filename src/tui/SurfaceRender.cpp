#include <algorithm>
#include <cstddef>
#include <utility>

#include "tui/Surface.h"

namespace nimbrel::tui {
namespace {

// An insertion sort: stable, and it allocates nothing, so rendering cannot
// fail. Children lists are short.
void sortByZIndex(std::span<SubSurface> children) noexcept {
  for (std::size_t i = 1; i < children.size(); ++i) {
    for (std::size_t j = i; j > 0 && children[j - 1].z_index > children[j].z_index; --j) {
      std::swap(children[j - 1], children[j]);
    }
  }
}

void showCursor(const Surface::Cursor& cursor, const Window& window) noexcept {
  Screen& screen = *window.screen;
  screen.cursor_shape = cursor.shape;
  const std::int64_t col = std::int64_t(window.x_off) + cursor.col;
  const std::int64_t row = std::int64_t(window.y_off) + cursor.row;
  if (col < 0 || row < 0 || cursor.col >= window.width || cursor.row >= window.height) return;
  if (col >= screen.width || row >= screen.height) return;
  screen.cursor_vis = true;
  screen.cursor_col = std::uint16_t(col);
  screen.cursor_row = std::uint16_t(row);
}

}  // namespace

void Surface::render(const Window& window, const Widget& focused) noexcept {
  // Cells past width x height belong to no position.
  const std::size_t count = std::min(cells.size(), std::size_t(size.width) * size.height);
  for (std::size_t index = 0; index < count; ++index) {
    window.writeCell(std::uint16_t(index % size.width), std::uint16_t(index / size.width), cells[index]);
  }
  if (cursor && widget == focused) showCursor(*cursor, window);

  sortByZIndex(children);
  for (SubSurface& child : children) {
    const Window child_window = window.child({
        .x_off = child.origin.col,
        .y_off = child.origin.row,
        .width = child.surface.size.width,
        .height = child.surface.size.height,
    });
    child.surface.render(child_window, focused);
  }
}

}  // namespace nimbrel::tui
