#pragma once

// A glyph of the font grid as the record the text shaders draw, and the
// sprites (decorations, cursors) the grid draws itself.

#include <array>
#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/SharedGrid.h"
#include "font/sprite/DrawFunction.h"
#include "renderer/CellText.h"

namespace nimbrel::renderer {

// `glyph` at cell (x, y) in `color` (r, g, b, a), from the grayscale atlas.
CellText glyphRecord(const font::Glyph& glyph, std::uint16_t x, std::uint16_t y, std::array<std::uint8_t, 4> color,
                     std::uint8_t bools = 0) noexcept;

// `sprite` drawn `cell_width` cells wide with the grid's metrics; the grid's
// errors.
[[nodiscard]] Result<font::CachedGlyph> renderSprite(font::SharedGrid& grid, Allocator& allocator,
                                                     font::sprite::Sprite sprite, std::uint8_t cell_width) noexcept;

}  // namespace nimbrel::renderer
