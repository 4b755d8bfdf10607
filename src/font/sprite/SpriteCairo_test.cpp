// The anti-aliased sprites against cairo drawing the same shapes from their
// geometry: rounded corners and diagonals as strokes, curly underlines as a
// stroked wave, dotted ones as filled circles.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

#include "font/sprite/Box.h"
#include "font/sprite/Branch.h"
#include "font/sprite/Routines.h"
#include "font/sprite/TestCairo.h"
#include "font/sprite/TestCanvas.h"

namespace nimbrel::font::sprite {
namespace {

using spritetest::boxStroke;
using spritetest::cellMetrics;
using spritetest::drawn;
using spritetest::intersectionOverUnion;
using spritetest::theirs;

struct Cell {
  std::uint32_t width, height, thickness;
};
// Both odd and even sizes and thicknesses, to reach the rounding of the centre lines. 16 × 16 is
// the one square cell; the others are taller than wide.
constexpr Cell cells[] = {{10, 20, 1}, {9, 19, 2}, {20, 40, 3}, {7, 15, 1}, {16, 16, 2}, {33, 70, 4}};

// Rebuilds each corner from its centre lines and compares by overlap, not pixel by pixel, as two
// rasterisers may differ slightly along an anti-aliased edge.
TEST(SpriteCairo, RoundedCornersAreTheStrokedQuarterCurves) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height, t = cell.thickness;
    // Puts the line on whole pixels: 10 wide at thickness 1 gives 0.5 + floor(4.5) = 4.5, inking
    // column 4 alone. The max keeps the slack from going negative when the line is thicker than
    // the cell.
    const double cx = t / 2 + std::floor(std::max(w - t, 0.0) / 2);
    const double cy = t / 2 + std::floor(std::max(h - t, 0.0) / 2);
    const double r = std::min(w, h) / 2;
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
      // ╭ ╮ ╯ ╰: which way the vertical arm and the horizontal arm leave.
      const double down = corner < 2 ? 1 : -1;
      // Corners run clockwise from the upper left, so 0 and 3 are the two whose horizontal arm
      // goes right.
      const double right = corner == 0 || corner == 3 ? 1 : -1;
      const Canvas canvas = drawn(Box::draw, 0x256D + corner, cellMetrics(cell.width, cell.height, cell.thickness));
      const auto cairo = theirs(canvas, [&](cairo_t* cr) {
        // On 10 × 20 at thickness 1 the centre is (4.5, 9.5) and r is 5. For ╭ the line rises from
        // (4.5, 20) to (4.5, 14.5), curves to (9.5, 9.5) with control points a quarter of r from
        // the centre, and runs on to x = 10.
        cairo_move_to(cr, cx, down > 0 ? h : 0);
        cairo_line_to(cr, cx, cy + down * r);
        cairo_curve_to(cr, cx, cy + down * r / 4, cx + right * r / 4, cy, cx + right * r, cy);
        cairo_line_to(cr, right > 0 ? w : 0, cy);
        boxStroke(cr, t);
      });
      EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95)
          << cell.width << "x" << cell.height << " t " << cell.thickness << " corner " << corner;
    }
  }
}

TEST(SpriteCairo, DiagonalsReachPastTheirCorners) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height;
    // The overshoot keeps the slope of the diagonal, so the longer line still passes through the
    // corners: 10 × 20 gives sx = 0.25 and sy = 0.5, the same 1 to 2 as the cell. The longer
    // side's overshoot is half a pixel.
    const double sx = std::min(w / h, 1.0) / 2, sy = std::min(h / w, 1.0) / 2;
    const auto up = [&](cairo_t* cr) {
      cairo_move_to(cr, w + sx, -sy);
      cairo_line_to(cr, -sx, h + sy);
      boxStroke(cr, cell.thickness);
    };
    const auto down = [&](cairo_t* cr) {
      cairo_move_to(cr, -sx, -sy);
      cairo_line_to(cr, w + sx, h + sy);
      boxStroke(cr, cell.thickness);
    };
    const Metrics m = cellMetrics(cell.width, cell.height, cell.thickness);
    // The glyph is drawn twice because theirs needs a canvas as well as the path.
    EXPECT_GE(intersectionOverUnion(drawn(Box::draw, 0x2571, m), theirs(drawn(Box::draw, 0x2571, m), up)), 0.95);
    EXPECT_GE(intersectionOverUnion(drawn(Box::draw, 0x2572, m), theirs(drawn(Box::draw, 0x2572, m), down)), 0.95);
    EXPECT_GE(intersectionOverUnion(drawn(Box::draw, 0x2573, m), theirs(drawn(Box::draw, 0x2573, m),
                                                                      [&](cairo_t* cr) {
                                                                        up(cr);
                                                                        down(cr);
                                                                      })),
              0.95);
  }
}

