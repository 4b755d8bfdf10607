/*
 * Packs a rendered glyph and its cell into the record the text shaders read, and gets sprites from
 * the shared grid by using their number as the glyph index under the sprite collection.
 */
#include "renderer/GlyphRecord.h"

namespace nimbrel::renderer {

// The bearings are narrowed to 16 bits, so the glyph's offsets have to lie within -32768 to 32767.
CellText glyphRecord(const font::Glyph& glyph, std::uint16_t x, std::uint16_t y, std::array<std::uint8_t, 4> color,
                     std::uint8_t bools) noexcept {
  return CellText{
      .glyph_pos = {glyph.atlas_x, glyph.atlas_y},
      .glyph_size = {glyph.width, glyph.height},
      .bearings = {std::int16_t(glyph.offset_x), std::int16_t(glyph.offset_y)},
      .grid_pos = {x, y},
      .color = color,
      .atlas = 0,
      .bools = bools,
      .padding = {},
  };
}

Result<font::CachedGlyph> renderSprite(font::SharedGrid& grid, Allocator& allocator, font::sprite::Sprite sprite,
                                       std::uint8_t cell_width) noexcept {
  font::RenderOptions options;
  options.metrics = grid.metrics();
  options.cell_width = cell_width;
  return grid.renderGlyph(allocator, font::CollectionIndex::sprite(), std::uint32_t(sprite), options);
}

}  // namespace nimbrel::renderer
