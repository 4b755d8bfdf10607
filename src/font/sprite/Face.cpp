/*
 * Turns a code point into a glyph in the atlas. renderGlyph maps the code point to a drawing
 * identity and that to a function in a table built at compile time, then hands over to renderWith.
 * There the function draws on a temporary padded canvas, the canvas is trimmed to its ink, and the
 * remaining rectangle is copied into a region reserved in the atlas. The reservation comes after
 * drawing because its size depends on the ink, and so a failed drawing takes no atlas space.
 */
#include "font/sprite/Face.h"

#include <array>
#include <cstring>

#include "font/sprite/Blocks.h"
#include "font/sprite/Box.h"
#include "font/sprite/Routines.h"
#include "font/sprite/Saturating.h"

namespace nimbrel::font::sprite {

namespace {

// Relies on justified_circles having the highest value in DrawFunction. A later enumerator would
// fall outside the table.
constexpr std::size_t function_count = std::size_t(DrawFunction::justified_circles) + 1;

// Starts with null entries, so an identity that is not set here stays null and renders empty. As
// the lambda runs during compilation, an index past the end stops the build.
constexpr auto routines = [] {
  using enum DrawFunction;
  std::array<DrawFn, function_count> table{};
  const auto set = [&](DrawFunction function, DrawFn draw) { table[std::size_t(function)] = draw; };
  set(underline, drawUnderline);
  set(underline_double, drawUnderlineDouble);
  set(underline_dotted, drawUnderlineDotted);
  set(underline_dashed, drawUnderlineDashed);
  set(underline_curly, drawUnderlineCurly);
  set(strikethrough, drawStrikethrough);
  set(overline, drawOverline);
  set(cursor_rect, drawCursorRect);
  set(cursor_hollow_rect, drawCursorHollowRect);
  set(cursor_bar, drawCursorBar);
  set(cursor_underline, drawCursorUnderline);
  set(box_drawing, Box::draw);
  set(legacy_1fbaf, drawHorizontalWithVerticalStroke);
  set(horizontal_line_with_edge_bars, drawLineWithEdgeCorner);
  set(vertical_line_with_edge_bar, drawVerticalWithEdgeBar);
  set(block_elements, drawBlockElement);
  set(braille, drawBraille);
  set(separated_quadrants, drawSeparatedQuadrant);
  set(octants, drawOctant);
  set(separated_sextants, drawSeparatedSextant);
  set(sixteenth_blocks, drawSixteenthBlock);
  set(sextants, drawSextant);
  set(smooth_mosaics, drawSmoothMosaic);
  set(triangular_quarter_blocks, drawTriangleBlock);
  set(vertical_eighth_blocks, drawVerticalEighth);
  set(horizontal_eighth_blocks, drawHorizontalEighth);
  set(eighth_frames_and_shades, drawEighthsAndShades);
  set(legacy_1fb98, drawDiagonalHatch);
  set(legacy_1fb99, drawDiagonalHatch);
  set(triangular_half_blocks, drawTriangularBlock);
  set(edge_midpoint_diagonals, drawEdgeMidpointDiagonals);
  set(legacy_1fbbd, drawNegativeDiagonalCross);
  set(legacy_1fbbe, drawNegativeMiddleRightToLowerCentre);
  set(legacy_1fbbf, drawNegativeDiamond);
  set(legacy_1fbce, drawLeftTwoThirdsBlock);
  set(legacy_1fbcf, drawLeftOneThirdBlock);
  set(corner_diagonals, drawCornerDiagonals);
  set(branch_drawing, drawBranch);
  // Needs the powerline enumerators to be consecutive: whatever is declared between the first and
  // the last gets drawPowerline too.
  for (auto f = std::size_t(powerline_e0b0); f <= std::size_t(powerline_e0d4); ++f) table[f] = drawPowerline;
  set(filled_triangles, drawCornerTriangle);
  set(outlined_triangles, drawOutlinedCornerTriangle);
  set(outlined_lower_right_triangle, drawOutlinedCornerTriangle);
  set(justified_circles, drawJustifiedCircle);
  set(legacy_1ce00, drawTwoHalfCircles);
  set(legacy_1ce01, drawTwoHalfCircles);
  set(large_circle_pieces, drawCircleSegment);
  set(legacy_1ce0b, drawHalfEllipse);
  set(legacy_1ce0c, drawHalfEllipse);
  return table;
}();

}  // namespace

// The index is not checked, so the argument must be a declared enumerator.
DrawFn routine(DrawFunction function) noexcept { return routines[std::size_t(function)]; }

Result<Glyph> renderGlyph(Allocator& allocator, Atlas& atlas, std::uint32_t codepoint, const Metrics& metrics,
                          std::uint8_t span) noexcept {
  // A value without an identity and an identity without a function both end as a successful empty
  // glyph, before a canvas or the atlas is touched.
  const std::optional<DrawFunction> function = drawFunction(codepoint);
  const DrawFn draw = function ? routine(*function) : nullptr;
  if (draw == nullptr) return Glyph{};
  return renderWith(allocator, atlas, draw, codepoint, metrics, span);
}

// Calls draw without a null check; renderGlyph filters null out before it gets here.
Result<Glyph> renderWith(Allocator& allocator, Atlas& atlas, DrawFn draw, std::uint32_t codepoint,
                         const Metrics& metrics, std::uint8_t span) noexcept {
  const std::uint32_t cells = span == 2 || span == 3 ? span : 1;
  // Multiplied in 64 bits so that overflow is seen: a cell 2^31 wide with span 2 gives 2^32, which
  // would wrap to 0 in 32 bits.
  const std::uint64_t wide = std::uint64_t(metrics.cell_width) * cells;
  if (wide > UINT32_MAX) return std::unexpected(Error::InvalidWidth);
  const std::uint32_t width = std::uint32_t(wide);
  const std::uint32_t height = metrics.cell_height;

  Canvas canvas = TRY(Canvas::init(allocator, width, height));
  TRY(draw(codepoint, canvas, width, height, metrics));
  canvas.trim();

  const Canvas::Clip& clip = canvas.clip;
  // The clip holds the margins cut from each side. Saturation makes the size 0 rather than a huge
  // wrapped number if the margins exceed the canvas.
  const std::uint32_t region_width = subSat(canvas.width(), addSat(clip.left, clip.right));
  const std::uint32_t region_height = subSat(canvas.height(), addSat(clip.top, clip.bottom));
  const Atlas::Region region = TRY(atlas.reserve(allocator, region_width, region_height));
  if (region_width > 0 && region_height > 0) {
    const std::span<const std::uint8_t> from = canvas.surface.bytes();
    const std::span<std::uint8_t> to = atlas.pixels();
    for (std::uint32_t row = 0; row < region_height; ++row) {
      // The two buffers have different row lengths, atlas.size() and canvas.width(), so the copy
      // goes row by row, one byte per pixel.
      std::memcpy(&to[(std::size_t(region.y) + row) * atlas.size() + region.x],
                  &from[(std::size_t(clip.top) + row) * canvas.width() + clip.left], region_width);
    }
    atlas.markModified();
  }
  // Offsets are relative to the cell without padding: offset_x from its left edge to the ink,
  // offset_y from its bottom edge up to the top of the ink. A filled 10 by 20 cell gives 0 and 20;
  // ink in the left padding makes offset_x negative.
  return Glyph{
      .width = region_width,
      .height = region_height,
      .offset_x = std::int32_t(clip.left) - std::int32_t(canvas.padding_x),
      .offset_y = std::int32_t(addSat(region_height, clip.bottom)) - std::int32_t(canvas.padding_y),
      .atlas_x = region.x,
      .atlas_y = region.y,
  };
}

}  // namespace nimbrel::font::sprite
