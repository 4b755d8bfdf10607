#pragma once

// The uniforms that follow the screen's size and padding: the projection
// whose pixel (0, 0) is the top-left corner of the cell grid, the screen
// size, and the padding, to which the room the cells leave over is added on
// the right and at the bottom.

#include <cstdint>

#include "base/GridSize.h"
#include "renderer/Uniforms.h"

namespace nimbrel::renderer::generic {

// The screen and cell size and the four paddings, in pixels.
using ScreenSize = RendererSize;

// Sets projection_matrix, screen_size, cell_size and grid_padding for a grid
// of `columns` × `rows` cells.
void applyScreenSize(Uniforms& uniforms, const ScreenSize& size, std::uint16_t columns, std::uint16_t rows) noexcept;

}  // namespace nimbrel::renderer::generic
