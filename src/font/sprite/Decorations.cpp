// Underlines, strikethrough, overline and the cursor shapes, drawn for one
// cell (or one wide glyph) `width` wide from the grid's line positions.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "font/sprite/CellShapes.h"
#include "font/sprite/Routines.h"
#include "font/sprite/Saturating.h"

namespace nimbrel::font::sprite {

namespace {

// `thickness` rows from `y` across the glyph.
void band(Canvas& canvas, std::uint32_t width, std::int64_t y, std::uint32_t thickness) {
  // Rows are half open, and `y` is signed because an overline may start in the top padding, above
  // row 0.
  canvas.fill(0, y, width, y + thickness);
}

// The lowest start of a band, so that an underline sits at most in the
// bottom padding, never below the canvas.
std::uint32_t underlineStart(const Metrics& metrics, std::uint32_t height, const Canvas& canvas,
                             std::uint32_t thickness) {
  // Saturating steps keep the limit at 0 when the band is thicker than height and padding
  // together, where plain unsigned arithmetic would wrap to a huge row.
  return std::min(metrics.underline_position, subSat(addSat(height, canvas.padding_y), thickness));
}

// A drawing context on the canvas in cell coordinates.
}  // namespace

Result<void> drawUnderline(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                           Metrics metrics) noexcept {
  const std::uint32_t t = metrics.underline_thickness;
  band(canvas, width, underlineStart(metrics, height, canvas, t), t);
  return {};
}

Result<void> drawUnderlineDouble(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                 Metrics metrics) noexcept {
  const std::uint32_t t = metrics.underline_thickness;
  // Asks for room for two thicknesses, because the lower band ends at q + 2t. The bands take q - t
  // to q and q + t to q + 2t, with a gap of t between them: q = 15 and t = 2 give rows 13 to 15
  // and 17 to 19.
  const std::uint32_t q = underlineStart(metrics, height, canvas, addSat(t, t));
  band(canvas, width, subSat(q, t), t);
  band(canvas, width, addSat(q, t), t);
  return {};
}

Result<void> drawUnderlineDotted(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                 Metrics metrics) noexcept {
  const double w = width;
  const double r = metrics.underline_thickness * 0.7071067811865476;
  // The first term aims at a spacing of at most four radii; the other two cap the count so that
  // dots stay at least three radii and one diameter plus a pixel apart. Width 10 and thickness 2
  // give r = 1.414 and min(2, 2, 2) = 2 dots, centred at 2.5 and 7.5. The outer maximum keeps one
  // dot in a very narrow glyph.
  const double n =
      std::max(1.0, std::min({std::ceil(w / (4 * r)), std::floor(w / (3 * r)), std::floor(w / (2 * r + 1))}));
  const auto count = std::uint32_t(n);
  const double spacing = w / count;
  // Centres the dots on the line's band, or lifts them until a whole radius, rounded up, fits
  // above the canvas's end. With position 24, thickness 2, height 20 and padding 5 that is min(25,
  // 23) = 23.
  const double cy = std::min(metrics.underline_position + metrics.underline_thickness / 2.0,
                             double(height) + canvas.padding_y - std::ceil(r));
  CellContext context(canvas, metrics.underline_thickness);
  raster::Path::Sink sink(context.path, context.allocator);
  const double tolerance = std::max(context.path.arc_tolerance, 0.001);
  // All dots go into one path as closed outlines and are filled together. An error on any of them
  // returns before the fill, so no dot is painted.
  for (std::uint32_t k = 0; k < count; ++k) {
    TRY(raster::Path::arc(sink, context.path.transformation, tolerance, spacing * (k + 0.5), cy, r, 0,
                          2 * std::numbers::pi));
    TRY(context.path.close(context.allocator));
  }
  return context.fill();
}

Result<void> drawUnderlineDashed(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                 Metrics metrics) noexcept {
  // A dash a pixel longer than a third of the width, so the second one ends
  // past the cell's right edge.
  const std::uint32_t t = metrics.underline_thickness;
  const std::int64_t y = underlineStart(metrics, height, canvas, t);
  // The added pixel also keeps the divisor below from being 0 at widths under 3.
  const std::int64_t dash = width / 3 + 1;
  const std::int64_t count = width / dash;
  // Even steps are dashes and odd ones gaps. Width 10 gives dashes of 4 at 0 and 8; width 3 gives
  // a dash of 2 and a count of 1, so only the first is drawn.
  for (std::int64_t i = 0; i <= count; i += 2) canvas.fill(i * dash, y, i * dash + dash, y + t);
  return {};
}

// Draws one period of a wave, from trough to crest to trough. Both ends sit at the same height
// with level tangents, and the round caps reach past the cell's edges, so neighbouring cells join
// without a break.
Result<void> drawUnderlineCurly(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                Metrics metrics) noexcept {
  const double w = width;
  const double amplitude = w / std::numbers::pi;
  // Lifts the whole wave when its trough plus a full line would pass the canvas's end, keeping the
  // amplitude instead of flattening the curve.
  const double top = std::min(double(metrics.underline_position),
                              double(height) + canvas.padding_y - amplitude - metrics.underline_thickness);
  const double bottom = top + amplitude;
  CellContext context(canvas, metrics.underline_thickness);
  context.line_cap = raster::LineCap::round;
  const double h = w / 2;
  // Control points share the height of the end they belong to, which makes the curve level there.
  // Width 10 gives h = 5 and c = 2, so they stand at x = 2, 3, 7 and 8.
  const double c = 0.4 * h;
  TRY(context.moveTo(0, bottom));
  TRY(context.path.curveTo(context.allocator, c, bottom, h - c, top, h, top));
  TRY(context.path.curveTo(context.allocator, h + c, top, w - c, bottom, w, bottom));
  return context.stroke();
}

Result<void> drawStrikethrough(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t,
                               Metrics metrics) noexcept {
  band(canvas, width, metrics.strikethrough_position, metrics.strikethrough_thickness);
  return {};
}

Result<void> drawOverline(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t,
                          Metrics metrics) noexcept {
  // The padding is widened to a signed type before it is negated, as an unsigned negation would
  // wrap. Position -10 with padding 5 becomes -5, the canvas's first row.
  const std::int64_t top = std::max<std::int64_t>(metrics.overline_position, -std::int64_t(canvas.padding_y));
  band(canvas, width, top, metrics.overline_thickness);
  return {};
}

Result<void> drawCursorRect(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                            Metrics) noexcept {
  canvas.fill(0, 0, width, height);
  return {};
}

Result<void> drawCursorHollowRect(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                  Metrics metrics) noexcept {
  // 64 bits keep 2 * t from overflowing in the test below.
  const std::uint64_t t = metrics.cursor_thickness;
  canvas.fill(0, 0, width, height);
  // Paints the full block, then clears the inside. When the sides would meet or cross, as with t =
  // 5 at width 10, the block stays solid; this test also keeps width - t and height - t from
  // wrapping.
  if (2 * t < height && 2 * t < width) {
    canvas.fill(std::int64_t(t), std::int64_t(t), std::int64_t(width - t), std::int64_t(height - t), 0);
  }
  return {};
}

Result<void> drawCursorBar(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t height,
                           Metrics metrics) noexcept {
  // The odd column falls left of the cell's edge.
  const std::int64_t t = metrics.cursor_thickness;
  // Straddles the edge between two cells: t = 3 covers columns -2 to 1, t = 2 covers -1 to 1, and
  // t = 0 gives an empty span.
  const std::int64_t left = (t + 1) / 2;
  canvas.fill(-left, 0, t - left, height);
  return {};
}

Result<void> drawCursorUnderline(std::uint32_t, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                                 Metrics metrics) noexcept {
  // Starts on the same row as the plain underline, since the underline's thickness sets the limit;
  // only the height of the band is the cursor's own.
  band(canvas, width, underlineStart(metrics, height, canvas, metrics.underline_thickness), metrics.cursor_thickness);
  return {};
}

}  // namespace nimbrel::font::sprite
