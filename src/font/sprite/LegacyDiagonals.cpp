// Light diagonal lines between the cell's edge midpoints, corners and
// centre, and the negative glyphs that leave such lines uninked. A line
// that fails to stroke leaves the glyph without it.

#include <cmath>

#include "font/sprite/Blocks.h"
#include "font/sprite/Box.h"

namespace nimbrel::font::sprite {

namespace {

using raster::Point;

// The edge midpoints, rounded up to whole pixels.
struct Midpoints {
  // Dividing by 2.0 keeps the half for ceil to round up: an 11 by 21 cell gives x = 6 and y = 11,
  // while 10 by 20 gives 5 and 10.
  explicit Midpoints(const Metrics& m) {
    const double x = std::ceil(m.cell_width / 2.0), y = std::ceil(m.cell_height / 2.0);
    top = {x, 0}, bottom = {x, double(m.cell_height)};
    left = {0, y}, right = {double(m.cell_width), y};
  }
  Point top, bottom, left, right;
};

// The corners, the exact edge midpoints and the centre.
struct CornerPoints {
  // Halves are kept, so an 11 by 21 cell has its centre at (5.5, 10.5). On odd cells these
  // midpoints therefore differ from those of Midpoints, and the two sets should not be mixed
  // within a glyph.
  explicit CornerPoints(const Metrics& m) {
    const double w = m.cell_width, h = m.cell_height;
    top_left = {0, 0}, top_right = {w, 0}, bottom_left = {0, h}, bottom_right = {w, h};
    top = {w / 2, 0}, bottom = {w / 2, h}, left = {0, h / 2}, right = {w, h / 2}, centre = {w / 2, h / 2};
  }
  Point top_left, top_right, bottom_left, bottom_right, top, bottom, left, right, centre;
};

// Drops the stroke's result, so that a failure costs one line and the caller goes on with the
// next.
void line(Canvas& canvas, const Metrics& metrics, Point from, Point to) {
  (void)shapes::strokeSegment(canvas, metrics, from, to);
}

// Uses the rounded midpoints, like the other sides of the diamond, so that their ends meet.
Result<void> strokeLowerCentreToMiddleRight(const Metrics& metrics, Canvas& canvas) {
  const Midpoints p(metrics);
  return shapes::strokeSegment(canvas, metrics, p.bottom, p.right);
}

// Computes the same exact centre as drawCornerDiagonals, so this half joins the line that ends
// there.
Result<void> strokeCentreToLowerRight(const Metrics& metrics, Canvas& canvas) {
  const CornerPoints p(metrics);
  return shapes::strokeSegment(canvas, metrics, p.centre, p.bottom_right);
}

// The same segments as U+1FBAE draws.
void strokeDiamond(const Metrics& metrics, Canvas& canvas) {
  const Midpoints p(metrics);
  line(canvas, metrics, p.top, p.left);
  line(canvas, metrics, p.top, p.right);
  line(canvas, metrics, p.bottom, p.left);
  (void)strokeLowerCentreToMiddleRight(metrics, canvas);
}

// The segments of U+1FBA0 to U+1FBAE, in stroke order: bit 0 top to left,
// bit 1 top to right, bit 2 bottom to left, bit 3 bottom to right.
constexpr std::uint8_t midpoint_segments[15] = {0b0001, 0b0010, 0b0100, 0b1000, 0b0101, 0b1010, 0b1100, 0b0011,
                                                0b1001, 0b0110, 0b1110, 0b1101, 0b1011, 0b0111, 0b1111};

}  // namespace

// Takes code points from U+1FBA0 to U+1FBAE only, as the table index is not checked. The points
// come from the metrics and not from the width and height arguments, so the lines span one cell
// whatever the glyph's span. The result is success even if strokes failed.
Result<void> drawEdgeMidpointDiagonals(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                       Metrics metrics) noexcept {
  const Midpoints p(metrics);
  const std::uint8_t segments = midpoint_segments[codepoint - 0x1FBA0];
  if (segments & 1) line(canvas, metrics, p.top, p.left);
  if (segments & 2) line(canvas, metrics, p.top, p.right);
  if (segments & 4) line(canvas, metrics, p.bottom, p.left);
  if (segments & 8) (void)strokeLowerCentreToMiddleRight(metrics, canvas);
  return {};
}

Result<void> drawNegativeDiagonalCross(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t,
                                       Metrics metrics) noexcept {
  // Both diagonals have to be on the canvas before the inversion, which turns their ink into gaps
  // in a filled cell. A line stroked afterwards would be inked instead.
  Box::diagonalUp(metrics, canvas);
  Box::diagonalDown(metrics, canvas);
  shapes::invertCell(canvas);
  return {};
}

// The negative of U+1FBA3, whose table entry 0b1000 is this same segment. If the stroke fails, the
// inversion still runs and the cell has no gap.
Result<void> drawNegativeMiddleRightToLowerCentre(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t,
                                                  Metrics metrics) noexcept {
  (void)strokeLowerCentreToMiddleRight(metrics, canvas);
  shapes::invertCell(canvas);
  return {};
}

Result<void> drawNegativeDiamond(std::uint32_t, Canvas& canvas, std::uint32_t, std::uint32_t,
                                 Metrics metrics) noexcept {
  // Strokes the four sides in the order of the bits in midpoint_segments, then inverts them
  // together.
  strokeDiamond(metrics, canvas);
  shapes::invertCell(canvas);
  return {};
}

// Draws one line, or two that meet in a shared point. In an 11 by 21 cell U+1FBD0 goes from (11,
// 10.5) to (0, 21), and U+1FBDE from (0, 21) up to (5.5, 0) and down to (11, 21). The two lines
// are separate strokes, so one can fail and the other still appear, and the function reports
// success either way.
Result<void> drawCornerDiagonals(std::uint32_t codepoint, Canvas& canvas, std::uint32_t, std::uint32_t,
                                 Metrics metrics) noexcept {
  const CornerPoints p(metrics);
  const auto draw = [&](Point from, Point to) { line(canvas, metrics, from, to); };
  switch (codepoint) {
    case 0x1FBD0: draw(p.right, p.bottom_left); break;
    case 0x1FBD1: draw(p.top_right, p.left); break;
    case 0x1FBD2: draw(p.top_left, p.right); break;
    case 0x1FBD3: draw(p.left, p.bottom_right); break;
    case 0x1FBD4: draw(p.top_left, p.bottom); break;
    case 0x1FBD5: draw(p.top, p.bottom_right); break;
    case 0x1FBD6: draw(p.top_right, p.bottom); break;
    case 0x1FBD7: draw(p.top, p.bottom_left); break;
    case 0x1FBD8: draw(p.top_left, p.centre), draw(p.centre, p.top_right); break;
    case 0x1FBD9: draw(p.top_right, p.centre), (void)strokeCentreToLowerRight(metrics, canvas); break;
    case 0x1FBDA: draw(p.bottom_left, p.centre), (void)strokeCentreToLowerRight(metrics, canvas); break;
    case 0x1FBDB: draw(p.top_left, p.centre), draw(p.centre, p.bottom_left); break;
    case 0x1FBDC: draw(p.top_left, p.bottom), draw(p.bottom, p.top_right); break;
    case 0x1FBDD: draw(p.top_right, p.left), draw(p.left, p.bottom_right); break;
    case 0x1FBDE: draw(p.bottom_left, p.top), draw(p.top, p.bottom_right); break;
    // Also catches values outside the range, so a wrong code point would draw this shape without
    // an error.
    default: draw(p.top_left, p.right), draw(p.right, p.bottom_left); break;  // U+1FBDF
  }
  return {};
}

}  // namespace nimbrel::font::sprite
