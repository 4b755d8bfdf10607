/*
 * Places pre-edit text on the cursor's row and turns it into glyph and underline records.
 * layoutPreedit works out the columns and the first code point shown, and addPreedit then walks
 * the code points from there, with the same widths, up to the last column. The layout must come
 * from the same pre-edit, since its index is used to cut the span. Drawing returns no error: a
 * failed step is logged and the rest goes on.
 */
#include "renderer/PreeditCells.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "renderer/GlyphRecord.h"

namespace nimbrel::renderer {
namespace {

constexpr std::size_t widthOf(const PreeditCodepoint& codepoint) noexcept { return codepoint.wide ? 2 : 1; }

CellText recordOf(const font::Glyph& glyph, std::uint16_t x, std::uint16_t y, terminal::Rgb color) noexcept {
  return glyphRecord(glyph, x, y, {color.r, color.g, color.b, 255});
}

// A failed append loses just this record; those already in the row's list stay.
void append(CellContents& contents, const CellText& record) noexcept {
  const auto [x, y] = record.grid_pos;
  if (auto added = contents.addText(y, record); !added) {
    log(Level::warning, "generic_renderer", "error building preedit cell, will be invalid x={} y={}, err={}", x, y,
        added.error());
  }
}

// The code point's glyph at (x, y); false when it is left out.
bool addCodepointGlyph(font::SharedGrid& grid, Allocator& allocator, CellContents& contents,
                       const PreeditCodepoint& codepoint, std::uint16_t x, std::uint16_t y,
                       terminal::Rgb foreground) noexcept {
  font::RenderOptions options;
  options.metrics = grid.metrics();
  // A wide code point is rendered for two cells, in line with the two columns it takes in the
  // layout.
  options.cell_width = std::uint8_t(widthOf(codepoint));
  const auto rendered = grid.renderCodepoint(allocator, codepoint.codepoint, font::Presentation::text, options);
  // Two outcomes leave the code point out: an error while rendering, and a successful call with an
  // empty result because no font has the code point.
  if (!rendered) {
    log(Level::warning, "generic_renderer", "error rendering preedit glyph err={}", rendered.error());
    return false;
  }
  if (!*rendered) {
    log(Level::warning, "generic_renderer", "failed to find font for preedit codepoint={:X}",
        std::uint32_t(codepoint.codepoint));
    return false;
  }
  const font::Glyph& glyph = (*rendered)->glyph;
  // A glyph without pixels, such as a space, needs no record but still counts as drawn, so it gets
  // its underline.
  if (glyph.width != 0 && glyph.height != 0) append(contents, recordOf(glyph, x, y, foreground));
  return true;
}

void underlineCell(font::SharedGrid& grid, Allocator& allocator, CellContents& contents, std::uint16_t x,
                  std::uint16_t y, terminal::Rgb foreground) noexcept {
  // The sprite is one cell wide, so a wide code point needs a second call for its other cell.
  const auto rendered = renderSprite(grid, allocator, font::sprite::Sprite::underline, 1);
  if (!rendered) {
    log(Level::warning, "generic_renderer", "error rendering preedit glyph err={}", rendered.error());
    return;
  }
  append(contents, recordOf(rendered->glyph, x, y, foreground));
}

}  // namespace

std::optional<PreeditLayout> layoutPreedit(const Preedit& preedit, std::uint16_t cursor_x, std::uint16_t cursor_y,
                                           std::uint16_t cols) noexcept {
  const auto codepoints = preedit.codepoints;
  // The cursor check also keeps the subtraction below from going negative.
  if (codepoints.empty() || cursor_x >= cols) return std::nullopt;
  const std::size_t room = cols - cursor_x;
  std::size_t first = codepoints.size();
  std::size_t width = 0;
  // Counts back from the end until the width exceeds the room, so it may take one code point more
  // than fits. With "abcde" at column 1 of 3 the room is 2: e, d and c are taken, giving width 3
  // and `first` 2.
  while (first > 0 && width <= room) {
    --first;
    width += widthOf(codepoints[first]);
  }
  const std::size_t last = cursor_x + width - 1;
  // Columns past the right edge. In that example `last` is 3, so the overflow is 1 and the start
  // moves from 1 to 0.
  const std::size_t overflow = last >= cols ? last - (cols - 1) : 0;
  // These are unsigned, so a plain subtraction would wrap when the overflow exceeds the cursor's
  // column.
  const std::size_t start = cursor_x > overflow ? cursor_x - overflow : 0;
  return PreeditLayout{
      .row = cursor_y,
      .first_column = std::uint16_t(start),
      .last_column = std::uint16_t(std::min<std::size_t>(start + width - 1, cols - 1)),
      .first_codepoint = first,
  };
}

void addPreedit(font::SharedGrid& grid, Allocator& allocator, CellContents& contents, const Preedit& preedit,
                const PreeditLayout& layout, terminal::Rgb foreground) noexcept {
  const std::uint16_t y = layout.row;
  if (y >= contents.rows()) return;
  std::size_t x = layout.first_column;
  for (const PreeditCodepoint& codepoint : preedit.codepoints.subspan(layout.first_codepoint)) {
    if (x > layout.last_column) break;
    const auto column = std::uint16_t(x);
    // Advances before drawing, so a code point that fails still leaves its columns empty and the
    // next ones keep their places.
    x += widthOf(codepoint);
    if (!addCodepointGlyph(grid, allocator, contents, codepoint, column, y, foreground)) continue;
    underlineCell(grid, allocator, contents, column, y, foreground);
    // The second cell of a wide code point can fall past the last column when the text was cut at
    // the right edge.
    if (codepoint.wide && column + 1 <= layout.last_column) {
      underlineCell(grid, allocator, contents, std::uint16_t(column + 1), y, foreground);
    }
  }
}

}  // namespace nimbrel::renderer
