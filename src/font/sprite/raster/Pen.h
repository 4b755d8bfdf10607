#pragma once

// A convex polygon approximating the device image of a stroke's circle of
// line width, within a tolerance: round joins, round caps and dots take their
// vertices from it.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/Transformation.h"

namespace nimbrel::raster {

struct PenVertex {
  // The offset from the pen's centre, in device space.
  Point point;
  // point minus the previous vertex's, and the next vertex's minus point.
  Point slopeIn;
  Point slopeOut;
};

class Pen {
 public:
  // The vertices to emit for a round piece: from start up to, not including,
  // stop, walking forward or backward (cyclically).
  struct Range {
    std::size_t start;
    std::size_t stop;
    bool forward;
  };

  Pen() = default;
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  // Builds the vertices; on OutOfMemory the pen stays empty.
  [[nodiscard]] Result<void> init(const Transformation& transformation, double lineWidth, double tolerance,
                                  Allocator& alloc) noexcept;
  void release(Allocator& alloc) noexcept { vertices_.release(alloc); }

  bool built() const noexcept { return !vertices_.empty(); }
  std::span<const PenVertex> vertices() const noexcept { return vertices_.items(); }

  // The vertices of a turn from direction `in` to `out`: on the outside of a
  // clockwise turn (as slopeCompare orders directions) when `clockwise`, else
  // of the other turn.
  Range activeRange(Point in, Point out, bool clockwise) const noexcept;

  // How many vertices a pen of the given major radius needs.
  static std::size_t vertexCount(double radius, double tolerance) noexcept;

 private:
  GrowableArray<PenVertex> vertices_;
};

}  // namespace nimbrel::raster
