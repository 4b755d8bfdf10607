/*
 * Builds a path as a list of device-space nodes. Points given by callers pass through intake, are
 * appended, and only then become the current point, so a failed append leaves the state as it was.
 * The sink feeds an arc's lines and curves through the same calls.
 */
#include "font/sprite/raster/Path.h"

#include <algorithm>
#include <cmath>

namespace nimbrel::raster {

namespace {

constexpr double coordinate_min = -8388608;
constexpr double coordinate_max = 8388607;

double clampCoordinate(double value) noexcept {
  // Tested first because clamp's comparisons are false for NaN, which would pass through.
  if (std::isnan(value)) return coordinate_max;
  return std::clamp(value, coordinate_min, coordinate_max);
}

}  // namespace

void Path::release(Allocator& alloc) noexcept {
  nodes_.release(alloc);
  start_.reset();
  current_.reset();
}

Point Path::intake(double x, double y) const noexcept {
  return transformation.apply({clampCoordinate(x), clampCoordinate(y)});
}

Result<void> Path::append(Allocator& alloc, PathTag tag, Point p1, Point p2, Point p3) noexcept {
  return nodes_.append(alloc, PathNode{.tag = tag, .points = {p1, p2, p3}});
}

Result<void> Path::moveTo(Allocator& alloc, double x, double y) noexcept {
  const Point p = intake(x, y);
  // Compares device points, so x 1e9 and 2e9 count as the same, both clamped to 8388607.
  const bool repeated = !nodes_.empty() && nodes_.back().tag == PathTag::move_to && nodes_.back().points[0] == p;
  if (!repeated) TRY(append(alloc, PathTag::move_to, p));
  start_ = p;
  current_ = p;
  return {};
}

Result<void> Path::lineTo(Allocator& alloc, double x, double y) noexcept {
  if (!current_) return moveTo(alloc, x, y);
  const Point p = intake(x, y);
  TRY(append(alloc, PathTag::line_to, p));
  current_ = p;
  return {};
}

Result<void> Path::curveTo(Allocator& alloc, double x1, double y1, double x2, double y2, double x3,
                           double y3) noexcept {
  if (!current_) return fail(Error::NoCurrentPoint);
  const Point p3 = intake(x3, y3);
  TRY(append(alloc, PathTag::curve_to, intake(x1, y1), intake(x2, y2), p3));
  current_ = p3;
  return {};
}

Result<void> Path::close(Allocator& alloc) noexcept {
  if (!current_) return {};
  // Room for both nodes first, so a failure adds neither.
  TRY(nodes_.reserve(alloc, nodes_.size() + 2));
  TRY(append(alloc, PathTag::close_path, {}));
  // start_ is already a device point, so it bypasses intake, which would transform it twice. It is
  // set whenever current_ is.
  TRY(append(alloc, PathTag::move_to, *start_));
  current_ = start_;
  return {};
}

Result<void> Path::Sink::lineTo(double x, double y) noexcept {
  // Both sides are device points; the argument is converted just for the comparison.
  if (path_.current_ && *path_.current_ == path_.intake(x, y)) return {};
  return path_.lineTo(alloc_, x, y);
}

Result<void> Path::Sink::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) noexcept {
  return path_.curveTo(alloc_, x1, y1, x2, y2, x3, y3);
}

}  // namespace nimbrel::raster
