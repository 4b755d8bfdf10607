#pragma once

// One shaped glyph of a row turned into the record the text shaders draw:
// the glyph is fitted to its cell (an icon may take the empty cell after
// it), drawn through the shared grid, and appended to the row's list.

#include <array>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Constraint.h"
#include "font/SharedGrid.h"
#include "font/shape/Cell.h"
#include "renderer/CellContents.h"

namespace nimbrel::renderer {

// A cell of the row as fitting needs it: the code point 0 for an empty or
// a background-colour cell.
struct GlyphCell {
  char32_t codepoint = 0;
  bool wide = false;
};

struct GlyphSettings {
  font::Metrics metrics;
  bool thicken = false;
  std::uint8_t thicken_strength = 255;
};

// How the glyph of the cell at `column` is fitted: its constraint and the
// cells the constraint may take.
struct Fit {
  font::Constraint constraint;
  std::uint8_t constraint_width = 1;
};
Fit fitFor(std::span<const GlyphCell> cells, std::uint16_t column) noexcept;

// Whether the code point keeps its exact colour when the shader raises
// contrast: the glyphs that join their neighbours.
bool keepsExactColor(char32_t codepoint) noexcept;

// Adds the glyph of `shaped` in the face `index` for the cell at (column,
// row) of `cells` to the row's list in `contents`, unless it has nothing to
// draw. The grid's errors; OutOfMemory when the list cannot grow.
[[nodiscard]] Result<void> addGlyph(font::SharedGrid& grid, Allocator& allocator, const GlyphSettings& settings,
                                    CellContents& contents, std::uint16_t column, std::uint16_t row,
                                    std::span<const GlyphCell> cells, const font::shape::Cell& shaped,
                                    font::CollectionIndex index, std::array<std::uint8_t, 3> color,
                                    std::uint8_t alpha) noexcept;

}  // namespace nimbrel::renderer
