#pragma once

// A cubic Bézier curve turned into a polyline whose points stray from the
// curve by less than a tolerance.

#include "base/Error.h"
#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/PointSink.h"

namespace nimbrel::raster {

struct CurveFlattener {
  // A piece this deep counts as flat whatever its error. A curve across the
  // whole clamped range at a tolerance of 0.001 is flat by depth 19; only
  // knots that are not finite, whose error never shrinks, get here.
  static constexpr int max_depth = 24;

  Point p0;
  Point p1;
  Point p2;
  Point p3;
  // In device pixels.
  double tolerance;

  // Emits the polyline's points after p0, ending with p3. The first failure of
  // `emit` stops the flattening and is returned.
  [[nodiscard]] Result<void> flatten(PointSink& emit) const noexcept;
};

}  // namespace nimbrel::raster
