// Smooth mosaics and triangular blocks: anti-aliased polygons through fixed
// points on the cell's edges.

#include <cmath>
#include <string_view>

#include "font/sprite/Blocks.h"

namespace nimbrel::font::sprite {

namespace {

// The points each of U+1FB3C to U+1FB67 joins, by index: 0 is the top-left
// corner, then down the left edge, along the bottom, up the right edge and
// back along the top.
constexpr std::string_view mosaic_points[] = {
    "234",   "235",  "134",   "135",  "034",  "13589", "1358", "23589", "2358", "3589", "2357",
    "456",   "356",  "457",   "357",  "458",  "03579", "0357", "03569", "0356", "0359", "1356",
    "02458", "0258", "01458", "0158", "0458", "019",   "018",  "029",   "028",  "039",  "0278",
    "03468", "0368", "03478", "0378", "0348", "789",   "078",  "689",   "068",  "589",  "0168",
};

}  // namespace

Result<void> drawSmoothMosaic(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                              Metrics metrics) noexcept {
  const double w = metrics.cell_width, h = metrics.cell_height;
  const double third = h * 0.3333333333333333, two_thirds = h * 0.6666666666666666;
  const raster::Point edge_points[10] = {{0, 0}, {0, third}, {0, two_thirds}, {0, h},          {w * 0.5, h},
                                         {w, h}, {w, two_thirds}, {w, third}, {w, 0},           {w * 0.5, 0}};
  raster::Point polygon[10];
  std::size_t count = 0;
  for (const char index : mosaic_points[codepoint - 0x1FB3C]) polygon[count++] = edge_points[index - '0'];
  return shapes::fillPolygon(canvas, std::span(polygon, count));
}

Result<void> drawEdgeTriangle(Canvas& canvas, const Metrics& metrics, Edge edge) noexcept {
  const double w = metrics.cell_width, h = metrics.cell_height;
  const raster::Point centre{std::round(w / 2), std::round(h / 2)};
  raster::Point triangle[3];
  switch (edge) {
    case Edge::left:
      triangle[0] = {0, 0}, triangle[1] = {0, h};
      break;
    case Edge::upper:
      triangle[0] = {0, 0}, triangle[1] = {w, 0};
      break;
    case Edge::right:
      triangle[0] = {w, 0}, triangle[1] = {w, h};
      break;
    case Edge::lower:
      triangle[0] = {0, h}, triangle[1] = {w, h};
      break;
  }
  triangle[2] = centre;
  return shapes::fillPolygon(canvas, triangle);
}

Result<void> drawTriangleBlock(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                               Metrics metrics) noexcept {
  const std::uint32_t i = codepoint - 0x1FB68;
  TRY(drawEdgeTriangle(canvas, metrics, Edge(i % 4)));
  // The first four are the cell without the triangle.
  if (i < 4) shapes::invertCell(canvas);
  return {};
}

}  // namespace nimbrel::font::sprite
