#pragma once

// The geometry a stroke is built from: unit directions, the order of slopes,
// and the face of one segment, its offset points on both sides of each end.

#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/Transformation.h"

namespace nimbrel::raster {

// The unit vector of (dx, dy); an axis-aligned one exactly, pointing the
// negative way unless its component is positive.
Point unitDirection(double dx, double dy) noexcept;

// The user-space vector of a device vector: the inverse of the
// transformation's linear part applied to it.
Point userVector(const Transformation& t, Point v) noexcept;

// The order of two slopes by the sign of their cross product: −1, 0 or +1.
// Components closer than 2^-52 count as equal; zero vectors sort first, and
// opposite vectors by the first one's direction.
int slopeCompare(double dx1, double dy1, double dx2, double dy2) noexcept;
inline int slopeCompare(Point a, Point b) noexcept { return slopeCompare(a.x, a.y, b.x, b.y); }

enum class Side : bool { minus, plus };

struct StrokeFace {
  Point start;
  Point end;
  double lineWidth;
  double halfWidth;
  // The segment's device unit vector, and that vector mapped back to user
  // space and normalised.
  Point direction;
  Point userDirection;
  // The device image of the user vector of length halfWidth perpendicular to
  // userDirection, and of userDirection itself scaled to halfWidth.
  Point offset;
  Point along;

  static StrokeFace init(Point start, Point end, Point direction, const Transformation& transformation,
                         double lineWidth) noexcept;

  Point startOn(Side side) const noexcept;
  Point endOn(Side side) const noexcept;
};

// Where A's and B's offset lines on `side` cross: A's through its end point,
// B's through its start point.
Point miterPoint(const StrokeFace& a, const StrokeFace& b, Side side) noexcept;

}  // namespace nimbrel::raster
