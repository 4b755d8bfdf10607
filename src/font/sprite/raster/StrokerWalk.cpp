// The stroker's walk of the path's nodes, solid or dashed.

#include <cmath>

#include "font/sprite/raster/CurveFlattener.h"
#include "font/sprite/raster/Stroker.h"

namespace nimbrel::raster {

namespace {

// The flattened points of a curve, each walked as a line with round joins.
class CurvePoints final : public PointSink {
 public:
  explicit CurvePoints(Stroker& stroker) noexcept : stroker_(stroker) {}
  // The join is made at the point before `p`, so the corner where the curve begins is round as
  // well, whatever the join setting.
  Result<void> point(Point p) noexcept override { return stroker_.lineTo(p, LineJoin::round); }

 private:
  Stroker& stroker_;
};

}  // namespace

Result<void> Stroker::walk(std::span<const PathNode> nodes) noexcept {
  for (const PathNode& node : nodes) {
    switch (node.tag) {
      case PathTag::move_to:
        TRY(moveTo(node.points[0]));
        break;
      case PathTag::line_to:
        TRY(lineTo(node.points[0], settings_.join));
        break;
      case PathTag::curve_to:
        TRY(curveTo(node));
        break;
      case PathTag::close_path:
        TRY(closePath());
        break;
    }
  }
  return finishSubpath();
}

Result<void> Stroker::moveTo(Point p) noexcept {
  // The old sub-path has to be finished before the recorder restarts, as its caps are built from
  // the recorded points.
  TRY(finishSubpath());
  current_.recorder.restart(p);
  subpath_start_ = p;
  if (dashed()) {
    dash_.restart();
    boundary_ = FirstBoundary::none;
  }
  return {};
}

Result<void> Stroker::curveTo(const PathNode& node) noexcept {
  if (current_.recorder.count == 0) return fail(Error::InvalidState);
  TRY(ensurePen());
  const CurveFlattener curve{current_.recorder.last(), node.points[0], node.points[1], node.points[2],
                             settings_.tolerance};
  CurvePoints points(*this);
  return curve.flatten(points);
}

Result<void> Stroker::lineTo(Point p, LineJoin join) noexcept {
  if (current_.recorder.count == 0) return fail(Error::InvalidState);
  return dashed() ? dashLineTo(p, join) : record(p, join, true);
}

// A join needs the point after its corner, so it lags by one: with A B recorded, C makes the join
// at B. In a gap `joining` is false and points are only recorded, to keep the position.
Result<void> Stroker::record(Point p, LineJoin style, bool joining) noexcept {
  PointRecorder& r = current_.recorder;
  if (r.add(p) && joining && r.count >= 3) TRY(join(current_, r.last(2), r.last(1), r.last(), style));
  return {};
}

Result<void> Stroker::finishSubpath() noexcept {
  if (dashed()) {
    // The sub-path stays open, so the kept dash gets caps at both ends.
    if (boundary_ == FirstBoundary::first_dash_kept) TRY(finishDash(kept_, kept_direction_));
    boundary_ = FirstBoundary::none;
    // In a gap the current piece holds only positions walked over, and nothing is drawn from it.
    if (!dash_.on) {
      reset(current_);
      current_.recorder.count = 0;
      return {};
    }
  }
  TRY(finishOpen(current_));
  current_.recorder.count = 0;
  return {};
}

Result<void> Stroker::closePath() noexcept {
  if (dashed()) return closeDashed();
  OutlinePiece& piece = current_;
  switch (piece.recorder.count) {
    case 0:
      break;
    // A closed sub-path of one point has no direction, so only the round cap marks it.
    case 1:
      if (settings_.cap == LineCap::round) TRY(dot(piece, piece.recorder.points[0], user_direction_));
      break;
    case 2:
      TRY(finishOpen(piece));
      break;
    default:
      TRY(closeRings(piece));
      break;
  }
  // Without a recorded point a following line or curve fails with InvalidState until the next
  // move_to.
  piece.recorder.count = 0;
  return {};
}

Result<void> Stroker::dashLineTo(Point q, LineJoin style) noexcept {
  const Point p = current_.recorder.last();
  if (q == p) return {};
  const Transformation& t = settings_.transformation;
  // Dash lengths are measured in user space, before the transformation, so a scaled stroke scales
  // its pattern.
  const Point user = userVector(t, {q.x - p.x, q.y - p.y});
  const double length = std::hypot(user.x, user.y);
  // The negated test also catches NaN. Such a segment is recorded whole and uses up none of the
  // pattern.
  if (!(length > 0) || !std::isfinite(length)) return record(q, style, dash_.on);
  const Point u{user.x / length, user.y / length};
  user_direction_ = u;
  double walked = 0;
  while (true) {
    // With pattern {3, 2} starting at a full dash, a line of length 10 steps to 3, 5, 8 and 10,
    // with a boundary at each.
    const double step = std::fmin(dash_.remaining, length - walked);
    // A step too small to move the position on ends the segment, so that a
    // pattern finer than the coordinates' precision cannot stall the walk.
    const double next = walked + step;
    walked = step > 0 && !(next > walked) ? length : next;
    // The segment ends exactly on `q`, not on a rounded sum, so later comparisons with the start
    // of the sub-path still hold.
    const Point at = walked >= length ? q
                                      : Point{p.x + t.a * u.x * walked + t.b * u.y * walked,
                                              p.y + t.c * u.x * walked + t.d * u.y * walked};
    TRY(record(at, style, dash_.on));
    dash_.remaining -= step;
    // The point is recorded first because the boundary ends the piece there. A zero-length dash
    // adds no point and so ends as a one-point piece, drawn as a dot.
    if (!(dash_.remaining > 0)) TRY(dashBoundary(at, u));
    if (walked >= length) return {};
  }
}

Result<void> Stroker::dashBoundary(Point p, Point userDirection) noexcept {
  const bool was_on = dash_.on;
  dash_.on = !dash_.on;
  // On and off alternate independently of the index, so an odd pattern swaps roles each round: {1,
  // 2, 3} gives dash 1, gap 2, dash 3, gap 1, dash 2, gap 3.
  dash_.index = dash_.index + 1 < dash_.pattern.size() ? dash_.index + 1 : 0;
  dash_.remaining = dash_.pattern[dash_.index];
  if (boundary_ == FirstBoundary::none) {
    if (was_on) {
      // The kept piece is emptied before the swap, since it becomes the current one.
      reset(kept_);
      std::swap(kept_, current_);
      kept_direction_ = userDirection;
      boundary_ = FirstBoundary::first_dash_kept;
    } else {
      boundary_ = FirstBoundary::began_in_gap;
    }
  } else if (was_on) {
    TRY(finishDash(current_, userDirection));
  }
  reset(current_);
  // A gap starts from the boundary point too, because the next segment is measured from the last
  // recorded point.
  current_.recorder.restart(p);
  return {};
}

Result<void> Stroker::closeDashed() noexcept {
  if (current_.recorder.count == 0) return {};
  TRY(dashLineTo(subpath_start_, settings_.join));
  switch (boundary_) {
    case FirstBoundary::none:
      // No boundary was crossed, so the whole sub-path lies in one dash, closed like a solid
      // stroke, or in one gap, which draws nothing.
      if (!dash_.on) break;
      if (current_.recorder.count == 1) {
        TRY(dot(current_, current_.recorder.points[0], user_direction_));
      } else if (current_.recorder.count == 2) {
        TRY(finishOpen(current_));
      } else {
        TRY(closeRings(current_));
      }
      break;
    case FirstBoundary::first_dash_kept:
      if (dash_.on) {
        TRY(joinThroughStart(current_, kept_));
        break;
      }
      TRY(finishDash(kept_, kept_direction_));
      break;
    // The sub-path starts in a gap, so a dash that reaches the start has nothing to join and is
    // capped.
    case FirstBoundary::began_in_gap:
      if (dash_.on) TRY(finishOpen(current_));
      break;
  }
  boundary_ = FirstBoundary::none;
  reset(current_);
  current_.recorder.count = 0;
  return {};
}

}  // namespace nimbrel::raster
