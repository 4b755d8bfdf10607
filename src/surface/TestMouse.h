#pragma once

// For tests of the pointer: a surface size with the same padding on every
// side, and the middle of a cell in it.

#include <cstdint>

#include "terminal/Coordinate.h"
#include "termio/SurfaceSize.h"

namespace nimbrel::surface::testing {

struct CellGrid {
  std::uint16_t cols;
  std::uint16_t rows;
  std::uint32_t cell_width;
  std::uint32_t cell_height;
  std::uint32_t padding;

  constexpr termio::SurfaceSize size() const {
    return {.screen_width = 2 * padding + cols * cell_width,
            .screen_height = 2 * padding + rows * cell_height,
            .cell_width = cell_width,
            .cell_height = cell_height,
            .padding_top = padding,
            .padding_bottom = padding,
            .padding_right = padding,
            .padding_left = padding};
  }

  // In surface pixels.
  constexpr terminal::Coordinate::Surface middleOf(std::uint16_t column, std::uint32_t row) const {
    return {padding + (column + 0.5) * cell_width, padding + (row + 0.5) * cell_height};
  }
};

}  // namespace nimbrel::surface::testing
