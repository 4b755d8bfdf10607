/*
 * Cuts line segments into dashes, keeping the pattern's state from one segment to the next so that
 * a dash can run on round a corner. restart sets that state for a sub-path; dashLineTo then hands
 * a new point either to Dasher::segment or straight to the polyline. Both routes move the shared
 * StrokeCursor, whose current point is where the next line starts.
 */
#include "font/sprite/raster/Dasher.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::raster {

namespace {

// The minimum that ignores a NaN operand.
double minOf(double a, double b) noexcept { return std::fmin(a, b); }

}  // namespace

void StrokeCursor::advance(Point p) noexcept {
  if (count < 2) {
    points[count++] = p;
  } else {
    points[1] = p;
  }
}

// An empty or all-zero pattern must fail: with nothing but zeros, segment would take steps of 0
// and never use up its length.
bool dashesUsable(std::span<const double> pattern) noexcept {
  return std::ranges::none_of(pattern, [](double d) { return d < 0; }) &&
         std::ranges::any_of(pattern, [](double d) { return d > 0; });
}

void Dasher::restart() noexcept {
  double period = 0;
  for (const double d : pattern) period += d;
  if (pattern.size() % 2 == 1) period *= 2;
  // With pattern {2, 1} and offset -0.5 the period is 3 and the phase becomes 2.5; the walk passes
  // entry 0 and stops in entry 1, off, with 0.5 remaining.
  double phase = std::fmod(offset, period);
  if (!std::isfinite(phase)) phase = 0;
  if (phase < 0) phase += period;
  index = 0;
  on = true;
  while (phase > pattern[index]) {
    phase -= pattern[index];
    index = index + 1 < pattern.size() ? index + 1 : 0;
    on = !on;
  }
  remaining = pattern[index] - phase;
}

Result<void> Dasher::segment(Allocator& alloc, StrokeCursor& cursor, PointList& polyline, Polylines& polylines,
                             double x0, double y0, double x1, double y1) noexcept {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  Point unit;
  double length;
  if (dx == 0) {
    unit = {0, dy > 0 ? 1.0 : -1.0};
    length = dy > 0 ? dy : -dy;
  } else if (dy == 0) {
    unit = {dx > 0 ? 1.0 : -1.0, 0};
    length = dx > 0 ? dx : -dx;
  } else {
    length = std::hypot(dx, dy);
    unit = {dx / length, dy / length};
  }
  // Written as a negation so that a NaN length returns here too.
  if (!(length > 0)) return {};

  double rest = length;
  double step = minOf(remaining, rest);
  do {
    rest -= step;
    const Point p{x0 + unit.x * (length - rest), y0 + unit.y * (length - rest)};
    // The cursor moves through gaps as well as dashes, because the next segment starts from it.
    if (cursor.count > 0 && p != cursor.current()) cursor.advance(p);
    if (on) TRY(polyline.insertScaled(alloc, p));
    remaining -= step;
    if (!(remaining > 0)) {
      on = !on;
      index = index + 1 < pattern.size() ? index + 1 : 0;
      remaining = pattern[index];
      TRY(polylines.append(alloc, polyline));
      polyline = PointList{};
      // A dash after a gap opens at the point where the gap ended.
      if (on) TRY(polyline.insertScaled(alloc, p));
    }
    step = minOf(remaining, rest);
  } while (rest > 0);
  return {};
}

void dashLineTo(DashSink& sink, Result<void>& error, Point point) noexcept {
  if (sink.cursor.count == 0) {
    error = fail(Error::InvalidState);
    return;
  }
  if (point == sink.cursor.current()) return;
  if (sink.dasher != nullptr) {
    const Point from = sink.cursor.current();
    error = sink.dasher->segment(sink.alloc, sink.cursor, sink.polyline, sink.polylines, from.x, from.y, point.x,
                                 point.y);
    return;
  }
  if (auto appended = sink.polyline.insertScaled(sink.alloc, point); !appended) {
    error = appended;
    return;
  }
  // Reached only once the point is stored, so a failed insertion leaves the cursor where it was.
  sink.cursor.advance(point);
}

}  // namespace nimbrel::raster
