#pragma once

// The outline drawing code builds: sub-paths of lines and cubic curves, closed
// or open, and circular arcs made of cubics. Every point is clamped and then
// transformed as it is added, so the nodes hold device-space points.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/Transformation.h"

namespace nimbrel::raster {

enum class PathTag : std::uint8_t { move_to, line_to, curve_to, close_path };

// move_to and line_to use points[0]; curve_to holds its two control points and
// its end point (it starts where the node before it ends). Unused points are
// zero.
struct PathNode {
  PathTag tag;
  std::array<Point, 3> points;

  friend constexpr bool operator==(const PathNode&, const PathNode&) = default;
};

// Where an arc writes its lines and curves, in user-space coordinates.
class PathSink {
 public:
  [[nodiscard]] virtual Result<void> lineTo(double x, double y) noexcept = 0;
  [[nodiscard]] virtual Result<void> curveTo(double x1, double y1, double x2, double y2, double x3,
                                             double y3) noexcept = 0;

 protected:
  ~PathSink() = default;
};

class Path {
 public:
  static constexpr double default_arc_tolerance = 0.1;

  Path() = default;
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;
  Path(Path&&) noexcept = default;
  // The path moved onto must hold no nodes: release it first.
  Path& operator=(Path&&) noexcept = default;

  // Frees the nodes; the path is empty afterwards.
  void release(Allocator& alloc) noexcept;

  std::span<const PathNode> nodes() const noexcept { return nodes_.items(); }
  std::optional<Point> currentPoint() const noexcept { return current_; }
  std::optional<Point> subpathStart() const noexcept { return start_; }

  // Every call below leaves the path as it was when it fails.

  // Starts a sub-path. A move_to right after one at the same device point is
  // not added again.
  [[nodiscard]] Result<void> moveTo(Allocator& alloc, double x, double y) noexcept;
  // Without a current point this is moveTo.
  [[nodiscard]] Result<void> lineTo(Allocator& alloc, double x, double y) noexcept;
  // NoCurrentPoint without a current point.
  [[nodiscard]] Result<void> curveTo(Allocator& alloc, double x1, double y1, double x2, double y2, double x3,
                                     double y3) noexcept;
  // Ends the sub-path with close_path and starts the next at its start point,
  // so a closed contour is always followed by a move_to. Nothing without a
  // current point.
  [[nodiscard]] Result<void> close(Allocator& alloc) noexcept;

  // The sink through which an arc adds to this path. A line to the point the
  // path already stands at is dropped.
  class Sink final : public PathSink {
   public:
    Sink(Path& path, Allocator& alloc) noexcept : path_(path), alloc_(alloc) {}
    Result<void> lineTo(double x, double y) noexcept override;
    Result<void> curveTo(double x1, double y1, double x2, double y2, double x3, double y3) noexcept override;

   private:
    Path& path_;
    Allocator& alloc_;
  };

  // Draws a circular arc of centre (xc, yc) from angle1 to angle2 (radians,
  // user space) through `sink` as a line to its start and cubic segments, each
  // within `tolerance` (0.1 when absent) of the circle once `transformation`
  // maps it to device space. The first failure of the sink stops the arc;
  // what it added stays.
  [[nodiscard]] static Result<void> arc(PathSink& sink, const Transformation& transformation,
                                        std::optional<double> tolerance, double xc, double yc, double radius,
                                        double angle1, double angle2) noexcept;

  // Handed by users of the path to arc.
  double arc_tolerance = default_arc_tolerance;
  // Applied to every point added from here on.
  Transformation transformation;

 private:
  // The device point of a user-space point: each coordinate is clamped to
  // [-2^23, 2^23 - 1] (NaN becomes the upper bound), then transformed.
  Point intake(double x, double y) const noexcept;
  [[nodiscard]] Result<void> append(Allocator& alloc, PathTag tag, Point p1, Point p2 = {}, Point p3 = {}) noexcept;

  GrowableArray<PathNode> nodes_;
  std::optional<Point> start_;
  std::optional<Point> current_;
};

}  // namespace nimbrel::raster
