#pragma once

// The edges the scanline rasterisers walk, in device space multiplied by the
// polygon's scale (1 for aliased fills, 4 for the 4×4 supersampled ones).

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/sprite/raster/Point.h"

namespace nimbrel::raster {

// One segment, scaled. y0 and y1 keep the segment's order and never match: an
// edge running down (y1 > y0) winds -1, one running up +1.
struct Edge {
  double y0;
  double y1;
  // The x of the end with the smaller y.
  double xTop;
  // dx/dy.
  double slope;

  friend constexpr bool operator==(const Edge&, const Edge&) = default;
};

class Polygon {
 public:
  // In scaled units; all zero until the first edge.
  struct Extent {
    double yMin = 0;
    double yMax = 0;
    double xMin = 0;
    double xMax = 0;

    friend constexpr bool operator==(const Extent&, const Extent&) = default;
  };

  explicit Polygon(double scale) noexcept : scale_(scale) {}
  Polygon(const Polygon&) = delete;
  Polygon& operator=(const Polygon&) = delete;
  Polygon(Polygon&&) noexcept = default;

  // Frees the edges; the polygon is empty afterwards.
  void release(Allocator& alloc) noexcept;

  double scale() const noexcept { return scale_; }
  const Extent& extent() const noexcept { return extent_; }
  std::span<Edge> edges() noexcept { return edges_.items(); }
  std::span<const Edge> edges() const noexcept { return edges_.items(); }

  // Adds the edge of the segment between two device points; a horizontal one
  // once scaled is dropped. On OutOfMemory the polygon is as it was.
  [[nodiscard]] Result<void> addEdge(Allocator& alloc, Point from, Point to) noexcept;
  // The same for points already multiplied by the scale.
  [[nodiscard]] Result<void> addScaledEdge(Allocator& alloc, Point a, Point b) noexcept;

  // Whether the polygon, its coordinates divided by `scale`, can touch a
  // width × height pixel box at the origin. An extent that is not finite, a
  // scale below 1 and an empty box are broken invariants and stop the process.
  bool intersectsBox(std::int32_t width, std::int32_t height, double scale) const noexcept;

 private:
  GrowableArray<Edge> edges_;
  double scale_;
  Extent extent_;
};

}  // namespace nimbrel::raster
