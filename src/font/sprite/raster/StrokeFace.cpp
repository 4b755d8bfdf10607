/*
 * Turns a segment's device end points and direction into the offset points its outline is built
 * from. Widths are measured in user space, so init maps the direction back through the inverse
 * matrix, makes it unit length there, and maps the perpendicular and parallel half-width vectors
 * forward again. miterPoint then needs only the device-space faces of two segments.
 */
#include "font/sprite/raster/StrokeFace.h"

#include <cmath>

namespace nimbrel::raster {

namespace {

constexpr double same_component = 0x1p-52;

int sign(double value) noexcept { return (value > 0) - (value < 0); }

bool isIdentity(const Transformation& t) noexcept { return t == Transformation{}; }

Point toDevice(const Transformation& t, Point v) noexcept { return {t.a * v.x + t.b * v.y, t.c * v.x + t.d * v.y}; }

}  // namespace

Point userVector(const Transformation& t, Point v) noexcept {
  const double det = t.a * t.d - t.b * t.c;
  return {(t.d * v.x - t.b * v.y) / det, (t.a * v.y - t.c * v.x) / det};
}

Point unitDirection(double dx, double dy) noexcept {
  if (dx == 0) return {0, dy > 0 ? 1.0 : -1.0};
  if (dy == 0) return {dx > 0 ? 1.0 : -1.0, 0};
  const double length = std::hypot(dx, dy);
  return {dx / length, dy / length};
}

int slopeCompare(double dx1, double dy1, double dx2, double dy2) noexcept {
  if (std::fabs(dx2 - dx1) <= same_component) dx2 = dx1;
  if (std::fabs(dy2 - dy1) <= same_component) dy2 = dy1;
  // For (1, 0) against (0, 1) this is 0·0 − 1·1 = −1, so the first slope sorts first.
  const double e = dy1 * dx2 - dx1 * dy2;
  if (e != 0) return e > 0 ? 1 : -1;
  const bool first_zero = dx1 == 0 && dy1 == 0;
  const bool second_zero = dx2 == 0 && dy2 == 0;
  if (first_zero && second_zero) return 0;
  if (first_zero) return 1;
  if (second_zero) return -1;
  // A zero cross product leaves equal or opposite directions, and only equal ones agree in both
  // signs.
  if (sign(dx1) == sign(dx2) && sign(dy1) == sign(dy2)) return 0;
  return dx1 > 0 || (dx1 == 0 && dy1 > 0) ? -1 : 1;
}

StrokeFace StrokeFace::init(Point start, Point end, Point direction, const Transformation& transformation,
                            double lineWidth) noexcept {
  const double half = lineWidth / 2;
  StrokeFace face{.start = start,
                  .end = end,
                  .lineWidth = lineWidth,
                  .halfWidth = half,
                  .direction = direction,
                  .userDirection = direction,
                  .offset = {-direction.y * half, direction.x * half},
                  .along = {direction.x * half, direction.y * half}};
  if (isIdentity(transformation)) return face;
  const Point user = userVector(transformation, direction);
  face.userDirection = unitDirection(user.x, user.y);
  const Point u = face.userDirection;
  // A mirroring matrix would swap the two sides; the sign keeps plus on the same device side.
  // Scaling y by −1 with direction (1, 0) still gives offset (0, half), as the identity does.
  const double flip = transformation.a * transformation.d - transformation.b * transformation.c < 0 ? -1 : 1;
  face.offset = toDevice(transformation, {-u.y * half * flip, u.x * half * flip});
  face.along = toDevice(transformation, {u.x * half, u.y * half});
  return face;
}

Point StrokeFace::startOn(Side side) const noexcept {
  return side == Side::plus ? Point{start.x + offset.x, start.y + offset.y}
                            : Point{start.x - offset.x, start.y - offset.y};
}

Point StrokeFace::endOn(Side side) const noexcept {
  return side == Side::plus ? Point{end.x + offset.x, end.y + offset.y} : Point{end.x - offset.x, end.y - offset.y};
}

Point miterPoint(const StrokeFace& a, const StrokeFace& b, Side side) noexcept {
  const Point pa = a.endOn(side);
  const Point pb = b.startOn(side);
  const Point ua = a.direction;
  const Point ub = b.direction;
  // The divisor is the cross product of the directions, so they must not be parallel. Directions
  // (1, 0) and (0, −1) through (16, 18) and (18, 16) give −18 / −1 = 18.
  const double y = (ub.y * ua.y * (pb.x - pa.x) - ub.x * pb.y * ua.y + ub.y * ua.x * pa.y) / (ua.x * ub.y - ua.y * ub.x);
  // x comes from the line with the larger y component, which avoids dividing by zero on a
  // horizontal one.
  const double x = std::fabs(ub.y) <= std::fabs(ua.y) ? pa.x + ua.x * (y - pa.y) / ua.y : pb.x + ub.x * (y - pb.y) / ub.y;
  return {x, y};
}

}  // namespace nimbrel::raster
