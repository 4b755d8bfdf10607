// The anti-aliased sprites against cairo drawing the same shapes from their
// geometry: rounded corners and diagonals as strokes, curly underlines as a
// stroked wave, dotted ones as filled circles.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "font/sprite/Box.h"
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
constexpr Cell cells[] = {{10, 20, 1}, {9, 19, 2}, {20, 40, 3}, {7, 15, 1}, {16, 16, 2}, {33, 70, 4}};

TEST(SpriteCairo, RoundedCornersAreTheStrokedQuarterCurves) {
  for (const Cell& cell : cells) {
    const double w = cell.width, h = cell.height, t = cell.thickness;
    const double cx = t / 2 + std::floor(std::max(w - t, 0.0) / 2);
    const double cy = t / 2 + std::floor(std::max(h - t, 0.0) / 2);
    const double r = std::min(w, h) / 2;
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
      // ╭ ╮ ╯ ╰: which way the vertical arm and the horizontal arm leave.
      const double down = corner < 2 ? 1 : -1;
      const double right = corner == 0 || corner == 3 ? 1 : -1;
      const Canvas canvas = drawn(Box::draw, 0x256D + corner, cellMetrics(cell.width, cell.height, cell.thickness));
      const auto cairo = theirs(canvas, [&](cairo_t* cr) {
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

Metrics underline(std::uint32_t width, std::uint32_t height, std::uint32_t position, std::uint32_t thickness) {
  Metrics m = cellMetrics(width, height);
  m.underline_position = position;
  m.underline_thickness = thickness;
  return m;
}

TEST(SpriteCairo, CurlyUnderlineIsOneStrokedArch) {
  for (const Metrics& m : {underline(10, 20, 17, 1), underline(9, 19, 16, 2), underline(20, 40, 34, 3),
                           underline(14, 28, 30, 2)}) {
    const Canvas canvas = drawn(drawUnderlineCurly, 0, m);
    const double w = m.cell_width, a = w / std::numbers::pi;
    const double top = std::min(double(m.underline_position),
                                double(m.cell_height) + canvas.padding_y - a - m.underline_thickness);
    const double bottom = top + a, half = w / 2, c = 0.4 * half;
    const auto cairo = theirs(canvas, [&](cairo_t* cr) {
      cairo_move_to(cr, 0, bottom);
      cairo_curve_to(cr, c, bottom, half - c, top, half, top);
      cairo_curve_to(cr, half + c, top, w - c, bottom, w, bottom);
      cairo_set_line_width(cr, m.underline_thickness);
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
  for (const Case& c : {Case{underline(10, 20, 17, 1), 4}, Case{underline(9, 19, 16, 2), 2},
                        Case{underline(20, 40, 34, 3), 3}, Case{underline(3, 10, 8, 2), 1}}) {
    const Metrics& m = c.metrics;
    const Canvas canvas = drawn(drawUnderlineDotted, 0, m);
    const double r = m.underline_thickness * std::numbers::sqrt2 / 2;
    const double spacing = double(m.cell_width) / c.dots;
    const double cy = std::min(m.underline_position + m.underline_thickness / 2.0,
                               double(m.cell_height) + canvas.padding_y - std::ceil(r));
    const auto cairo = theirs(canvas, [&](cairo_t* cr) {
      for (int k = 0; k < c.dots; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, spacing * (k + 0.5), cy, r, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
    });
    EXPECT_GE(intersectionOverUnion(canvas, cairo), 0.95) << m.cell_width << " t " << m.underline_thickness;
  }
}

}  // namespace
}  // namespace nimbrel::font::sprite
