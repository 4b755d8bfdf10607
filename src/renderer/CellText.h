#pragma once

// One drawn glyph as the cell-text shaders read it: a per-instance vertex
// record of 32 bytes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel::renderer {

struct CellText {
  // Bits of `bools`.
  static constexpr std::uint8_t no_min_contrast = 1U << 0;
  static constexpr std::uint8_t is_cursor_glyph = 1U << 1;

  // Left and top of the glyph in its atlas, in pixels.
  std::array<std::uint32_t, 2> glyph_pos{};
  std::array<std::uint32_t, 2> glyph_size{};
  // From the cell's left edge to the glyph's, and from the cell's bottom edge
  // up to the glyph's top, in pixels.
  std::array<std::int16_t, 2> bearings{};
  // Column and row.
  std::array<std::uint16_t, 2> grid_pos{};
  // r, g, b, a.
  std::array<std::uint8_t, 4> color{};
  // 0: the grayscale atlas, 1: the colour atlas.
  std::uint8_t atlas = 0;
  std::uint8_t bools = 0;
  std::array<std::uint8_t, 2> padding{};
};

static_assert(sizeof(CellText) == 32);
static_assert(offsetof(CellText, glyph_pos) == 0);
static_assert(offsetof(CellText, glyph_size) == 8);
static_assert(offsetof(CellText, bearings) == 16);
static_assert(offsetof(CellText, grid_pos) == 20);
static_assert(offsetof(CellText, color) == 24);
static_assert(offsetof(CellText, atlas) == 28);
static_assert(offsetof(CellText, bools) == 29);

}  // namespace nimbrel::renderer
