/*
 * Strokes the rounded corners and diagonals as paths in cell coordinates, at the light thickness.
 * The diagonals go through segment, with Overshoot lengthening the line at both ends. arc hands a
 * failure to its caller, while the diagonals discard segment's result.
 */
#include <algorithm>

#include "font/sprite/Box.h"
#include "font/sprite/CellShapes.h"
#include "font/sprite/Saturating.h"

namespace nimbrel::font::sprite {

namespace {

Result<void> segment(const Metrics& metrics, Canvas& canvas, double x0, double y0, double x1, double y1) {
  CellPath cell(canvas);
  TRY(cell.moveTo(x0, y0));
  TRY(cell.lineTo(x1, y1));
  return cell.stroke(metrics.box_thickness);
}

// How far past a corner a diagonal's ends reach, so that butt ends cover
// the corners and diagonals of neighbouring cells join.
struct Overshoot {
  explicit Overshoot(const Metrics& metrics) {
    const double w = metrics.cell_width;
    const double h = metrics.cell_height;
    // Both overshoots keep the slope h / w, so the longer line still runs through the corners: a
    // 10 by 20 cell gives x 0.25 and y 0.5.
    x = std::min(w / h, 1.0) / 2;
    y = std::min(h / w, 1.0) / 2;
  }
  double x, y;
};

}  // namespace

Result<void> Box::arc(const Metrics& metrics, Canvas& canvas, Corner corner) noexcept {
  const std::uint32_t t = metrics.box_thickness;
  const double w = metrics.cell_width;
  const double h = metrics.cell_height;
  // The middle of the light band, its start rounded down as in Bands so that the ends meet
  // straight arms: width 10 and thickness 1 give 4.5.
  const double cx = t / 2.0 + subSat(metrics.cell_width, t) / 2;
  const double cy = t / 2.0 + subSat(metrics.cell_height, t) / 2;
  const double r = std::min(w, h) / 2;
  // Towards the vertical arm's edge, and towards the horizontal arm's.
  const double dy = corner == Corner::down_right || corner == Corner::down_left ? 1 : -1;
  const double dx = corner == Corner::down_right || corner == Corner::up_right ? 1 : -1;
  CellPath cell(canvas);
  TRY(cell.moveTo(cx, dy > 0 ? h : 0));
  TRY(cell.lineTo(cx, cy + dy * r));
  // At 10 by 20 with thickness 1, r is 5 and down_right curves from (4.5, 14.5) to (9.5, 9.5).
  TRY(cell.curveTo(cx, cy + dy * r / 4, cx + dx * r / 4, cy, cx + dx * r, cy));
  TRY(cell.lineTo(dx > 0 ? w : 0, cy));
  return cell.stroke(t);
}

void Box::diagonalUp(const Metrics& metrics, Canvas& canvas) noexcept {
  const Overshoot o(metrics);
  const double w = metrics.cell_width;
  const double h = metrics.cell_height;
  (void)segment(metrics, canvas, w + o.x, -o.y, -o.x, h + o.y);
}

void Box::diagonalDown(const Metrics& metrics, Canvas& canvas) noexcept {
  const Overshoot o(metrics);
  const double w = metrics.cell_width;
  const double h = metrics.cell_height;
  (void)segment(metrics, canvas, -o.x, -o.y, w + o.x, h + o.y);
}

}  // namespace nimbrel::font::sprite
