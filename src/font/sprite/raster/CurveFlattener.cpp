#include "font/sprite/raster/CurveFlattener.h"

namespace nimbrel::raster {

namespace {

struct Vector {
  double x;
  double y;
};

Vector operator-(Point a, Point b) noexcept { return {a.x - b.x, a.y - b.y}; }
Vector operator-(Vector a, Vector b) noexcept { return {a.x - b.x, a.y - b.y}; }
Vector operator*(double k, Vector v) noexcept { return {k * v.x, k * v.y}; }
double dot(Vector a, Vector b) noexcept { return a.x * b.x + a.y * b.y; }
Point middle(Point a, Point b) noexcept { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// How far a control point strays from the chord a → d: its offset from the
// chord's line, or from d once it projects past d. A projection before a is
// not clamped, so the offset is then still measured to the line.
Vector strayFromChord(Point control, Point a, Vector chord, double chord_squared) noexcept {
  const Vector offset = control - a;
  const double along = dot(offset, chord) / chord_squared;
  return along >= 1 ? offset - chord : offset - along * chord;
}

struct Subdivision {
  PointSink& emit;
  Point first;
  double tolerance_squared;

  // A comparison with NaN is false, so a piece whose error is not a number
  // is split.
  bool flat(Point a, Point b, Point c, Point d) const noexcept {
    Vector b_stray = b - a;
    Vector c_stray = c - a;
    if (!(a == d)) {
      const Vector chord = d - a;
      const double chord_squared = dot(chord, chord);
      b_stray = strayFromChord(b, a, chord, chord_squared);
      c_stray = strayFromChord(c, a, chord, chord_squared);
    }
    return dot(b_stray, b_stray) < tolerance_squared && dot(c_stray, c_stray) < tolerance_squared;
  }

  Result<void> run(Point a, Point b, Point c, Point d, int depth) const noexcept {
    if (depth == CurveFlattener::max_depth || flat(a, b, c, d)) {
      if (a == first) return {};
      return emit.point(a);
    }
    const Point ab = middle(a, b);
    const Point bc = middle(b, c);
    const Point cd = middle(c, d);
    const Point abc = middle(ab, bc);
    const Point bcd = middle(bc, cd);
    const Point m = middle(abc, bcd);
    TRY(run(a, ab, abc, m, depth + 1));
    return run(m, bcd, cd, d, depth + 1);
  }
};

}  // namespace

Result<void> CurveFlattener::flatten(PointSink& emit) const noexcept {
  if (!(p1 == p0 && p3 == p2)) {
    const Subdivision subdivision{.emit = emit, .first = p0, .tolerance_squared = tolerance * tolerance};
    TRY(subdivision.run(p0, p1, p2, p3, 0));
  }
  return emit.point(p3);
}

}  // namespace nimbrel::raster
