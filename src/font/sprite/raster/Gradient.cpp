// The gradient parameter of a pixel and the stops around it. Parameters are
// computed in double precision; colours are interpolated in GradientShade.cpp.

#include "font/sprite/raster/Gradient.h"

#include <cmath>
#include <numbers>

namespace nimbrel::raster {

namespace {

// Parameters are clamped to 0..1, so a negative value cannot be mistaken for one; findStops
// answers it with two default colours.
constexpr double no_colour = -1;
constexpr double full_turn = 2 * std::numbers::pi;

double dot(Point p, Point q) noexcept { return p.x * q.x + p.y * q.y; }
Point difference(Point p, Point q) noexcept { return {p.x - q.x, p.y - q.y}; }

// fmin and fmax ignore a NaN operand, so a NaN parameter becomes 1.
double clampParameter(double t) noexcept { return std::fmax(std::fmin(t, 1.0), 0.0); }

// Insertion sort: stable, so equal offsets keep their order (a hard colour
// change), and it allocates nothing. Stop lists are short.
void sortStops(std::span<GradientStop> stops) noexcept {
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const GradientStop moved = stops[i];
    std::size_t j = i;
    // The comparison must stay strict: with >= a stop would move past its equals and a hard colour
    // change would come out reversed.
    for (; j > 0 && stops[j - 1].offset > moved.offset; --j) stops[j] = stops[j - 1];
    stops[j] = moved;
  }
}

}  // namespace

Gradient::Gradient(Kind kind, Geometry geometry, std::span<GradientStop> stops, const Transformation& transform,
                   Interpolation interpolation) noexcept
    : geometry_(geometry), transform_(transform), stops_(stops), kind_(kind), interpolation_(interpolation) {
  // This reorders the caller's own array, which stops_ also points into. findStops searches by
  // halves, so the caller must keep the array alive and its offsets ascending while the gradient
  // is in use.
  sortStops(stops);
}

Gradient Gradient::linear(Point start, Point end, std::span<GradientStop> stops, const Transformation& transform,
                          Interpolation interpolation) noexcept {
  return {Kind::linear, {.linear = {start, end}}, stops, transform, interpolation};
}

Gradient Gradient::radial(Point start_centre, double start_radius, Point end_centre, double end_radius,
                          std::span<GradientStop> stops, const Transformation& transform,
                          Interpolation interpolation) noexcept {
  const Point centre_delta = difference(end_centre, start_centre);
  const double radius_delta = end_radius - start_radius;
  // Zero when the centres are as far apart as the radii differ, for example 4 apart with radii 1
  // and 5: 16 - 16. inverse_a is then infinite, and sampleRadial must not use it.
  const double a = dot(centre_delta, centre_delta) - radius_delta * radius_delta;
  const RadialGeometry radial{.start_centre = start_centre,
                              .start_radius = start_radius,
                              .end_radius = end_radius,
                              .centre_delta = centre_delta,
                              .radius_delta = radius_delta,
                              .radius_bound = -start_radius,
                              .a = a,
                              .inverse_a = 1 / a};
  return {Kind::radial, {.radial = radial}, stops, transform, interpolation};
}

Gradient Gradient::sweep(Point centre, double start_angle, std::span<GradientStop> stops,
                         const Transformation& transform, Interpolation interpolation) noexcept {
  return {Kind::sweep, {.sweep = {centre, start_angle}}, stops, transform, interpolation};
}

float Gradient::sample(std::int32_t x, std::int32_t y) const noexcept {
  // Adding 0.5 in double gives the pixel's centre and cannot overflow, even at the largest
  // coordinate.
  Point p{x + 0.5, y + 0.5};
  if (transform_ != Transformation{}) p = transform_.apply(p);
  switch (kind_) {
    case Kind::linear:
      return float(sampleLinear(p));
    case Kind::radial:
      return float(sampleRadial(p));
    case Kind::sweep:
      return float(sampleSweep(p));
  }
  return float(no_colour);
}

double Gradient::sampleLinear(Point p) const noexcept {
  const LinearGeometry& g = geometry_.linear;
  const Point v = difference(g.end, g.start);
  const double length_squared = dot(v, v);
  // Coincident ends define no direction, and the division below would be by zero.
  if (length_squared == 0) return no_colour;
  // Projects p onto the axis as a fraction of its length. From (0, 0) to (10, 0), pixel 4 gives
  // 4.5 · 10 / 100 = 0.45; the clamp pads beyond both ends.
  return clampParameter(dot(difference(p, g.start), v) * (1 / length_squared));
}

