// Checker boards, diagonal hatching and triangular half blocks and shades.

#include <cmath>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

// Fills two of four columns in each band and swaps them from band to band. parity must be 0 or 1:
// with 0 the top left square is filled, with 1 the one beside it. Other values never match band %
// 2, and the squares would become stripes.
void drawCheckerBoard(const Metrics& metrics, Canvas& canvas, std::uint32_t parity) noexcept {
  const std::uint64_t w = metrics.cell_width, h = metrics.cell_height;
  if (w == 0) return;
  // Bands as tall as a quarter of the width, about.
  const std::uint64_t bands = std::uint64_t(std::round(double(h) / double(w) * 4));
  // Integer division spreads the remainder: width 10 gives edges 0, 2, 5, 7 and 10. Squares share
  // these edges, so they neither overlap nor leave gaps.
  const std::int64_t columns[5] = {0, std::int64_t(w / 4), std::int64_t(w / 2), std::int64_t(3 * w / 4),
                                   std::int64_t(w)};
  for (std::uint64_t band = 0; band < bands; ++band) {
    const std::int64_t top = std::int64_t(band * h / bands), bottom = std::int64_t((band + 1) * h / bands);
    // With more bands than rows some have no height. A 3 by 9 cell has 12 bands, and band 0 runs
    // from 0 to 9 / 12 = 0.
    if (top == bottom) continue;
    const std::uint32_t first = band % 2 == parity ? 0 : 1;
    canvas.fill(columns[first], top, columns[first + 1], bottom);
    canvas.fill(columns[first + 2], top, columns[first + 3], bottom);
  }
}

Result<void> drawDiagonalHatch(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                               Metrics metrics) noexcept {
  // The outer lines begin or end beside the cell, so their ink there has to be cut off.
  shapes::clipToCell(canvas);
  const std::int64_t w = metrics.cell_width;
  const double h = metrics.cell_height;
  // At least 1, because the next line divides by it.
  const std::int64_t t = std::max<std::int64_t>(1, metrics.box_thickness);
  const std::int64_t k = w / (2 * t);
  // A cell narrower than two lines has no room for the hatch.
  if (k == 0) return {};
  const double step = std::round(double(w) / double(k));
  const bool falling = codepoint == 0x1FB98;
  // Lines start from about one cell width left of the cell to one right of it, as each moves a
  // full width sideways on its way down. Width 10 and thickness 1 give k = 5, step 2 and 11 lines
  // from -10 to 10. A line that fails to stroke is left out and the rest still drawn.
  for (std::int64_t i = 0; i <= 2 * k; ++i) {
    const double m = step * double(i - k);
    const raster::Point top{falling ? m : m + double(w), 0}, bottom{falling ? m + double(w) : m, h};
    (void)shapes::strokeSegment(canvas, metrics, top, bottom);
  }
  return {};
}

Result<void> drawTriangularBlock(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                 Metrics metrics) noexcept {
  const double w = metrics.cell_width, h = metrics.cell_height;
  switch (codepoint) {
    case 0x1FB9A:
      TRY(drawEdgeTriangle(canvas, metrics, Edge::upper));
      return drawEdgeTriangle(canvas, metrics, Edge::lower);
    case 0x1FB9B:
      TRY(drawEdgeTriangle(canvas, metrics, Edge::left));
      return drawEdgeTriangle(canvas, metrics, Edge::right);
    default: {
      // Half-cell medium shades: upper left, upper right, lower right, lower left.
      const raster::Point shades[4][3] = {
          {{0, 0}, {0, h}, {w, 0}},
          {{0, 0}, {w, h}, {w, 0}},
          {{0, h}, {w, h}, {w, 0}},
          {{0, 0}, {0, h}, {w, h}},
      };
      // The index needs a code point from 0x1FB9C to 0x1FB9F; 0x1FB9E picks entry 2, the lower
      // right. 128 is about half of full coverage.
      return shapes::fillPolygon(canvas, shades[codepoint - 0x1FB9C], 128);
    }
  }
}

}  // namespace nimbrel::font::sprite
