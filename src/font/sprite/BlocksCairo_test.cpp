// The polygon and line glyphs of the mosaics and legacy computing symbols
// against cairo filling and stroking the same geometry.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "font/sprite/Blocks.h"
#include "font/sprite/TestCairo.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::boxStroke;
using spritetest::cellMetrics;
using spritetest::drawnSprite;
using spritetest::intersectionOverUnion;
using spritetest::theirs;

using Points = std::vector<std::pair<double, double>>;

// A cell size with its box line thickness, which goes both into the metrics of our glyph and into
// cairo's stroke.
struct Cell {
  std::uint32_t width, height, thickness;
};
// Odd and even sizes, a square cell and several thicknesses, so that midpoints fall both on and
// between whole pixels.
constexpr Cell cells[] = {{10, 20, 1}, {11, 21, 1}, {9, 19, 2}, {20, 40, 3}, {7, 15, 1}, {16, 16, 2}, {33, 70, 4}};

// Draws the glyph and has cairo fill the polygon through `points`, given in cell coordinates, then
// compares the two. The overlap need only reach 0.95, as two rasterizers may differ slightly in
// their edge pixels.
void expectFill(std::uint32_t codepoint, const Cell& cell, const Points& points, double alpha = 1) {
  const Canvas canvas = drawnSprite(codepoint, cellMetrics(cell.width, cell.height, cell.thickness));
  std::vector<std::uint8_t> cairo = theirs(canvas, [&](cairo_t* cr) {
    // With no current point, cairo treats the first line as a move, so the path starts at the
    // first point.
    for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
    cairo_fill(cr);
  });
  // Cairo fills at full strength, so its coverage is scaled to the glyph's alpha: 255 × 128 / 255
  // gives 128.
  for (std::uint8_t& v : cairo) v = std::uint8_t(std::round(v * alpha));
  EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95)
      << std::hex << codepoint << std::dec << " " << cell.width << "x" << cell.height;
}

// Each digit in a set is an index into the ten points around the cell, and each set is one
// polygon. "234" joins the left edge at two thirds, the lower left corner and the middle of the
// bottom edge: a small triangle in that corner.
TEST(BlocksCairo, SmoothMosaicsAreTheFilledPointSets) {
  // Written out again from the glyphs' shapes, by code point.
  constexpr std::string_view sets[] = {
      "234",  "235",  "134",  "135",  "034",  "13589", "1358", "23589", "2358", "3589", "2357",
      "456",  "356",  "457",  "357",  "458",  "03579", "0357", "03569", "0356", "0359", "1356",
      "02458", "0258", "01458", "0158", "0458", "019", "018",  "029",   "028",  "039",  "0278",
      "03468", "0368", "03478", "0378", "0348", "789", "078",  "689",   "068",  "589",  "0168",
  };
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height;
    // The points run down the left edge, along the bottom, up the right edge and back to the top
    // centre. The digits of a set rise, so its outline follows the border in one direction and
    // does not cross itself.
    const std::pair<double, double> around[10] = {{0, 0},     {0, h / 3}, {0, 2 * h / 3}, {0, h},     {w / 2, h},
                                                  {w, h},     {w, 2 * h / 3}, {w, h / 3}, {w, 0},     {w / 2, 0}};
    // The 44 sets belong to U+1FB3C to U+1FB67 in order, so moving one would compare it with the
    // wrong glyph.
    for (std::uint32_t i = 0; i < 44; ++i) {
      Points points;
      for (const char index : sets[i]) points.push_back(around[index - '0']);
      expectFill(0x1FB3C + i, cell, points);
    }
  }
}

TEST(BlocksCairo, EdgeTrianglesMeetAtTheRoundedCentre) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height;
    // For a size that is a whole number, rounding its half up is the same as rounding to the
    // nearest pixel: width 11 gives 5.5 and then 6.
    const std::pair<double, double> c{std::ceil(w / 2), std::ceil(h / 2)};
    const Points left{{0, 0}, {0, h}, c}, upper{{0, 0}, {w, 0}, c}, right{{w, 0}, {w, h}, c},
        lower{{0, h}, {w, h}, c};
    expectFill(0x1FB6C, cell, left);
    expectFill(0x1FB6D, cell, upper);
    expectFill(0x1FB6E, cell, right);
    expectFill(0x1FB6F, cell, lower);
    // These two half-strength triangles share the diagonal from the lower left to the upper right
    // corner.
    expectFill(0x1FB9C, cell, {{0, 0}, {0, h}, {w, 0}}, 128 / 255.0);
    expectFill(0x1FB9E, cell, {{0, h}, {w, h}, {w, 0}}, 128 / 255.0);
  }
}