// The circle at t has centre start_centre + t·centre_delta and radius
// start_radius + t·radius_delta; p lies on the circles of the roots of a
// quadratic in t. The first root tried is the one the two-circle model
// prefers; a root whose circle has a negative radius does not count.
double Gradient::sampleRadial(Point p) const noexcept {
  const RadialGeometry& g = geometry_.radial;
  if (g.start_radius == 0 && g.end_radius == 0) return no_colour;
  const Point d = difference(p, g.start_centre);
  // Setting the distance from p to the centre at t equal to the radius at t gives a·t² - 2b·t + c
  // = 0. The factor 2 is kept out of b, so the roots are (b ± √(b² - a·c)) / a.
  const double b = dot(d, g.centre_delta) + g.start_radius * g.radius_delta;
  const double c = dot(d, d) - g.start_radius * g.start_radius;
  const auto has_radius = [&](double t) { return g.radius_bound <= g.radius_delta * t; };
  if (g.a != 0) {
    const double discriminant = b * b - c * g.a;
    if (discriminant < 0) return no_colour;
    const double root = std::sqrt(discriminant);
    // The larger root when a is positive, the smaller one when a is negative, since dividing by a
    // negative a swaps their order.
    const double first = (b + root) * g.inverse_a;
    if (has_radius(first)) return clampParameter(first);
    // Needed for concentric circles growing from radius 0 to 10: at distance 5 the first root is
    // -0.5, with radius -5, and this one is 0.5.
    const double second = (b - root) * g.inverse_a;
    return has_radius(second) ? clampParameter(second) : no_colour;
  }
  if (b == 0) return no_colour;
  // With a = 0 the equation shrinks to 2b·t = c, which has no single solution for b = 0. Radii 1
  // and 5 with centres 4 apart, sampled 2 along the axis, give b = 12, c = 3 and t = 0.125.
  const double t = c * 0.5 / b;
  return has_radius(t) ? clampParameter(t) : no_colour;
}

double Gradient::sampleSweep(Point p) const noexcept {
  const SweepGeometry& g = geometry_.sweep;
  const double turned = std::atan2(p.y - g.centre.y, p.x - g.centre.x) - g.start_angle;
  double reduced = std::fmod(turned, full_turn);
  // fmod keeps the sign of its operand, so a negative angle needs a turn added: -π/2 becomes 3π/2,
  // or 0.75. The second fmod folds a sum of exactly one turn back to 0.
  if (turned < 0) reduced = std::fmod(reduced + full_turn, full_turn);
  return reduced / full_turn;
}

StopPair Gradient::findStops(std::span<const GradientStop> stops, float t) noexcept {
  // Written as a negation so that NaN is caught too; t < 0 would let it through.
  if (!(t >= 0) || stops.empty()) return {};
  const float x = std::fmin(t, 1.0f);
  const std::size_t last = stops.size() - 1;
  // The stop at or below x whose successor is at or above it; none when x
  // lies below the first stop.
  std::size_t i = 0;
  for (std::size_t low = 0, high = stops.size(); low < high;) {
    const std::size_t middle = low + (high - low) / 2;
    const float offset = stops[middle].offset;
    // Testing for the last stop first keeps middle + 1 inside the list.
    if (offset <= x && (middle == last || x <= stops[middle + 1].offset)) {
      i = middle;
      break;
    }
    if (x < offset) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  // Must come before the lines below: in a list of one stop i is also last, and stops[i + 1] would
  // not exist.
  if (i == last) return {stops[last].color, stops[last].color, x - stops[last].offset};
  // i is 0 both when the search found the first stop and when it found none; the comparison tells
  // them apart. Since x is at least 0, the offset divided by is positive.
  if (i == 0 && x < stops[0].offset) return {stops[0].color, stops[0].color, x / stops[0].offset};
  const float gap = stops[i + 1].offset - stops[i].offset;
  // Two stops at one offset would give 0 / 0; factor 0 picks the earlier of the two.
  return {stops[i].color, stops[i + 1].color, gap == 0 ? 0.0f : (x - stops[i].offset) / gap};
}

void Gradient::findRunStops(ColorLanes& starts, ColorLanes& ends, FactorLanes& factors, std::int32_t x, std::int32_t y,
                            std::size_t count) const noexcept {
  // The shading functions work through all 16 lanes, so lanes past count must hold default colours
  // and factor 0 rather than leftovers.
  starts = {};
  ends = {};
  factors = {};
  for (std::size_t k = 0; k < count && k < batch_size; ++k) {
    // The sum is formed in 64 bits because x + k could overflow a signed 32-bit integer near the
    // right limit.
    const StopPair pair = findStops(stops_, sample(std::int32_t(x + std::int64_t(k)), y));
    starts[k] = pair.start;
    ends[k] = pair.end;
    factors[k] = pair.factor;
  }
}

void Gradient::shadeRunInt(IntBatch& out, std::int32_t x, std::int32_t y, std::size_t count) const noexcept {
  ColorLanes starts;
  ColorLanes ends;
  // Left uninitialised here; findRunStops fills every lane before shadeInt reads any.
  FactorLanes factors;
  findRunStops(starts, ends, factors, x, y, count);
  shadeInt(out, interpolation_, starts, ends, factors);
}

void Gradient::shadeRunFloat(FloatBatch& out, std::int32_t x, std::int32_t y, std::size_t count) const noexcept {
  ColorLanes starts;
  ColorLanes ends;
  FactorLanes factors;
  findRunStops(starts, ends, factors, x, y, count);
  shadeFloat(out, interpolation_, starts, ends, factors);
}

}  // namespace nimbrel::raster
