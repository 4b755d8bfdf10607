// Legacy computing circles and arcs: circles centred on an edge or corner of
// the cell and pieces of ellipses spread over several cells, of which only
// the part inside the cell is kept.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "font/sprite/CellShapes.h"
#include "font/sprite/Routines.h"

namespace nimbrel::font::sprite {

namespace {

// Whatever is drawn into the padding is no part of these glyphs.
void clipToCell(Canvas& canvas) noexcept {
  canvas.clip = {.top = canvas.padding_y, .left = canvas.padding_x, .right = canvas.padding_x,
                 .bottom = canvas.padding_y};
}

// A failing circle ends only itself: the glyph goes on without it.
void circle(Canvas& canvas, const Metrics& metrics, double xc, double yc, double r, bool filled) noexcept {
  CellContext context(canvas, metrics.box_thickness);
  raster::Path::Sink sink(context.path, context.allocator);
  const double tolerance = std::max(context.tolerance, 0.001);
  if (!raster::Path::arc(sink, context.path.transformation, tolerance, xc, yc, r, 0, 2 * std::numbers::pi)) return;
  if (!context.path.close(context.allocator)) return;
  observePath(context.path);
  (void)(filled ? context.fill() : context.stroke());
}

double outlinedRadius(const Metrics& metrics) noexcept {
  return std::min(metrics.cell_width, metrics.cell_height) / 2.0 - metrics.box_thickness / 2.0;
}

void strokeCircleAtTop(const Metrics& metrics, Canvas& canvas) noexcept {
  clipToCell(canvas);
  circle(canvas, metrics, metrics.cell_width / 2.0, 0, outlinedRadius(metrics), false);
}

void strokeCircleAtRight(const Metrics& metrics, Canvas& canvas) noexcept {
  clipToCell(canvas);
  circle(canvas, metrics, metrics.cell_width, metrics.cell_height / 2.0, outlinedRadius(metrics), false);
}

void strokeCircleAtBottom(const Metrics& metrics, Canvas& canvas) noexcept {
  clipToCell(canvas);
  circle(canvas, metrics, metrics.cell_width / 2.0, metrics.cell_height, outlinedRadius(metrics), false);
}

void strokeCircleAtLeft(const Metrics& metrics, Canvas& canvas) noexcept {
  clipToCell(canvas);
  circle(canvas, metrics, 0, metrics.cell_height / 2.0, outlinedRadius(metrics), false);
}

// Half the cell, centred along the edge it stands on.
void quarterBlock(const Metrics& metrics, Canvas& canvas, std::uint32_t which) noexcept {
  const std::int64_t w = metrics.cell_width, h = metrics.cell_height;
  const std::int64_t hw = (w + 1) / 2, hh = (h + 1) / 2;
  if (hw == 0 || hh == 0) return;
  const std::int64_t ox = (w - hw) / 2, oy = (h - hh) / 2;
  switch (which) {
    case 0:
      return canvas.fill(ox, 0, ox + hw, hh);
    case 1:
      return canvas.fill(ox, h - hh, ox + hw, h);
    case 2:
      return canvas.fill(0, oy, hw, oy + hh);
    default:
      return canvas.fill(w - hw, oy, w, oy + hh);
  }
}

// Where the filled circles of U+1FBE8 to U+1FBEF stand, in halves of the
// cell's width and height.
constexpr std::array<std::array<std::uint8_t, 2>, 8> filled_centres = {{
    {1, 0}, {2, 1}, {1, 2}, {0, 1}, {2, 0}, {0, 2}, {2, 2}, {0, 0},
}};

struct Quarter {
  std::uint8_t q;
  std::uint8_t ox, oy;
  double rx, ry;
};

// U+1CC30 to U+1CC3F: a circle of radius two cells round the middle of a
// 4 × 4 block on its border cells, and one of radius one cell on its middle
// cells.
constexpr std::array<Quarter, 16> circle_segments = {{
    {0, 0, 0, 2, 2}, {0, 1, 0, 2, 2}, {1, 2, 0, 2, 2}, {1, 3, 0, 2, 2},
    {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1}, {1, 1, 0, 1, 1}, {1, 3, 1, 2, 2},
    {2, 0, 2, 2, 2}, {2, 0, 1, 1, 1}, {3, 1, 1, 1, 1}, {3, 3, 2, 2, 2},
    {2, 0, 3, 2, 2}, {2, 1, 3, 2, 2}, {3, 2, 3, 2, 2}, {3, 3, 3, 2, 2},
}};

}  // namespace

Result<void> strokeEllipseQuarter(Canvas& canvas, double w, double h, const Metrics& metrics, std::uint8_t q,
                                  double ox, double oy, double rx, double ry) noexcept {
  clipToCell(canvas);
  constexpr double kappa = 0.5522847498307935;
  const double x0 = ox * w, y0 = oy * h, RX = rx * w, RY = ry * h, s = metrics.box_thickness / 2.0;
  // The end points lie half a line inside the ellipse's box so that the
  // stroke stays within it; the control points keep the full radii.
  const bool right = q == 1 || q == 3, lower = q >= 2;
  const double side_x = right ? 2 * RX - s - x0 : s - x0;
  const double side_y = lower ? 2 * RY - s - y0 : s - y0;
  const double kx = right ? RX + kappa * RX - x0 : RX - kappa * RX - x0;
  const double ky = lower ? RY + kappa * RY - y0 : RY - kappa * RY - y0;
  const double mid_x = RX - x0, mid_y = RY - y0;
  CellPath cell(canvas);
  if (lower) {
    TRY(cell.moveTo(side_x, mid_y));
    TRY(cell.curveTo(side_x, ky, kx, side_y, mid_x, side_y));
  } else {
    TRY(cell.moveTo(mid_x, side_y));
    TRY(cell.curveTo(kx, side_y, side_x, ky, side_x, mid_y));
  }
  return cell.stroke(metrics.box_thickness);
}

Result<void> drawJustifiedCircle(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                 Metrics metrics) noexcept {
  const std::uint32_t k = codepoint - 0x1FBE0;
  switch (k) {
    case 0:
      strokeCircleAtTop(metrics, canvas);
      return {};
    case 1:
      strokeCircleAtRight(metrics, canvas);
      return {};
    case 2:
      strokeCircleAtBottom(metrics, canvas);
      return {};
    case 3:
      strokeCircleAtLeft(metrics, canvas);
      return {};
    case 4:
    case 5:
    case 6:
    case 7:
      quarterBlock(metrics, canvas, k - 4);
      return {};
    default: {
      clipToCell(canvas);
      const auto [cx, cy] = filled_centres[(k - 8) % filled_centres.size()];
      const double r = std::min(metrics.cell_width, metrics.cell_height) / 2.0;
      circle(canvas, metrics, cx * (metrics.cell_width / 2.0), cy * (metrics.cell_height / 2.0), r, true);
      return {};
    }
  }
}

Result<void> drawTwoHalfCircles(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                Metrics metrics) noexcept {
  if (codepoint == 0x1CE00) {
    strokeCircleAtLeft(metrics, canvas);
    strokeCircleAtRight(metrics, canvas);
  } else {
    strokeCircleAtTop(metrics, canvas);
    strokeCircleAtBottom(metrics, canvas);
  }
  return {};
}

Result<void> drawCircleSegment(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                               Metrics metrics) noexcept {
  const Quarter& s = circle_segments[(codepoint - 0x1CC30) % circle_segments.size()];
  return strokeEllipseQuarter(canvas, width, height, metrics, s.q, s.ox, s.oy, s.rx, s.ry);
}

Result<void> drawHalfEllipse(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                             Metrics metrics) noexcept {
  const bool left = codepoint == 0x1CE0B;
  const double ox = left ? 0 : 1;
  TRY(strokeEllipseQuarter(canvas, width, height, metrics, left ? 0 : 1, ox, 0, 1, 0.5));
  return strokeEllipseQuarter(canvas, width, height, metrics, left ? 2 : 3, ox, 0, 1, 0.5);
}

}  // namespace nimbrel::font::sprite
