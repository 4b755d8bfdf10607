/*
 * Draws branch glyphs: straight lines, fading lines, corners joined with lines, and circular nodes
 * with arms. drawBranch sorts the code points into these groups; corner glyphs are lists of pieces
 * from the arcs table, and nodes are bit sets from node_bytes. Straight parts fill the light bands
 * and corners are borrowed from Box::arc, so both sit on the same centre lines as the box-drawing
 * glyphs.
 */
#include "font/sprite/Branch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "font/sprite/Box.h"
#include "font/sprite/CellShapes.h"
#include "font/sprite/Routines.h"
#include "font/sprite/Saturating.h"

namespace nimbrel::font::sprite {

namespace {

// The light bands: rows [row0, row0 + t) and columns [column0, column0 + t).
struct LightBands {
  // The same rounding as the light band in Box::lines; if the two differed, branch lines would
  // miss box lines by a pixel.
  explicit LightBands(const Metrics& metrics) noexcept
      : row0(subSat(metrics.cell_height, metrics.box_thickness) / 2),
        row1(addSat(row0, metrics.box_thickness)),
        column0(subSat(metrics.cell_width, metrics.box_thickness) / 2),
        column1(addSat(column0, metrics.box_thickness)) {}
  std::uint32_t row0, row1, column0, column1;
};

// A real pixel edge as a rectangle bound, far outside the canvas when huge.
std::int64_t edge(double value) noexcept {
  // Converting a double outside the integer's range is undefined, so the value is clamped first.
  // The limit fits in 64 bits.
  constexpr double limit = 1e15;
  return std::int64_t(std::clamp(value, -limit, limit));
}

// The pieces of a glyph, drawn in order.
enum class Piece : std::uint8_t { none, horizontal, vertical, dr, dl, ul, ur };

constexpr std::uint32_t first = 0xF5D0;
constexpr std::uint32_t first_node = 0xF5EE;

// Shorter lists are padded with Piece::none, which is the zero value, and drawPiece skips it.
// There are 24 entries, U+F5D6 to U+F5ED.
constexpr std::array<std::array<Piece, 3>, first_node - 0xF5D6> arcs = [] {
  using enum Piece;
  return std::array<std::array<Piece, 3>, first_node - 0xF5D6>{{
      {dr}, {dl}, {ur}, {ul},                                                     // U+F5D6
      {vertical, ur}, {vertical, dr}, {ur, dr},                                   // U+F5DA
      {vertical, ul}, {vertical, dl}, {ul, dl},                                   // U+F5DD
      {dl, horizontal}, {dr, horizontal}, {dr, dl},                               // U+F5E0
      {ul, horizontal}, {ur, horizontal}, {ur, ul},                               // U+F5E3
      {vertical, ul, ur}, {vertical, dl, dr}, {horizontal, dl, ul},               // U+F5E6
      {horizontal, ur, dr}, {vertical, ul, dr}, {vertical, ur, dl},               // U+F5E9
      {horizontal, ul, dr}, {horizontal, ur, dl},                                 // U+F5EC
  }};
}();

// Each arm combination as a disc followed by a ring.
constexpr std::array<std::uint8_t, 32> node_bytes = {
    0x10, 0x00, 0x12, 0x02, 0x18, 0x08, 0x1A, 0x0A, 0x14, 0x04, 0x11, 0x01, 0x15, 0x05, 0x16, 0x06,
    0x1C, 0x0C, 0x13, 0x03, 0x19, 0x09, 0x17, 0x07, 0x1D, 0x0D, 0x1E, 0x0E, 0x1B, 0x0B, 0x1F, 0x0F,
};

// Lines are plain fills that report nothing; a failure can come only from a corner.
Result<void> drawPiece(const Metrics& metrics, Canvas& canvas, Piece piece) noexcept {
  switch (piece) {
    case Piece::none:
      return {};
    case Piece::horizontal:
      Branch::horizontal(metrics, canvas);
      return {};
    case Piece::vertical:
      Branch::vertical(metrics, canvas);
      return {};
    case Piece::dr:
      return Box::arc(metrics, canvas, Box::Corner::down_right);
    case Piece::dl:
      return Box::arc(metrics, canvas, Box::Corner::down_left);
    case Piece::ul:
      return Box::arc(metrics, canvas, Box::Corner::up_left);
    case Piece::ur:
      return Box::arc(metrics, canvas, Box::Corner::up_right);
  }
  return {};
}

}  // namespace

void Branch::horizontal(const Metrics& metrics, Canvas& canvas) noexcept {
  const LightBands bands(metrics);
  canvas.fill(0, bands.row0, metrics.cell_width, bands.row1);
}

void Branch::vertical(const Metrics& metrics, Canvas& canvas) noexcept {
  const LightBands bands(metrics);
  canvas.fill(bands.column0, 0, bands.column1, metrics.cell_height);
}

// Fills one-pixel slices of rising or falling alpha. Over 10 pixels the step is 25.5: fading out
// runs 255, 230 and so on down to 26, and fading in runs from 0 up to 230, so the far end stops
// one step short.
void Branch::fade(const Metrics& metrics, Canvas& canvas, bool along_column, bool fade_out) noexcept {
  if (metrics.box_thickness == 0) return;
  const LightBands bands(metrics);
  const std::uint32_t n = along_column ? metrics.cell_height : metrics.cell_width;
  // Steps past the canvas draw nothing, so they are not taken.
  const std::uint32_t steps = std::min(n, along_column ? canvas.height() : canvas.width());
  const double step = 255.0 / n;
  double v = fade_out ? 255 : 0;
  for (std::uint32_t i = 0; i < steps; ++i) {
    // Clamped before narrowing, since rounding errors may pile up in v and a value outside 0 to
    // 255 would not fit the byte.
    const auto alpha = std::uint8_t(std::clamp(std::round(v), 0.0, 255.0));
    if (along_column) {
      canvas.fill(bands.column0, i, bands.column1, std::int64_t(i) + 1, alpha);
    } else {
      canvas.fill(i, bands.row0, std::int64_t(i) + 1, bands.row1, alpha);
    }
    v += fade_out ? -step : step;
  }
}

// Fills the arms whose bits are set, then draws a disc if filled is set and a ring if not.
Result<void> Branch::node(const Metrics& metrics, Canvas& canvas, std::uint8_t node) noexcept {
  const LightBands bands(metrics);
  const double w = metrics.cell_width, h = metrics.cell_height;
  const double half = metrics.box_thickness / 2.0;
  const double cx = half + bands.column0, cy = half + bands.row0;
  // The distance from the centre to the nearest cell edge, so the circle stays inside the cell. At
  // 10 by 20 with thickness 1 the centre is (4.5, 9.5) and r is 4.5; the up arm then ends at
  // ceil(5.5) = 6 and the right arm starts at floor(8.5) = 8.
  const double r = std::min({cx, cy, w - cx, h - cy});
  // Each arm reaches half a line width into the circle, rounded towards the
  // centre, so that it meets the middle of the ring.
  if (node & up) canvas.fill(bands.column0, 0, bands.column1, edge(std::ceil(cy - r + half)));
  if (node & right) canvas.fill(edge(std::floor(cx + r - half)), bands.row0, metrics.cell_width, bands.row1);
  if (node & down) canvas.fill(bands.column0, edge(std::floor(cy + r - half)), bands.column1, metrics.cell_height);
  if (node & left) canvas.fill(0, bands.row0, edge(std::ceil(cx - r + half)), bands.row1);

  CellContext context(canvas, metrics.box_thickness);
  raster::Path::Sink sink(context.path, context.allocator);
  const bool disc = (node & filled) != 0;
  // The ring's path lies half a line width further in, so that its stroke reaches out to r, the
  // same outline as the disc.
  TRY(raster::Path::arc(sink, context.path.transformation, std::max(context.path.arc_tolerance, 0.001), cx, cy,
                        disc ? r : r - half, 0, 2 * std::numbers::pi));
  // Closing must follow the arc and precede the stroke, so that the ring is a loop without loose
  // ends.
  TRY(context.path.close(context.allocator));
  observePath(context.path);
  return disc ? context.fill() : context.stroke();
}

Result<void> drawBranch(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                        Metrics metrics) noexcept {
  switch (codepoint) {
    case first:
      Branch::horizontal(metrics, canvas);
      return {};
    case first + 1:
      Branch::vertical(metrics, canvas);
      return {};
    case first + 2:
    case first + 3:
    case first + 4:
    case first + 5: {
      // k counts from U+F5D2: 0 and 1 run along the row, 2 and 3 along the column, and the even
      // ones fade out.
      const std::uint32_t k = codepoint - (first + 2);
      Branch::fade(metrics, canvas, k >= 2, k % 2 == 0);
      return {};
    }
    default:
      break;
  }
  // Nodes must be taken out first: the modulo below would wrap U+F5EE round to entry 0, a plain
  // corner.
  if (codepoint >= first_node) return Branch::node(metrics, canvas, node_bytes[(codepoint - first_node) % 32]);
  // Stops at the first piece that fails, with the earlier ones already on the canvas.
  for (const Piece piece : arcs[(codepoint - 0xF5D6) % arcs.size()]) TRY(drawPiece(metrics, canvas, piece));
  return {};
}

}  // namespace nimbrel::font::sprite