// Compares a glyph with straight lines stroked by cairo at the cell's thickness. Each segment
// starts with its own move, so two that meet at a point are not joined by a corner.
void expectStrokes(std::uint32_t codepoint, const Cell& cell, const std::vector<Points>& segments) {
  const Canvas canvas = drawnSprite(codepoint, cellMetrics(cell.width, cell.height, cell.thickness));
  const auto cairo = theirs(canvas, [&](cairo_t* cr) {
    for (const Points& segment : segments) {
      cairo_move_to(cr, segment[0].first, segment[0].second);
      cairo_line_to(cr, segment[1].first, segment[1].second);
      boxStroke(cr, cell.thickness);
    }
  });
  EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95)
      << std::hex << codepoint << std::dec << " " << cell.width << "x" << cell.height;
}

TEST(BlocksCairo, DiagonalsAreStrokedSegments) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height;
    // These edge midpoints are rounded up to whole pixels, unlike the centre and half points used
    // further down. In an 11 × 21 cell `t` is (6, 0) and `l` is (0, 11), while `c` stays at (5.5,
    // 10.5).
    const std::pair<double, double> t{std::ceil(w / 2), 0}, b{std::ceil(w / 2), h}, l{0, std::ceil(h / 2)},
        r{w, std::ceil(h / 2)};
    expectStrokes(0x1FBA0, cell, {{t, l}});
    expectStrokes(0x1FBA3, cell, {{b, r}});
    expectStrokes(0x1FBA9, cell, {{t, r}, {b, l}});
    expectStrokes(0x1FBAE, cell, {{t, l}, {t, r}, {b, l}, {b, r}});
    const std::pair<double, double> tl{0, 0}, tr{w, 0}, bl{0, h}, br{w, h}, c{w / 2, h / 2};
    expectStrokes(0x1FBD0, cell, {{{w, h / 2}, bl}});
    expectStrokes(0x1FBD5, cell, {{{w / 2, 0}, br}});
    expectStrokes(0x1FBD8, cell, {{tl, c}, {c, tr}});
    expectStrokes(0x1FBDA, cell, {{bl, c}, {c, br}});
    expectStrokes(0x1FBDD, cell, {{tr, {0, h / 2}}, {{0, h / 2}, br}});
  }
}

TEST(BlocksCairo, HatchesAreParallelStrokesInsideTheCell) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height;
    // The whole-number division sets how many steps fit across the cell, and the rounded step `s`
    // keeps the lines on whole pixels along the top edge. A width of 33 with thickness 4 gives k =
    // 4 and s = 8.
    const std::int64_t k = cell.width / (2 * cell.thickness);
    const double s = std::round(w / double(k));
    Canvas canvas = drawnSprite(0x1FB98, cellMetrics(cell.width, cell.height, cell.thickness));
    const auto cairo = theirs(canvas, [&](cairo_t* cr) {
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_clip(cr);
      // Starting left of the cell is needed because each line moves right by a full width on its
      // way down. At width 10 and thickness 1, `m` runs from -10 to 10 in steps of 2, so the lines
      // also reach the lower left corner.
      for (std::int64_t i = 0; i <= 2 * k; ++i) {
        const double m = s * double(i - k);
        cairo_move_to(cr, m, 0);
        cairo_line_to(cr, m + w, h);
        boxStroke(cr, cell.thickness);
      }
    });
    // The hatch keeps its ink outside the cell on the canvas; the glyph's
    // clip cuts it away.
    const std::int64_t px = canvas.padding_x, py = canvas.padding_y;
    // These are surface coordinates, counted from the corner of the padding, so the cell begins at
    // (px, py). Clearing everything outside it matches the clip that cairo was given above.
    for (std::int64_t y = 0; y < std::int64_t(canvas.height()); ++y) {
      for (std::int64_t x = 0; x < std::int64_t(canvas.width()); ++x) {
        const bool inside = x >= px && y >= py && x < px + w && y < py + h;
        if (!inside) canvas.surface.bytes()[std::size_t(y * canvas.width() + x)] = 0;
      }
    }
    EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << cell.width << "x" << cell.height;
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
