#pragma once

// The uniforms that follow the screen's size and padding: the projection
// whose pixel (0, 0) is the top-left corner of the cell grid, the screen
// size, and the padding, to which the room the cells leave over is added on
// the right and at the bottom.

#include <cstdint>

#include "renderer/Uniforms.h"

namespace nimbrel::renderer::generic {

struct ScreenSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t cell_width = 1;
  std::uint32_t cell_height = 1;
  std::uint32_t padding_top = 0;
  std::uint32_t padding_right = 0;
  std::uint32_t padding_bottom = 0;
  std::uint32_t padding_left = 0;

  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Sets projection_matrix, screen_size, cell_size and grid_padding for a grid
// of `columns` × `rows` cells.
void applyScreenSize(Uniforms& uniforms, const ScreenSize& size, std::uint16_t columns, std::uint16_t rows) noexcept;

}  // namespace nimbrel::renderer::generic
