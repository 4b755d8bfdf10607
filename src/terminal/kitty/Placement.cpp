#include "terminal/kitty/Placement.h"

#include <algorithm>
#include <cmath>

#include "terminal/PageListNode.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

// `length` × `ratio_num` ÷ `ratio_den` to the nearest integer, halves away from zero.
std::uint64_t scaled(std::uint64_t length, std::uint32_t ratio_num, std::uint32_t ratio_den) noexcept {
  if (ratio_den == 0) return 0;
  return std::uint64_t(std::llround(double(ratio_num) / double(ratio_den) * double(length)));
}

// Whole cells of `cell` pixels that `pixels` take; 0 for nothing or an unknown cell size.
std::uint64_t cellsFor(std::uint64_t pixels, std::uint32_t cell) noexcept {
  if (pixels == 0 || cell == 0) return 0;
  return (pixels + cell - 1) / cell;
}

// Whether `a` is `b` or comes before it in the page list.
bool atOrBefore(const Pin& a, const Pin& b) noexcept { return a.samePlace(b) || a.before(b); }

}  // namespace

bool PlacementRect::contains(const Pin& pin) const noexcept {
  return atOrBefore(top_left, pin) && atOrBefore(pin, bottom_right);
}

CellSize cellSize(const Image& image, std::uint32_t source_width, std::uint32_t source_height, std::uint32_t columns,
                  std::uint32_t rows, std::uint32_t x_offset, std::uint32_t y_offset,
                  const CellGeometry& geometry) noexcept {
  if (columns != 0 && rows != 0) return {columns, rows};
  const std::uint32_t width = source_width != 0 ? source_width : image.width;
  const std::uint32_t height = source_height != 0 ? source_height : image.height;
  std::uint64_t pixel_width = width;
  std::uint64_t pixel_height = height;
  if (columns != 0) {
    pixel_width = std::uint64_t(columns) * geometry.cellWidth();
    pixel_height = scaled(pixel_width, height, width);
  } else if (rows != 0) {
    pixel_height = std::uint64_t(rows) * geometry.cellHeight();
    pixel_width = scaled(pixel_height, width, height);
  }
  return {cellsFor(pixel_width + x_offset, geometry.cellWidth()),
          cellsFor(pixel_height + y_offset, geometry.cellHeight())};
}

std::optional<PlacementRect> Placement::rect(const Image& image, const CellGeometry& geometry) const noexcept {
  if (isVirtual() || pin->garbage || geometry.cols == 0) return std::nullopt;
  const CellSize size = cellSize(image, source_width, source_height, columns, rows, x_offset, y_offset, geometry);
  // An empty size still covers the anchor's cell.
  Pin bottom_right = pin->down(std::max<std::uint64_t>(size.rows, 1) - 1).pin;
  const std::uint64_t last_column = std::uint64_t(pin->x) + std::max<std::uint64_t>(size.columns, 1) - 1;
  bottom_right.x = std::uint16_t(std::min<std::uint64_t>(last_column, geometry.cols - 1u));
  return PlacementRect{*pin, bottom_right};
}

}  // namespace nimbrel::terminal::kitty::graphics