// Places the underline freely, so a test can put it below the cell's bottom edge.
Metrics underline(std::uint32_t width, std::uint32_t height, std::uint32_t position, std::uint32_t thickness) {
  Metrics m = cellMetrics(width, height);
  m.underline_position = position;
  m.underline_thickness = thickness;
  return m;
}

TEST(SpriteCairo, CurlyUnderlineIsOneStrokedArch) {
  // The last case starts at y = 30 under a cell 28 high, so its wave lies wholly in the padding.
  for (const Metrics& m : {underline(10, 20, 17, 1), underline(9, 19, 16, 2), underline(20, 40, 34, 3),
                           underline(14, 28, 30, 2)}) {
    const Canvas canvas = drawn(drawUnderlineCurly, 0, m);
    const double w = m.cell_width, a = w / std::numbers::pi;
    // Moves the wave up when its height a and the line thickness would not fit above the canvas's
    // bottom edge, padding included.
    const double top = std::min(double(m.underline_position),
                                double(m.cell_height) + canvas.padding_y - a - m.underline_thickness);
    // With w = 10, half is 5 and c is 2. The control points are level with the ends of each curve,
    // so the wave is horizontal at both cell edges and runs smoothly into the next cell's.
    const double bottom = top + a, half = w / 2, c = 0.4 * half;
    const auto cairo = theirs(canvas, [&](cairo_t* cr) {
      cairo_move_to(cr, 0, bottom);
      cairo_curve_to(cr, c, bottom, half - c, top, half, top);
      cairo_curve_to(cr, half + c, top, w - c, bottom, w, bottom);
      cairo_set_line_width(cr, m.underline_thickness);
      // The cap changes with the thickness: butt at 1, round from 2 up.
      cairo_set_line_cap(cr, m.underline_thickness >= 2 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
      cairo_stroke(cr);
    });
    EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << m.cell_width << " t " << m.underline_thickness;
  }
}

TEST(SpriteCairo, DottedUnderlineIsARowOfDiscs) {
  struct Case {
    Metrics metrics;
    int dots;
  };
  // The dot counts are written out, not computed, so a change in how the routine chooses them
  // shows up here.
  for (const Case& c : {Case{underline(10, 20, 17, 1), 4}, Case{underline(9, 19, 16, 2), 2},
                        Case{underline(20, 40, 34, 3), 3}, Case{underline(3, 10, 8, 2), 1}}) {
    const Metrics& m = c.metrics;
    const Canvas canvas = drawn(drawUnderlineDotted, 0, m);
    // Half the diagonal of a square with the thickness as its side: thickness 2 gives a radius of
    // about 1.41, so a dot is taller than the line.
    const double r = m.underline_thickness * std::numbers::sqrt2 / 2;
    // Each dot sits in the middle of an equal share of the width: 4 dots on 10 pixels are 2.5
    // apart, at 1.25, 3.75, 6.25 and 8.75.
    const double spacing = double(m.cell_width) / c.dots;
    const double cy = std::min(m.underline_position + m.underline_thickness / 2.0,
                               double(m.cell_height) + canvas.padding_y - std::ceil(r));
    const auto cairo = theirs(canvas, [&](cairo_t* cr) {
      for (int k = 0; k < c.dots; ++k) {
        // Without a new subpath cairo_arc would join the previous disc to this one with a straight
        // line, as closing a path leaves a current point behind.
        cairo_new_sub_path(cr);
        cairo_arc(cr, spacing * (k + 0.5), cy, r, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
    });
    EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << m.cell_width << " t " << m.underline_thickness;
  }
}

// Relies on an empty path: with no current point cairo treats the first cairo_line_to as a move,
// otherwise it would draw a line from the old point.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

TEST(SpriteCairo, TrianglesAreTheFilledPolygons) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height;
    const Metrics m = cellMetrics(cell.width, cell.height, cell.thickness);
    const std::pair<std::uint32_t, std::function<void(cairo_t*)>> cases[] = {
        {0xE0B0, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {w, h / 2}, {0, h}}); }},
        {0xE0B2, [&](cairo_t* cr) { polygon(cr, {{w, 0}, {0, h / 2}, {w, h}}); }},
        {0xE0B8, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {w, h}, {0, h}}); }},
        {0xE0BA, [&](cairo_t* cr) { polygon(cr, {{w, 0}, {w, h}, {0, h}}); }},
        {0xE0BC, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {w, 0}, {0, h}}); }},
        {0xE0BE, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {w, 0}, {w, h}}); }},
        {0x25E2, [&](cairo_t* cr) { polygon(cr, {{0, h}, {w, h}, {w, 0}}); }},
        {0x25E3, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {0, h}, {w, h}}); }},
        {0x25E4, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {w, 0}, {0, h}}); }},
        {0x25E5, [&](cairo_t* cr) { polygon(cr, {{0, 0}, {w, 0}, {w, h}}); }},
        {0xE0B4,
         [&](cairo_t* cr) {
           // Has to use the same radius and control points as the sprite: 33 × 70 gives r = 33 and
           // a straight edge from y = 33 to 37, while 10 × 20 gives r = 10 and none.
           const double r = std::min(w, h / 2), k = r * 0.5522847498307935;
           cairo_move_to(cr, 0, 0);
           cairo_curve_to(cr, k, 0, r, r - k, r, r);
           cairo_line_to(cr, r, h - r);
           cairo_curve_to(cr, r, h - r + k, k, h, 0, h);
           cairo_close_path(cr);
         }},
    };
    for (const auto& [codepoint, path] : cases) {
      // The geometric shapes lie below U+2600 and the private-use ones far above, so the code
      // point alone picks the routine.
      const DrawFn draw = codepoint < 0x2600 ? drawCornerTriangle : drawPowerline;
      const Canvas canvas = drawn(draw, codepoint, m);
      const auto cairo = theirs(canvas, [&](cairo_t* cr) {
        path(cr);
        cairo_fill(cr);
      });
      EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << std::hex << codepoint << std::dec << " " << cell.width;
    }
  }
}

