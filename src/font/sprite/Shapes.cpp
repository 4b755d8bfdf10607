/*
 * Paints polygons and line segments given in cell coordinates as anti-aliased paths, and turns a
 * drawn shape into its negative within the cell.
 */
#include "font/sprite/Blocks.h"
#include "font/sprite/CellShapes.h"

namespace nimbrel::font::sprite::shapes {

Result<void> fillPolygon(Canvas& canvas, std::span<const raster::Point> points, std::uint8_t alpha) noexcept {
  // Needed before front(), which is undefined on an empty span.
  if (points.empty()) return {};
  CellPath cell(canvas);
  TRY(cell.moveTo(points.front().x, points.front().y));
  for (const raster::Point& p : points.subspan(1)) TRY(cell.lineTo(p.x, p.y));
  TRY(cell.close());
  // The pixel carries the caller's alpha, so a polygon can be painted partly transparent.
  const raster::Pattern paint = raster::Pattern::ofPixel({alpha, raster::PixelFormat::alpha8});
  return raster::fillPath(canvas.allocator, canvas.surface, paint, cell.path.nodes(), raster::FillOptions{});
}

Result<void> strokeSegment(Canvas& canvas, const Metrics& metrics, raster::Point from, raster::Point to) noexcept {
  CellPath cell(canvas);
  TRY(cell.moveTo(from.x, from.y));
  TRY(cell.lineTo(to.x, to.y));
  return cell.stroke(metrics.box_thickness);
}

// Sets each side of the clip to the canvas's padding, which leaves exactly the cell.
void clipToCell(Canvas& canvas) noexcept {
  canvas.clip = {.top = canvas.padding_y, .left = canvas.padding_x, .right = canvas.padding_x,
                 .bottom = canvas.padding_y};
}

// The shape must already be drawn, since what is inverted is the canvas as it stands.
void invertCell(Canvas& canvas) noexcept {
  canvas.invert();
  clipToCell(canvas);
}

}  // namespace nimbrel::font::sprite::shapes
