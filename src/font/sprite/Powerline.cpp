// Powerline separators and the half-cell triangles: anti-aliased polygons,
// strokes and half discs running from edge to edge of the cell.

#include <algorithm>

#include "font/sprite/Box.h"
#include "font/sprite/CellShapes.h"
#include "font/sprite/Routines.h"

namespace nimbrel::font::sprite {

namespace {

using raster::Point;

// Each point goes in through lineTo, the first one too, so the polygon starts there without a
// moveTo. Callers leave the closing edge out of their list because close adds it; nothing is
// painted until the whole path is built.
Result<void> fillPolygon(Canvas& canvas, std::initializer_list<Point> points) noexcept {
  CellPath cell(canvas);
  for (const Point& p : points) TRY(cell.lineTo(p.x, p.y));
  TRY(cell.close());
  return cell.fill();
}

// Builds the same closed path as fillPolygon, but innerStroke lays the line inside the edge, so no
// ink falls where the filled shape has none.
Result<void> outlinePolygon(Canvas& canvas, const Metrics& metrics, std::initializer_list<Point> points) noexcept {
  CellPath cell(canvas);
  for (const Point& p : points) TRY(cell.lineTo(p.x, p.y));
  TRY(cell.close());
  return cell.innerStroke(metrics.box_thickness);
}

// Against the left edge: two quarter circles of radius min(w, h/2) joined
// by a straight edge at x = radius (none when the radius is h/2).
Result<void> rightHalfDisc(Canvas& canvas, const Metrics& metrics, double w, double h, bool outline) noexcept {
  // The usual control-point distance for drawing a quarter circle of radius 1 as one cubic curve:
  // with r = 10 the first curve leaves (0, 0) towards (5.52, 0) and comes into (10, 10) from (10,
  // 4.48).
  constexpr double kappa = 0.5522847498307935;
  // On a 20 × 20 sprite r is 10, so the shape ends at x = 10 and the rest of the width stays
  // empty.
  const double r = std::min(w, h / 2), k = r * kappa;
  CellPath cell(canvas);
  TRY(cell.moveTo(0, 0));
  TRY(cell.curveTo(k, 0, r, r - k, r, r));
  TRY(cell.lineTo(r, h - r));
  TRY(cell.curveTo(r, h - r + k, k, h, 0, h));
  // The path is still open here, so the left edge is not one of its segments; only the fill closes
  // it.
  if (outline) return cell.innerStroke(metrics.box_thickness);
  TRY(cell.close());
  return cell.fill();
}

// The path stays open, leaving just the two slanted lines that meet at (w, h / 2).
Result<void> strokeArrow(Canvas& canvas, const Metrics& metrics, double w, double h) noexcept {
  CellPath cell(canvas);
  TRY(cell.moveTo(0, 0));
  TRY(cell.lineTo(w, h / 2));
  TRY(cell.lineTo(0, h));
  return cell.stroke(metrics.box_thickness);
}

// A cell filled but for a notch pointing left from the right edge to the
// centre and a slit a line high from its tip to the left edge.
Result<void> notchedBlock(Canvas& canvas, const Metrics& metrics, double w, double h) noexcept {
  // Dividing by 2.0 keeps the half pixel of an odd thickness: at thickness 1 on a 20 high sprite
  // the slit runs from y = 9.5 to 10.5.
  const double s = metrics.box_thickness / 2.0;
  // On 10 × 20 at thickness 1 this is (0, 0), (10, 0), (5, 9.5), (0, 9.5); the second polygon is
  // its reflection in the middle row, and the gap between their slanted sides is the notch.
  TRY(fillPolygon(canvas, {{0, 0}, {w, 0}, {w / 2, h / 2 - s}, {0, h / 2 - s}}));
  return fillPolygon(canvas, {{0, h}, {w, h}, {w / 2, h / 2 + s}, {0, h / 2 + s}});
}

}  // namespace

// The corners may run in either direction; the callers below use both.
Result<void> fillTriangle(Canvas& canvas, double x0, double y0, double x1, double y1, double x2,
                          double y2) noexcept {
  return fillPolygon(canvas, {{x0, y0}, {x1, y1}, {x2, y2}});
}

// Takes w and h from the sprite, not from the metrics, so a glyph two cells wide gets a shape
// stretched over both. A code point without a case succeeds with nothing drawn.
Result<void> drawPowerline(std::uint32_t codepoint, Canvas& canvas, std::uint32_t width, std::uint32_t height,
                           Metrics metrics) noexcept {
  const double w = width, h = height;
  switch (codepoint) {
    case 0xE0B0:
      return fillTriangle(canvas, 0, 0, w, h / 2, 0, h);
    case 0xE0B1:
      return strokeArrow(canvas, metrics, w, h);
    case 0xE0B2:
      return fillTriangle(canvas, w, 0, 0, h / 2, w, h);
    case 0xE0B3:
      // The flip mirrors what is on the canvas, so the right-pointing shape must be drawn first
      // and be alone there; a failed stroke returns before it.
      TRY(strokeArrow(canvas, metrics, w, h));
      return canvas.flipHorizontal();
    case 0xE0B4:
      return rightHalfDisc(canvas, metrics, w, h, false);
    case 0xE0B5:
      return rightHalfDisc(canvas, metrics, w, h, true);
    case 0xE0B6:
      TRY(rightHalfDisc(canvas, metrics, w, h, false));
      return canvas.flipHorizontal();
    case 0xE0B7:
      TRY(rightHalfDisc(canvas, metrics, w, h, true));
      return canvas.flipHorizontal();
    case 0xE0B8:
      return fillTriangle(canvas, 0, 0, w, h, 0, h);
    case 0xE0B9:
    case 0xE0BF:
      Box::diagonalDown(metrics, canvas);
      return {};
    case 0xE0BA:
      return fillTriangle(canvas, w, 0, w, h, 0, h);
    case 0xE0BB:
    case 0xE0BD:
      Box::diagonalUp(metrics, canvas);
      return {};
    case 0xE0BC:
      return fillTriangle(canvas, 0, 0, w, 0, 0, h);
    case 0xE0BE:
      return fillTriangle(canvas, 0, 0, w, 0, w, h);
    case 0xE0D2:
      return notchedBlock(canvas, metrics, w, h);
    case 0xE0D4:
      TRY(notchedBlock(canvas, metrics, w, h));
      return canvas.flipHorizontal();
    default:
      return {};
  }
}

// The sprite's width and height are ignored: on a cell 10 wide in a sprite 20 wide the triangle
// still ends at x = 10.
Result<void> drawCornerTriangle(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                Metrics metrics) noexcept {
  const double w = metrics.cell_width, h = metrics.cell_height;
  switch (codepoint) {
    case 0x25E2:
      return fillTriangle(canvas, 0, h, w, h, w, 0);
    case 0x25E3:
      return fillTriangle(canvas, 0, 0, 0, h, w, h);
    case 0x25E4:
      return fillTriangle(canvas, 0, 0, w, 0, 0, h);
    // Any other code point lands here too, so the caller must pass only the four from U+25E2 to
    // U+25E5.
    default:  // U+25E5
      return fillTriangle(canvas, 0, 0, w, 0, w, h);
  }
}

Result<void> drawOutlinedCornerTriangle(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                        Metrics metrics) noexcept {
  const double w = metrics.cell_width, h = metrics.cell_height;
  switch (codepoint) {
    case 0x25F8:
      return outlinePolygon(canvas, metrics, {{0, 0}, {0, h}, {w, 0}});
    case 0x25F9:
      return outlinePolygon(canvas, metrics, {{0, 0}, {w, h}, {w, 0}});
    case 0x25FA:
      return outlinePolygon(canvas, metrics, {{0, 0}, {0, h}, {w, h}});
    default:  // U+25FF
      return outlinePolygon(canvas, metrics, {{0, h}, {w, h}, {w, 0}});
  }
}

}  // namespace nimbrel::font::sprite
