#pragma once

// Builds a polygon's edges from a stream of points, one edge per point. It is
// the point sink a fill hands the curve flattener.

#include <array>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/PointSink.h"
#include "font/sprite/raster/Polygon.h"

namespace nimbrel::raster {

class PolygonPlotter final : public PointSink {
 public:
  PolygonPlotter(Polygon& polygon, Allocator& alloc) noexcept : polygon_(polygon), alloc_(alloc) {}

  // Starts a contour at `p`: the record holds it alone.
  void moveTo(Point p) noexcept;
  // Adds the edge from the last point to `p` and records `p`; nothing when
  // `p` is the last point. InvalidState before any point; on OutOfMemory the
  // polygon and the record are as they were.
  [[nodiscard]] Result<void> lineTo(Point p) noexcept;
  Result<void> point(Point p) noexcept override { return lineTo(p); }

  // The contour's first point, then (once held) the previous and the last.
  std::span<const Point> recorded() const noexcept { return {points_.data(), count_}; }

 private:
  Polygon& polygon_;
  Allocator& alloc_;
  std::array<Point, 3> points_{};
  std::uint8_t count_ = 0;
};

}  // namespace nimbrel::raster
