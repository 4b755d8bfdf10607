#pragma once

// Builds a stroke's outline: the recorded points of the sub-path (or dash)
// being walked, both sides of it as point lists, joins at its corners and caps
// at its open ends, each finished piece turned into the edges of one polygon
// that is filled afterwards with the non-zero rule.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Dasher.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Pen.h"
#include "font/sprite/raster/PointList.h"
#include "font/sprite/raster/Polygon.h"
#include "font/sprite/raster/Stroke.h"
#include "font/sprite/raster/StrokeFace.h"

namespace nimbrel::raster {

// What a stroke actually uses of its options.
struct StrokeSettings {
  // Empty when the stroke is solid.
  std::span<const double> dashes;
  double dashOffset;
  double lineWidth;
  double miterLimit;
  double tolerance;
  Transformation transformation;
  LineCap cap;
  LineJoin join;
  // What the outline's coordinates are multiplied by: 4 for the supersampled
  // rasterisers, 1 for the aliased one.
  double scale;

  static StrokeSettings of(const StrokeOptions& options, PixelFormat format) noexcept;
};

// The first two and the last three points of a sub-path or dash.
struct PointRecorder {
  std::array<Point, 5> points{};
  std::uint8_t count = 0;

  void restart(Point p) noexcept {
    points[0] = p;
    count = 1;
  }
  // False, recording nothing, when `p` repeats the last point.
  bool add(Point p) noexcept;
  // The last point (back 0) and those before it, back at most 2.
  Point last(std::size_t back = 0) const noexcept { return points[count - 1 - back]; }
};

// One piece of outline: its points, side A (appended to, in walking order)
// and side B (prepended to, so that it reads backwards), and which way the
// piece turned at its first corner, which fixes the geometric side of A.
struct OutlinePiece {
  PointRecorder recorder;
  PointList a;
  PointList b;
  std::optional<bool> orientation;
};

class Stroker {
 public:
  Stroker(Allocator& alloc, const StrokeSettings& settings, Pen& pen, Polygon& outline) noexcept;
  Stroker(const Stroker&) = delete;
  Stroker& operator=(const Stroker&) = delete;
  // Frees every point node still held.
  ~Stroker();

  // Walks the nodes into the outline polygon.
  [[nodiscard]] Result<void> walk(std::span<const PathNode> nodes) noexcept;

  // A line to `p` from the last recorded point, the way the stroke walks it:
  // solid or dashed. InvalidState before any point.
  [[nodiscard]] Result<void> lineTo(Point p, LineJoin join) noexcept;

 private:
  enum class FirstBoundary : std::uint8_t { none, began_in_gap, first_dash_kept };
  bool dashed() const noexcept { return !settings_.dashes.empty(); }

  // Walking.
  [[nodiscard]] Result<void> moveTo(Point p) noexcept;
  [[nodiscard]] Result<void> curveTo(const PathNode& node) noexcept;
  [[nodiscard]] Result<void> closePath() noexcept;
  [[nodiscard]] Result<void> finishSubpath() noexcept;
  // Records `p` and, when `joining`, makes the join at the point before it.
  [[nodiscard]] Result<void> record(Point p, LineJoin join, bool joining) noexcept;
  [[nodiscard]] Result<void> dashLineTo(Point p, LineJoin join) noexcept;
  [[nodiscard]] Result<void> dashBoundary(Point p, Point userDirection) noexcept;
  [[nodiscard]] Result<void> closeDashed() noexcept;
  [[nodiscard]] Result<void> joinThroughStart(OutlinePiece& last, OutlinePiece& first) noexcept;

  // Outline building.
  [[nodiscard]] Result<void> ensurePen() noexcept;
  StrokeFace faceOf(Point from, Point to) const noexcept;
  [[nodiscard]] Result<void> join(OutlinePiece& piece, Point p0, Point p1, Point p2, LineJoin style) noexcept;
  template <class Emit>
  [[nodiscard]] Result<void> cap(const StrokeFace& face, Side first, Emit&& emit) noexcept;
  [[nodiscard]] Result<void> closeRings(OutlinePiece& piece) noexcept;
  [[nodiscard]] Result<void> finishOpen(OutlinePiece& piece) noexcept;
  [[nodiscard]] Result<void> dot(OutlinePiece& piece, Point p, Point userDirection) noexcept;
  // A dash that met its end: one point is a dot, more an open piece.
  [[nodiscard]] Result<void> finishDash(OutlinePiece& piece, Point userDirection) noexcept;
  [[nodiscard]] Result<void> ring(PointList& list) noexcept;
  void reset(OutlinePiece& piece) noexcept;

  Allocator& alloc_;
  const StrokeSettings& settings_;
  Pen& pen_;
  Polygon& outline_;
  OutlinePiece current_;
  // Dashed strokes only: the first dash of the sub-path, kept until its end
  // tells whether the last dash joins it.
  OutlinePiece kept_;
  FirstBoundary boundary_ = FirstBoundary::none;
  // The direction the kept dash ended in, which a one-point dash's square
  // faces.
  Point kept_direction_{1, 0};
  // Dashed strokes only: where the walk stands in the pattern.
  Dasher dash_;
  Point subpath_start_;
  Point user_direction_{1, 0};
};

}  // namespace nimbrel::raster
