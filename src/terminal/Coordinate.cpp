#include "terminal/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbrel::terminal {

namespace {

Coordinate::Surface toSurface(const Coordinate& point, const Coordinate::Size& size) {
  const double left = size.padding_left;
  const double top = size.padding_top;
  struct Visit {
    double left, top, cell_width, cell_height;
    Coordinate::Surface operator()(const Coordinate::Surface& pixels) const { return pixels; }
    Coordinate::Surface operator()(const Coordinate::Terminal& pixels) const {
      return {pixels.x + left, pixels.y + top};
    }
    Coordinate::Surface operator()(const Coordinate::Grid& cell) const {
      return {cell.x * cell_width + left, cell.y * cell_height + top};
    }
  };
  return std::visit(Visit{left, top, double(size.cell_width), double(size.cell_height)}, point.value);
}

// Whole cells of `cell` pixels in a length less its paddings, counted as the
// grid is laid out: in single precision.
float cellsIn(std::uint32_t length, std::uint32_t before, std::uint32_t after, std::uint32_t cell) {
  const std::int64_t inner = std::max<std::int64_t>(0, std::int64_t{length} - before - after);
  return std::floor(float(inner) / float(cell));
}

// The cell at `offset` pixels past the grid's edge, of `cells`. Clamped
// while still a float, a NaN counting as 0: converting a NaN, an infinity
// or a value out of range to an integer is undefined.
std::uint16_t cellAt(double offset, std::uint32_t cell, float cells) {
  const double index = std::floor((offset > 0 ? offset : 0.0) / cell);
  const double last = std::min<double>(std::max(0.0f, cells - 1), std::numeric_limits<std::uint16_t>::max());
  return std::uint16_t(std::min(index, last));
}

Coordinate::Grid toGrid(const Coordinate::Surface& pixels, const Coordinate::Size& size) {
  if (size.cell_width == 0 || size.cell_height == 0) return {};
  const float columns = cellsIn(size.screen_width, size.padding_left, size.padding_right, size.cell_width);
  const float rows = cellsIn(size.screen_height, size.padding_top, size.padding_bottom, size.cell_height);
  return {cellAt(pixels.x - size.padding_left, size.cell_width, columns),
          cellAt(pixels.y - size.padding_top, size.cell_height, rows)};
}

}  // namespace

Coordinate Coordinate::convert(Tag target, const Size& size) const noexcept {
  if (tag() == target) return *this;
  const Surface pixels = toSurface(*this, size);
  switch (target) {
    case Tag::surface:
      return {pixels};
    case Tag::terminal:
      return {Terminal{pixels.x - size.padding_left, pixels.y - size.padding_top}};
    case Tag::grid:
      return {toGrid(pixels, size)};
  }
  return *this;
}

}  // namespace nimbrel::terminal
