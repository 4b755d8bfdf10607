/*
 * Turns segments into scaled edges and keeps their joint extent, which the box test reads instead
 * of walking the edges. Unscaled points pass through addEdge, which multiplies them and hands them
 * on. The extent changes after a successful append, so a failure leaves both as they were.
 */
#include "font/sprite/raster/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "font/sprite/raster/Fatal.h"

namespace nimbrel::raster {

namespace {

// Rounded outward coordinates fit 32 bits; any beyond saturate rather than
// overflow.
std::int32_t saturate(double value) noexcept {
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, low, high));
}

}  // namespace

void Polygon::release(Allocator& alloc) noexcept {
  edges_.release(alloc);
  extent_ = {};
}

Result<void> Polygon::addEdge(Allocator& alloc, Point from, Point to) noexcept {
  return addScaledEdge(alloc, {from.x * scale_, from.y * scale_}, {to.x * scale_, to.y * scale_});
}

Result<void> Polygon::addScaledEdge(Allocator& alloc, Point a, Point b) noexcept {
  // A horizontal segment has no height for a sample row to cross, and its slope would divide by
  // zero.
  if (a.y == b.y) return {};
  const Point& top = a.y < b.y ? a : b;
  const Point& bottom = a.y < b.y ? b : a;
  TRY(edges_.append(alloc, Edge{.y0 = a.y,
                                .y1 = b.y,
                                .xTop = top.x,
                                .slope = (bottom.x - top.x) / (bottom.y - top.y)}));
  const Extent segment{.yMin = top.y,
                       .yMax = bottom.y,
                       .xMin = std::min(a.x, b.x),
                       .xMax = std::max(a.x, b.x)};
  // The size counts the edge just appended, so 1 means the extent still holds its zeros, which
  // would wrongly pull the origin in.
  if (edges_.size() == 1) {
    extent_ = segment;
  } else {
    extent_ = {.yMin = std::min(extent_.yMin, segment.yMin),
               .yMax = std::max(extent_.yMax, segment.yMax),
               .xMin = std::min(extent_.xMin, segment.xMin),
               .xMax = std::max(extent_.xMax, segment.xMax)};
  }
  return {};
}

bool Polygon::intersectsBox(std::int32_t width, std::int32_t height, double scale) const noexcept {
  const Extent& e = extent_;
  if (!std::isfinite(e.yMin) || !std::isfinite(e.yMax) || !std::isfinite(e.xMin) || !std::isfinite(e.xMax)) {
    fatal("invalid polygon dimensions. this is a bug, please report it");
  }
  if (!std::isfinite(scale) || !(scale >= 1)) fatal("invalid value for scale. this is a bug, please report it");
  if (width < 1 || height < 1) fatal("invalid box width or height. this is a bug, please report it");
  // Rounding outward gives half-open bounds: x from 36 to 44 at scale 4 covers columns 9 up to 11,
  // 11 excluded. The checks above keep NaN out of the cast in saturate.
  const std::int32_t px0 = saturate(std::floor(e.xMin / scale));
  const std::int32_t px1 = saturate(std::ceil(e.xMax / scale));
  const std::int32_t py0 = saturate(std::floor(e.yMin / scale));
  const std::int32_t py1 = saturate(std::ceil(e.yMax / scale));
  if (px1 < px0 || py1 < py0) fatal("negative polygon width or height. this is a bug, please report it");
  // The far bounds are exclusive, so a polygon ending at 0 misses column 0.
  if (px0 == px1 || py0 == py1 || px1 <= 0 || py1 <= 0) return false;
  return px0 < width && py0 < height;
}

}  // namespace nimbrel::raster