TEST(SpriteCairo, CirclesAreTheStrokedAndFilledArcs) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height, t = cell.thickness;
    const Metrics m = cellMetrics(cell.width, cell.height, cell.thickness);
    // A stroke reaches half its thickness past the path, so the outlined radius is shorter by that
    // much: 10 × 20 at thickness 1 gives 4.5 and 5, and both circles end 5 from their centre.
    const double outlined = std::min(w, h) / 2 - t / 2, filled = std::min(w, h) / 2;
    struct Case {
      std::uint32_t codepoint;
      double cx, cy, r;
      bool fill;
    };
    // The centres lie on edge midpoints or corners, so only a half or a quarter of each circle
    // falls in the cell.
    const Case cases[] = {{0x1FBE0, w / 2, 0, outlined, false}, {0x1FBE1, w, h / 2, outlined, false},
                          {0x1FBE2, w / 2, h, outlined, false}, {0x1FBE3, 0, h / 2, outlined, false},
                          {0x1FBE8, w / 2, 0, filled, true},    {0x1FBEA, w / 2, h, filled, true},
                          {0x1FBEC, w, 0, filled, true},        {0x1FBEF, 0, 0, filled, true}};
    for (const Case& c : cases) {
      const Canvas canvas = drawn(drawJustifiedCircle, c.codepoint, m);
      const auto cairo = theirs(canvas, [&](cairo_t* cr) {
        cairo_arc(cr, c.cx, c.cy, c.r, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        if (c.fill) {
          cairo_fill(cr);
        } else {
          boxStroke(cr, t);
        }
      });
      EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << std::hex << c.codepoint << std::dec << " " << cell.width;
    }
  }
}

TEST(SpriteCairo, NodesAreTheirArmsAndCircle) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height, t = cell.thickness, half = t / 2;
    const Metrics m = cellMetrics(cell.width, cell.height, cell.thickness);
    const double cx = half + std::floor(std::max(w - t, 0.0) / 2), cy = half + std::floor(std::max(h - t, 0.0) / 2);
    // The distance to the nearest edge, which keeps the circle in the cell although the centre may
    // be off by half a pixel: 10 × 20 at thickness 1 has cx = 4.5, so r is 4.5 and not 5.
    const double r = std::min({cx, cy, w - cx, h - cy});
    // U+F60C: all four arms and a disc; U+F60D: the same with a ring.
    for (const std::uint32_t codepoint : {0xF60Cu, 0xF60Du}) {
      const bool disc = codepoint == 0xF60C;
      const Canvas canvas = drawn(drawBranch, codepoint, m);
      const auto cairo = theirs(canvas, [&](cairo_t* cr) {
        // Each arm ends on the middle of the ring.
        const double reach = r - half;
        // Continuing that example, reach is 4 and the upper arm covers y from 0 to 5.5,
        // overlapping the ring's inner half so that no seam shows between them.
        cairo_rectangle(cr, cx - half, 0, t, cy - reach);
        cairo_rectangle(cr, cx - half, cy + reach, t, h - cy - reach);
        cairo_rectangle(cr, 0, cy - half, cx - reach, t);
        cairo_rectangle(cr, cx + reach, cy - half, w - cx - reach, t);
        // Filling here also clears the path; otherwise the arc below would be joined to the last
        // rectangle by a line.
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, disc ? r : r - half, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        if (disc) {
          cairo_fill(cr);
        } else {
          boxStroke(cr, t);
        }
      });
      EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << std::hex << codepoint << std::dec << " " << cell.width;
    }
  }
}

