/*
 * Fills straight arms, junctions and dashes as whole-pixel rectangles. Box::lines works out the
 * Bands across both axes, asks reach where the arms stop at the crossing, and then fills the four
 * arms, which may overlap because they are opaque. The dash routines don't use the bands: they
 * split the cell's length into dashes and gaps, and fall back to a solid line when there is too
 * little room.
 */
#include <algorithm>

#include "font/sprite/Box.h"
#include "font/sprite/Saturating.h"

namespace nimbrel::font::sprite {

namespace {

// The rows (or columns) each style of line across a cell `size` long takes;
// the double line's two strokes flank the light band.
struct Bands {
  // For size 10 and thickness 1, light takes [4, 5), heavy [4, 6), and the double strokes [3, 4)
  // and [5, 6). An odd remainder is rounded down, which leaves the extra pixel on the far side.
  Bands(std::uint32_t size, std::uint32_t t)
      : light0(subSat(size, t) / 2),
        light1(addSat(light0, t)),
        heavy0(subSat(size, addSat(t, t)) / 2),
        heavy1(addSat(heavy0, addSat(t, t))),
        double0(subSat(light0, t)),
        double1(addSat(light1, t)) {}
  // Members are initialised in this order, so light0 must stay ahead of light1 and double0, and
  // heavy0 ahead of heavy1.
  std::uint32_t light0, light1, heavy0, heavy1, double0, double1;
};

Box::Style style(std::uint8_t arms, int shift) { return Box::Style((arms >> shift) & 3); }

// Where the arms along one axis stop, given the crossing arms `side_a` and
// `side_b` and the bands across: [0, near_end) and [far_start, size).
struct Reach {
  std::uint32_t near_end;
  std::uint32_t far_start;
};

// The cases are tried in order, and a heavy crossing arm wins: both arms then run through its full
// band. Between two equal crossing arms, arms of differing styles stop at the near edges of the
// light band, so neither shows on the other's side; with no crossing arms they overlap across the
// light band instead. A remaining double arm is crossed to its outer edge, and anything else to
// the light band's far edge.
Reach reach(Box::Style near, Box::Style far, Box::Style side_a, Box::Style side_b, const Bands& across) {
  if (side_a == Box::heavy || side_b == Box::heavy) return {across.heavy1, across.heavy0};
  if (side_a == side_b && near != far) {
    if (side_a == Box::none) return {across.light1, across.light0};
    return {across.light0, across.light1};
  }
  if (side_a == Box::double_ || side_b == Box::double_) return {across.double1, across.double0};
  return {across.light1, across.light0};
}

// A rectangle whose bounds may come out reversed when the line is thicker
// than the cell: filled between them.
void fillBetween(Canvas& canvas, std::uint32_t xa, std::uint32_t xb, std::uint32_t ya, std::uint32_t yb) {
  // In a cell 8 high with thickness 9, the down arm of U+252C starts at row 9 and ends at 8, so
  // rows [8, 9) are filled.
  canvas.fill(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
}

}  // namespace

void Box::lines(const Metrics& metrics, Canvas& canvas, std::uint8_t arms) noexcept {
  const std::uint32_t w = metrics.cell_width;
  const std::uint32_t h = metrics.cell_height;
  const Bands rows(h, metrics.box_thickness);
  const Bands cols(w, metrics.box_thickness);
  const Style up = style(arms, 0), right = style(arms, 2), down = style(arms, 4), left = style(arms, 6);
  // Vertical arms are stopped by the left and right arms, hence the rows; horizontal arms by up
  // and down, hence the columns.
  const Reach vertical = reach(up, down, left, right, rows);
  const Reach horizontal = reach(left, right, up, down, cols);

  // A vertical arm over rows [y0, y1); a double arm's strokes may each stop
  // elsewhere.
  const auto verticalArm = [&](Style s, std::uint32_t y0, std::uint32_t y1, std::uint32_t left_y0,
                               std::uint32_t left_y1, std::uint32_t right_y0, std::uint32_t right_y1) {
    if (s == light) fillBetween(canvas, cols.light0, cols.light1, y0, y1);
    if (s == heavy) fillBetween(canvas, cols.heavy0, cols.heavy1, y0, y1);
    if (s == double_) {
      fillBetween(canvas, cols.double0, cols.light0, left_y0, left_y1);
      fillBetween(canvas, cols.light1, cols.double1, right_y0, right_y1);
    }
  };
  const auto horizontalArm = [&](Style s, std::uint32_t x0, std::uint32_t x1, std::uint32_t upper_x0,
                                 std::uint32_t upper_x1, std::uint32_t lower_x0, std::uint32_t lower_x1) {
    if (s == light) fillBetween(canvas, x0, x1, rows.light0, rows.light1);
    if (s == heavy) fillBetween(canvas, x0, x1, rows.heavy0, rows.heavy1);
    if (s == double_) {
      fillBetween(canvas, upper_x0, upper_x1, rows.double0, rows.light0);
      fillBetween(canvas, lower_x0, lower_x1, rows.light1, rows.double1);
    }
  };

  // Where two double arms meet, the inner strokes stop at each other's
  // inner edge.
  const std::uint32_t up_end = vertical.near_end, down_start = vertical.far_start;
  const std::uint32_t left_end = horizontal.near_end, right_start = horizontal.far_start;
  verticalArm(up, 0, up_end, 0, left == double_ ? rows.light0 : up_end, 0, right == double_ ? rows.light0 : up_end);
  horizontalArm(right, right_start, w, up == double_ ? cols.light1 : right_start, w,
                down == double_ ? cols.light1 : right_start, w);
  // For U+2554 at 11 by 21 with thickness 1, the left stroke starts at row 9, level with the outer
  // horizontal stroke, and the right one at row 11, which leaves row 10 open between the strokes.
  verticalArm(down, down_start, h, left == double_ ? rows.light1 : down_start, h,
              right == double_ ? rows.light1 : down_start, h);
  horizontalArm(left, 0, left_end, 0, up == double_ ? cols.light0 : left_end, 0,
                down == double_ ? cols.light0 : left_end);
}

void Box::dashHorizontal(const Metrics& metrics, Canvas& canvas, std::uint32_t count, std::uint32_t thickness,
                         std::uint32_t preferred_gap) noexcept {
  const std::uint32_t w = metrics.cell_width;
  const std::uint32_t h = metrics.cell_height;
  // Every dash and every gap needs at least one pixel. The solid line that replaces them is light
  // even for a heavy dash.
  if (w < 2 * count) {
    const std::uint32_t y = subSat(h, metrics.box_thickness) / 2;
    canvas.fill(0, y, w, std::int64_t(y) + metrics.box_thickness);
    return;
  }
  // Gaps take at most half the width. Width 10, three dashes and a preferred gap of 4 give a gap
  // of 1 and 7 pixels to share: dashes of 3, 2 and 2.
  const std::uint32_t gap = std::min(preferred_gap, w / (2 * count));
  const std::uint32_t total = w - count * gap;
  const std::uint32_t y = subSat(h, thickness) / 2;
  // Half a gap leads and the rest trails, so the pattern repeats evenly across neighbouring cells.
  std::int64_t x = gap / 2;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t length = total / count + (k < total % count ? 1 : 0);
    canvas.fill(x, y, x + length, std::int64_t(y) + thickness);
    x += std::int64_t(length) + gap;
  }
}

void Box::dashVertical(const Metrics& metrics, Canvas& canvas, std::uint32_t count, std::uint32_t thickness,
                       std::uint32_t preferred_gap) noexcept {
  const std::uint32_t w = metrics.cell_width;
  const std::uint32_t h = metrics.cell_height;
  if (h < 2 * count) {
    const std::uint32_t x = subSat(w, metrics.box_thickness) / 2;
    canvas.fill(x, 0, std::int64_t(x) + metrics.box_thickness, h);
    return;
  }
  const std::uint32_t gap = std::min(preferred_gap, h / (2 * count));
  const std::uint32_t total = h - count * gap;
  const std::uint32_t x = subSat(w, thickness) / 2;
  // No leading half here: the whole last gap falls at the bottom. Height 20 with three dashes and
  // a preferred gap of 4 gives a gap of 3 and dashes at [0, 4), [7, 11) and [14, 17).
  std::int64_t y = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t length = total / count + (k < total % count ? 1 : 0);
    canvas.fill(x, y, std::int64_t(x) + thickness, y + length);
    y += std::int64_t(length) + gap;
  }
}

}  // namespace nimbrel::font::sprite
