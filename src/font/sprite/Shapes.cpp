#include "font/sprite/Blocks.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Stroke.h"

namespace nimbrel::font::sprite::shapes {

namespace {

// A path in cell coordinates, placed on the canvas by the padding and
// released on every outcome.
struct CellPath {
  explicit CellPath(Canvas& c) : canvas(c) {
    path.transformation.tx = canvas.padding_x;
    path.transformation.ty = canvas.padding_y;
  }
  ~CellPath() { path.release(canvas.allocator); }
  Canvas& canvas;
  raster::Path path;
};

}  // namespace

Result<void> fillPolygon(Canvas& canvas, std::span<const raster::Point> points, std::uint8_t alpha) noexcept {
  if (points.empty()) return {};
  CellPath cell(canvas);
  Allocator& a = canvas.allocator;
  TRY(cell.path.moveTo(a, points.front().x, points.front().y));
  for (const raster::Point& p : points.subspan(1)) TRY(cell.path.lineTo(a, p.x, p.y));
  TRY(cell.path.close(a));
  const raster::Pattern paint = raster::Pattern::ofPixel({alpha, raster::PixelFormat::alpha8});
  return raster::fillPath(a, canvas.surface, paint, cell.path.nodes(), raster::FillOptions{});
}

Result<void> strokeSegment(Canvas& canvas, const Metrics& metrics, raster::Point from, raster::Point to) noexcept {
  CellPath cell(canvas);
  Allocator& a = canvas.allocator;
  TRY(cell.path.moveTo(a, from.x, from.y));
  TRY(cell.path.lineTo(a, to.x, to.y));
  raster::StrokeOptions options;
  options.lineWidth = metrics.box_thickness;
  options.lineCap = raster::LineCap::butt;
  options.lineJoin = raster::LineJoin::miter;
  options.miterLimit = 10;
  options.tolerance = 0.1;
  options.antiAlias = raster::AntiAliasMode::span;
  const raster::Pattern opaque = raster::Pattern::ofPixel({255, raster::PixelFormat::alpha8});
  return raster::strokePath(a, canvas.surface, opaque, cell.path.nodes(), options);
}

void clipToCell(Canvas& canvas) noexcept {
  canvas.clip = {.top = canvas.padding_y, .left = canvas.padding_x, .right = canvas.padding_x,
                 .bottom = canvas.padding_y};
}

void invertCell(Canvas& canvas) noexcept {
  canvas.invert();
  clipToCell(canvas);
}

}  // namespace nimbrel::font::sprite::shapes
