// Circular arcs as cubic Bézier segments, each segment short enough that the
// cubic stays within the tolerance of the circle in device space.

#include <array>
#include <cmath>
#include <numbers>

#include "font/sprite/raster/Path.h"

namespace nimbrel::raster {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2 * pi;
// Past this many full turns a span is reduced to its last turn plus exactly
// this many.
constexpr double turns_kept = 65536 * two_pi;

// The largest error of a cubic segment spanning pi / divisor on the unit
// circle, for the first divisors; an arc uses the longest segment whose error
// the relative tolerance exceeds.
struct SegmentBound {
  double error;
  int divisor;
};
constexpr std::array<SegmentBound, 11> segment_bounds = {{
    {0.018518518518518504, 1},
    {0.0002725671437301798, 2},
    {2.3864704365146105e-05, 3},
    {4.245537744322244e-06, 4},
    {1.1128100149438908e-06, 5},
    {3.726620009427347e-07, 6},
    {1.477836855742844e-07, 7},
    {6.632404320226011e-08, 8},
    {3.271552013753698e-08, 9},
    {1.7386322349902122e-08, 10},
    {9.81410988043554e-09, 11},
}};
constexpr int finest_divisor = 999;

double segmentError(int divisor) noexcept {
  const double quarter = pi / (4.0 * divisor);
  const double c = std::cos(quarter);
  return 2.0 / 27.0 * std::pow(std::sin(quarter), 6) / (c * c);
}

double maxSegmentAngle(double relative_tolerance) noexcept {
  for (const SegmentBound& bound : segment_bounds) {
    if (relative_tolerance > bound.error) return pi / bound.divisor;
  }
  for (int divisor = segment_bounds.back().divisor; divisor <= finest_divisor; ++divisor) {
    if (segmentError(divisor) <= relative_tolerance) return pi / divisor;
  }
  return pi / finest_divisor;
}

// The radius of the circle once transformed: the radius itself under a map
// that keeps areas and axes (a rotation by quarter turns, a flip), else the
// major half-axis of the ellipse the circle becomes.
double transformedRadius(const Transformation& m, double radius) noexcept {
  constexpr double small = 1.0 / 256;
  const double det = m.a * m.d - m.b * m.c;
  const bool axis_aligned = std::fabs(m.b) < small && std::fabs(m.c) < small;
  const bool axis_swapping = std::fabs(m.a) < small && std::fabs(m.d) < small;
  if (std::fabs(det * det - 1) < small && (axis_aligned || axis_swapping)) return radius;
  const double f = m.a * m.a + m.b * m.b;
  const double g = m.c * m.c + m.d * m.d;
  const double h = m.a * m.c + m.b * m.d;
  return radius * std::sqrt((f + g) / 2 + std::hypot((f - g) / 2, h));
}

struct Arc {
  PathSink& sink;
  const Transformation& transformation;
  double tolerance;
  double xc;
  double yc;
  double radius;

  Result<void> lineToAngle(double angle) const noexcept {
    return sink.lineTo(xc + radius * std::cos(angle), yc + radius * std::sin(angle));
  }

  Result<void> segment(double from, double to) const noexcept {
    const double k = 4.0 / 3.0 * std::tan((to - from) / 4);
    const double r = radius;
    const double cos_from = std::cos(from);
    const double sin_from = std::sin(from);
    const double cos_to = std::cos(to);
    const double sin_to = std::sin(to);
    return sink.curveTo(xc + r * cos_from - k * r * sin_from, yc + r * sin_from + k * r * cos_from,
                        xc + r * cos_to + k * r * sin_to, yc + r * sin_to - k * r * cos_to, xc + r * cos_to,
                        yc + r * sin_to);
  }

  Result<void> draw(double angle1, double angle2) const noexcept {
    // Halves until the span is at most pi; a negative span stays whole.
    while (angle2 - angle1 > pi) {
      const double middle = angle1 + (angle2 - angle1) / 2;
      TRY(draw(angle1, middle));
      angle1 = middle;
    }
    if (angle1 == angle2) return lineToAngle(angle1);

    const double step_limit = maxSegmentAngle(tolerance / transformedRadius(transformation, radius));
    TRY(lineToAngle(angle1));
    const double segments = std::ceil(std::fabs(angle2 - angle1) / step_limit);
    if (segments > 1) {
      const double step = (angle2 - angle1) / segments;
      for (double k = 1; k < segments; ++k) {
        TRY(segment(angle1, angle1 + step));
        angle1 += step;
      }
    }
    return segment(angle1, angle2);
  }
};

}  // namespace

Result<void> Path::arc(PathSink& sink, const Transformation& transformation, std::optional<double> tolerance,
                       double xc, double yc, double radius, double angle1, double angle2) noexcept {
  // An infinite angle would make the span, and so the number of segments,
  // endless; it adds nothing, like an angle that is not a number.
  if (!std::isfinite(angle1) || !std::isfinite(angle2)) return {};
  if (angle2 - angle1 > turns_kept) {
    const double rest = std::fmod(angle2 - angle1, two_pi);
    const double start = std::fmod(angle1, two_pi);
    angle1 = angle1 < 0 ? std::fmod(start + two_pi, two_pi) : start;
    angle2 = rest + angle1 + turns_kept;
  }
  const Arc arc{.sink = sink,
                .transformation = transformation,
                .tolerance = tolerance.value_or(default_arc_tolerance),
                .xc = xc,
                .yc = yc,
                .radius = radius};
  return arc.draw(angle1, angle2);
}

}  // namespace nimbrel::raster
