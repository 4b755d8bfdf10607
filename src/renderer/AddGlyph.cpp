/*
 * Turns one shaped glyph into a text record for its cell. The code point decides how the glyph is
 * fitted and whether it is exempt from minimum contrast; the shared grid renders it with those
 * options, and the result is placed with the shaper's offsets added. Two range tables drive the
 * decisions, one for glyphs that join their neighbours and one for symbols in general.
 */
#include "renderer/AddGlyph.h"

#include <algorithm>

#include "font/NerdFonts.h"
#include "renderer/GlyphRecord.h"

namespace nimbrel::renderer {

namespace {

// Both ends belong to the range.
struct Range {
  char32_t first, last;
  bool contains(char32_t codepoint) const { return codepoint >= first && codepoint <= last; }
};

// Box drawing, block elements, the powerline separators and the legacy
// computing symbols: drawn to join their neighbours.
constexpr std::array<Range, 5> joining = {{
    {0x2500, 0x257F},
    {0x2580, 0x259F},
    {0xE0B0, 0xE0D7},
    {0x1FB00, 0x1FBFF},
    {0x1CC00, 0x1CEBF},
}};

// Symbols, whose glyphs are fitted into their cells rather than drawn as
// the font sets them: the private use areas (where icon fonts live), the
// joining glyphs, and the blocks of technical and pictorial symbols.
constexpr std::array<Range, 10> symbols = {{
    {0x2190, 0x21FF},
    {0x2300, 0x23FF},
    {0x2500, 0x25FF},
    {0x2600, 0x27BF},
    {0x2B00, 0x2BFF},
    {0xE000, 0xF8FF},
    {0x1CC00, 0x1CEBF},
    {0x1FB00, 0x1FBFF},
    {0xF0000, 0xFFFFD},
    {0x100000, 0x10FFFD},
}};

bool inAny(std::span<const Range> ranges, char32_t codepoint) {
  return std::ranges::any_of(ranges, [&](const Range& range) { return range.contains(codepoint); });
}

bool isSymbol(char32_t codepoint) { return inAny(symbols, codepoint); }

// A symbol beside which another symbol stays in its own cell.
bool isSymbolNeighbour(char32_t codepoint) { return isSymbol(codepoint) && !inAny(joining, codepoint); }

// A zero code point counts as blank, as do the space and the en space (0x2002).
bool isBlank(char32_t codepoint) { return codepoint == 0 || codepoint == U' ' || codepoint == 0x2002; }

}  // namespace

bool keepsExactColor(char32_t codepoint) noexcept { return inAny(joining, codepoint); }

// The column must lie within the cells, as it is used as an index unchecked. The neighbours on
// both sides are consulted, so the cells should be the row's and not just the glyph's own.
Fit fitFor(std::span<const GlyphCell> cells, std::uint16_t column) noexcept {
  const GlyphCell& cell = cells[column];
  Fit fit;
  // An icon's own constraint takes precedence over the plain fit given to other symbols.
  if (const auto icon = font::nerdFontConstraint(cell.codepoint)) {
    fit.constraint = *icon;
  } else if (isSymbol(cell.codepoint)) {
    fit.constraint.size = font::Constraint::Size::fit;
  }
  if (cell.wide) {
    fit.constraint_width = 2;
  } else if (isSymbol(cell.codepoint) && std::size_t(column) + 1 < cells.size()) {
    // A narrow symbol may spread over a blank cell to its right unless another symbol stands to
    // its left. With 0xF000 on the left it keeps to one cell; with the separator 0xE0B0, a joining
    // glyph, it may still take two. In the last column there is no cell to spread into.
    const bool after_symbol = column > 0 && isSymbolNeighbour(cells[column - 1].codepoint);
    if (!after_symbol && isBlank(cells[column + 1].codepoint)) fit.constraint_width = 2;
  }
  return fit;
}

Result<void> addGlyph(font::SharedGrid& grid, Allocator& allocator, const GlyphSettings& settings,
                      CellContents& contents, std::uint16_t column, std::uint16_t row,
                      std::span<const GlyphCell> cells, const font::shape::Cell& shaped, font::CollectionIndex index,
                      std::array<std::uint8_t, 3> color, std::uint8_t alpha) noexcept {
  const GlyphCell& cell = cells[column];
  const Fit fit = fitFor(cells, column);
  font::RenderOptions options;
  options.metrics = settings.metrics;
  // Follows the cell alone, so a narrow symbol beside a blank has a cell width of 1 but a
  // constraint width of 2.
  options.cell_width = cell.wide ? 2 : 1;
  options.constraint = fit.constraint;
  options.constraint_width = fit.constraint_width;
  options.thicken = settings.thicken;
  options.thicken_strength = settings.thicken_strength;
  // A failed render returns here, before the contents are touched.
  const font::CachedGlyph rendered = TRY(grid.renderGlyph(allocator, index, shaped.glyph_index, options));
  const font::Glyph& glyph = rendered.glyph;
  // A glyph without pixels, such as a space, succeeds without adding a record.
  if (glyph.width == 0 || glyph.height == 0) return {};
  CellText record = glyphRecord(glyph, column, row, {color[0], color[1], color[2], alpha},
                                keepsExactColor(cell.codepoint) ? CellText::no_min_contrast : std::uint8_t(0));
  record.bearings = {std::int16_t(glyph.offset_x + shaped.x_offset), std::int16_t(glyph.offset_y + shaped.y_offset)};
  record.atlas = rendered.color ? 1 : 0;
  return contents.addText(row, record);
}

}  // namespace nimbrel::renderer
