/*
 * Chains points into edges; a point is recorded after its edge went in, so a failure changes
 * nothing.
 */
#include "font/sprite/raster/PolygonPlotter.h"

namespace nimbrel::raster {

void PolygonPlotter::moveTo(Point p) noexcept {
  points_[0] = p;
  count_ = 1;
}

Result<void> PolygonPlotter::lineTo(Point p) noexcept {
  if (count_ == 0) return fail(Error::InvalidState);
  const Point last = points_[count_ - 1];
  if (p == last) return {};
  TRY(polygon_.addEdge(alloc_, last, p));
  if (count_ < points_.size()) {
    points_[count_++] = p;
  } else {
    // Slot 0 keeps the contour's first point; the others slide.
    points_[1] = last;
    points_[2] = p;
  }
  return {};
}

}  // namespace nimbrel::raster
