#include <algorithm>

#include "font/sprite/Box.h"
#include "font/sprite/Saturating.h"
#include "font/sprite/raster/Stroke.h"

namespace nimbrel::font::sprite {

namespace {

// A path in cell coordinates, placed on the canvas by the padding.
struct CellPath {
  explicit CellPath(Canvas& c) : canvas(c) {
    path.transformation.tx = canvas.padding_x;
    path.transformation.ty = canvas.padding_y;
  }
  ~CellPath() { path.release(canvas.allocator); }

  Result<void> stroke(std::uint32_t line_width) {
    raster::StrokeOptions options;
    options.lineWidth = line_width;
    options.lineCap = raster::LineCap::butt;
    options.lineJoin = raster::LineJoin::miter;
    options.miterLimit = 10;
    options.tolerance = 0.1;
    options.antiAlias = raster::AntiAliasMode::span;
    const raster::Pattern opaque = raster::Pattern::ofPixel({255, raster::PixelFormat::alpha8});
    return raster::strokePath(canvas.allocator, canvas.surface, opaque, path.nodes(), options);
  }

  Canvas& canvas;
  raster::Path path;
};

Result<void> segment(const Metrics& metrics, Canvas& canvas, double x0, double y0, double x1, double y1) {
  CellPath cell(canvas);
  TRY(cell.path.moveTo(canvas.allocator, x0, y0));
  TRY(cell.path.lineTo(canvas.allocator, x1, y1));
  return cell.stroke(metrics.box_thickness);
}

// How far past a corner a diagonal's ends reach, so that butt ends cover
// the corners and diagonals of neighbouring cells join.
struct Overshoot {
  explicit Overshoot(const Metrics& metrics) {
    const double w = metrics.cell_width;
    const double h = metrics.cell_height;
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
  const double cx = t / 2.0 + subSat(metrics.cell_width, t) / 2;
  const double cy = t / 2.0 + subSat(metrics.cell_height, t) / 2;
  const double r = std::min(w, h) / 2;
  // Towards the vertical arm's edge, and towards the horizontal arm's.
  const double dy = corner == Corner::down_right || corner == Corner::down_left ? 1 : -1;
  const double dx = corner == Corner::down_right || corner == Corner::up_right ? 1 : -1;
  CellPath cell(canvas);
  Allocator& a = canvas.allocator;
  TRY(cell.path.moveTo(a, cx, dy > 0 ? h : 0));
  TRY(cell.path.lineTo(a, cx, cy + dy * r));
  TRY(cell.path.curveTo(a, cx, cy + dy * r / 4, cx + dx * r / 4, cy, cx + dx * r, cy));
  TRY(cell.path.lineTo(a, dx > 0 ? w : 0, cy));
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
