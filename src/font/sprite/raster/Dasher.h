#pragma once

// Splitting a stroke's segments into dashes, and the point callback that
// turns the walk of a path into polylines in device space.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/sprite/raster/Point.h"
#include "font/sprite/raster/PointList.h"
#include "font/sprite/raster/PointSink.h"

namespace nimbrel::raster {

// The start of the current sub-path (point 0) and the current point (point
// count − 1).
struct StrokeCursor {
  Point points[2]{};
  std::uint8_t count = 0;

  Point current() const noexcept { return points[count - 1]; }
  // Records a new current point.
  void advance(Point p) noexcept;
};

// Finished polylines, kept by value; their nodes belong to the owner.
using Polylines = GrowableArray<PointList>;

struct Dasher {
  // Alternating on and off lengths, borrowed: at least one positive entry
  // and none negative.
  std::span<const double> pattern;
  // Where the stroke's pattern started; the splitting does not read it.
  double offset = 0;
  std::size_t index = 0;
  // What is left of the current entry.
  double remaining = 0;
  bool on = true;

  // Sets index, remaining and on for the start of a sub-path: the pattern
  // shifted by the offset, its start walked forward by the offset modulo the
  // pattern's length (counted twice when the entries are odd in number, so
  // that on and off come round again). An offset that is not finite counts
  // as 0.
  void restart() noexcept;

  // Splits the segment (x0, y0)–(x1, y1): its points go to `polyline` while
  // a dash is on, and each finished entry moves `polyline` (maybe empty) to
  // `polylines`. OutOfMemory keeps what was added before it.
  [[nodiscard]] Result<void> segment(Allocator& alloc, StrokeCursor& cursor, PointList& polyline,
                                     Polylines& polylines, double x0, double y0, double x1, double y1) noexcept;
};

// Whether a stroke can be dashed with `pattern`: some entry positive and
// none negative. A stroke with any other pattern is solid.
bool dashesUsable(std::span<const double> pattern) noexcept;

// Where a walked path's points go: through the dasher when the stroke is
// dashed, else straight onto the polyline.
struct DashSink {
  Allocator& alloc;
  PointList& polyline;
  StrokeCursor& cursor;
  Dasher* dasher;  // none when not dashed
  Polylines& polylines;
};

// A line from the cursor's current point to `point`. InvalidState before any
// point; a point equal to the current one does nothing. Failures go to
// `error` and stop nothing else.
void dashLineTo(DashSink& sink, Result<void>& error, Point point) noexcept;

// dashLineTo as the point sink of a flattened curve.
class DashPointSink final : public PointSink {
 public:
  explicit DashPointSink(DashSink& sink) noexcept : sink_(sink) {}
  Result<void> point(Point p) noexcept override {
    Result<void> error;
    dashLineTo(sink_, error, p);
    return error;
  }

 private:
  DashSink& sink_;
};

}  // namespace nimbrel::raster
