/*
 * Turns the snapshot's cursor into one glyph record and, for a block, the uniforms that recolour
 * the text above it. The cursor's place picks a cell, that cell's shown colours resolve the
 * configured ones, and the glyph comes from the font grid one or two cells wide. The record is
 * added before the uniforms are touched, so a failure on the way leaves both as the caller
 * prepared them.
 */
#include "renderer/CursorCell.h"

#include <algorithm>
#include <cmath>

#include "font/sprite/DrawFunction.h"
#include "platform/log/Log.h"
#include "renderer/CellColors.h"
#include "renderer/GlyphRecord.h"

namespace nimbrel::renderer {
namespace {

using font::sprite::Sprite;
using terminal::Cell;

constexpr char32_t lock_symbol = 0xF023;

constexpr Sprite spriteOf(CursorStyle style) noexcept {
  switch (style) {
    case CursorStyle::block_hollow:
      return Sprite::cursor_hollow_rect;
    case CursorStyle::bar:
      return Sprite::cursor_bar;
    case CursorStyle::underline:
      return Sprite::cursor_underline;
    case CursorStyle::block:
    // The lock is drawn from a font, and render does not ask for its sprite; it shares the block's
    // answer so that the switch covers every style.
    case CursorStyle::lock:
      break;
  }
  return Sprite::cursor_rect;
}

// The cell the cursor is drawn on, the head when it sits on a wide
// character's tail, with the style that cell shows.
struct Under {
  Cell cell;
  terminal::Style style;
};

Under cellUnder(const terminal::RenderSnapshot& snapshot, std::uint16_t x, std::uint16_t y) noexcept {
  const auto rows = snapshot.rowList();
  if (y < rows.size() && x < rows[y].cells.size()) return {rows[y].cells[x], rows[y].styles[x]};
  // A place outside the snapshot's rows falls back to the cursor's own cell, with a default style.
  return {snapshot.cursor.cell, {}};
}

std::uint8_t alphaOf(const CursorSettings& settings) noexcept {
  if (!settings.focused) return 255;
  // Rounds up, so 0.5 gives 127.5 and then 128; the clamp keeps an opacity outside 0 to 1 within a
  // byte.
  return std::uint8_t(std::clamp(std::ceil(settings.opacity * 255.0), 0.0, 255.0));
}

Result<std::optional<font::CachedGlyph>> render(font::SharedGrid& grid, Allocator& allocator, CursorStyle style,
                                                std::uint8_t cell_width) noexcept {
  // A sprite yields a glyph or an error, while the lock symbol may also come back empty when no
  // font has it.
  if (style != CursorStyle::lock) return std::optional(TRY(renderSprite(grid, allocator, spriteOf(style), cell_width)));
  font::RenderOptions options;
  options.metrics = grid.metrics();
  options.cell_width = cell_width;
  return grid.renderCodepoint(allocator, lock_symbol, font::Presentation::text, options);
}

}  // namespace

void addCursor(font::SharedGrid& grid, Allocator& allocator, CellContents& contents, Uniforms& uniforms,
               const terminal::RenderSnapshot& snapshot, CursorStyle style, const CursorSettings& settings) noexcept {
  if (!snapshot.cursor.viewport) return;
  const terminal::RenderSnapshot::Cursor::Place place = *snapshot.cursor.viewport;
  // A tail at column 2 moves to its head at column 1; the test against zero keeps the unsigned
  // column from wrapping.
  const std::uint16_t x = place.wide_tail && place.x > 0 ? place.x - 1 : place.x;
  const Under under = cellUnder(snapshot, x, place.y);
  const bool wide = place.wide_tail || under.cell.wide() == Cell::Wide::wide;

  const auto& colors = snapshot.colors;
  const ShownColors shown = shownColors(under.cell, under.style, colors.background, colors.foreground,
                                        colors.palette, boldColorOf(settings.bold_color));
  // The snapshot's cursor colour beats the configured one, and the default foreground serves when
  // neither is set.
  terminal::Rgb color = colors.foreground;
  if (colors.cursor) {
    color = *colors.cursor;
  } else if (settings.color) {
    color = resolve(*settings.color, shown);
  }

  const auto rendered = render(grid, allocator, style, wide ? 2 : 1);
  if (!rendered) {
    log(Level::warning, "generic_renderer", "error rendering cursor glyph err={}", rendered.error());
    return;
  }
  if (!*rendered) {
    log(Level::warning, "generic_renderer", "failed to find lock symbol for cursor codepoint=0xF023");
    return;
  }
  const font::Glyph& glyph = (*rendered)->glyph;
  const CellText record =
      glyphRecord(glyph, x, place.y, {color.r, color.g, color.b, alphaOf(settings)}, CellText::is_cursor_glyph);
  const bool block = style == CursorStyle::block;
  if (auto added = contents.addCursor(block ? CellContents::CursorLayer::behind : CellContents::CursorLayer::in_front,
                                      record);
      !added) {
    log(Level::warning, "generic_renderer", "error rendering cursor glyph err={}", added.error());
    return;
  }
  if (!block) return;
  const terminal::Rgb text = settings.text ? resolve(*settings.text, shown) : colors.background;
  uniforms.cursor_pos = {x, place.y};
  uniforms.cursor_wide = wide;
  uniforms.cursor_color = {text.r, text.g, text.b, 255};
}

}  // namespace nimbrel::renderer