// The quarter of the ellipse whose box is [x0, x0 + 2·rx] × [y0, y0 + 2·ry],
// inset by s at its ends, in the coordinates cairo is drawing in.
void ellipseQuarter(cairo_t* cr, int q, double x0, double y0, double rx, double ry, double s) {
  constexpr double kappa = 0.5522847498307935;
  const double mx = x0 + rx, my = y0 + ry;
  // Only the outermost points move in by s; the middle lines mx and my stay. For q = 0 in a box at
  // (0, 0) with radii 20 and 40 and s = 0.5, the curve runs from (20, 0.5) to (0.5, 40).
  const double sx = q % 2 ? x0 + 2 * rx - s : x0 + s, sy = q >= 2 ? y0 + 2 * ry - s : y0 + s;
  // The control points are measured with the full radii, not the inset ones, so the curve is not
  // quite an ellipse with radii smaller by s.
  const double kx = q % 2 ? mx + kappa * rx : mx - kappa * rx, ky = q >= 2 ? my + kappa * ry : my - kappa * ry;
  // Each quarter begins with a move, so several can be gathered in one path and stroked together.
  if (q >= 2) {
    cairo_move_to(cr, sx, my);
    cairo_curve_to(cr, sx, ky, kx, sy, mx, sy);
  } else {
    cairo_move_to(cr, mx, sy);
    cairo_curve_to(cr, kx, sy, sx, ky, sx, my);
  }
}

// The sixteen circle pieces laid out as their 4 × 4 block against cairo
// stroking both circles across the whole block: no gap at a cell seam.
TEST(SpriteCairo, CirclePiecesJoinAcrossTheirBlock) {
  for (const Cell& cell : cells) {
    const int w = int(cell.width), h = int(cell.height);
    const double t = cell.thickness;
    const Metrics m = cellMetrics(cell.width, cell.height, cell.thickness);
    const int columns[] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    std::vector<std::uint8_t> block(std::size_t(16 * w * h));
    for (std::uint32_t k = 0; k < 16; ++k) {
      const Canvas canvas = drawn(drawCircleSegment, 0x1CC30 + k, m);
      // Pieces are numbered row by row: k = 6 is column 2, row 1, so on a 10 × 20 cell it starts
      // at (20, 20).
      const int bx = columns[k] * w, by = int(k / 4) * h;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Copies only the pixels within the cell, so ink a piece left in its padding cannot hide
          // a gap at a seam.
          block[std::size_t((by + y) * 4 * w + bx + x)] = spritetest::at(canvas, x, y);
        }
      }
    }
    const auto cairo = theirs(4 * w, 4 * h, 0, 0, [&](cairo_t* cr) {
      for (int q = 0; q < 4; ++q) {
        // The outer ellipse fills the whole block of 4 × 4 cells; the inner one has half its radii
        // and fills the middle 2 × 2 cells.
        ellipseQuarter(cr, q, 0, 0, 2.0 * w, 2.0 * h, t / 2);
        ellipseQuarter(cr, q, w, h, w, h, t / 2);
      }
      boxStroke(cr, t);
    });
    EXPECT_GE(intersectionOverUnion(block, cairo), 0.95) << cell.width << "x" << cell.height;
  }
}

TEST(SpriteCairo, HalfEllipsesAreTwoStrokedQuarters) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height, t = cell.thickness;
    const Metrics m = cellMetrics(cell.width, cell.height, cell.thickness);
    for (const std::uint32_t codepoint : {0x1CE0Bu, 0x1CE0Cu}) {
      const bool left = codepoint == 0x1CE0B;
      const Canvas canvas = drawn(drawHalfEllipse, codepoint, m);
      const auto cairo = theirs(canvas, [&](cairo_t* cr) {
        // The ellipse is two cells wide, so the cell shows one half of it. The left half has its
        // box start at 0 and uses quarters 0 and 2; the right half shifts the box back by w, which
        // brings quarters 1 and 3 into the cell.
        ellipseQuarter(cr, left ? 0 : 1, left ? 0 : -w, 0, w, h / 2, t / 2);
        ellipseQuarter(cr, left ? 2 : 3, left ? 0 : -w, 0, w, h / 2, t / 2);
        boxStroke(cr, t);
      });
      EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << std::hex << codepoint << std::dec << " " << cell.width;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
