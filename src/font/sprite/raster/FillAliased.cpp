/*
 * Paints the inside of a polygon without anti-aliasing, one surface row at a time, filling whole
 * pixels between paired crossings from the scanline walk. An unbounded operator visits the full
 * height and also clears the pixels outside the spans. A polygon that misses the surface returns
 * early and clears nothing.
 */
#include <algorithm>
#include <cmath>

#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Paint.h"
#include "font/sprite/raster/ScanlineWalk.h"

namespace nimbrel::raster {

Result<void> fillAliased(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon, FillRule rule,
                         Operator op, bool precise) noexcept {
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  if (!polygon.intersectsBox(width, height, 1)) return {};
  auto walk = ScanlineWalk::init(alloc, polygon);
  if (!walk) return fail(walk.error());

  const bool unbounded = isUnbounded(op);
  std::int32_t first = 0;
  std::int32_t last = height - 1;
  if (!unbounded) {
    first = clampedBound(std::floor(polygon.extent().yMin), 0, height - 1);
    last = clampedBound(std::ceil(polygon.extent().yMax), first, height - 1);
  }
  for (std::int32_t y = first; y <= last; ++y) {
    const auto ends = walk->spansAt(y, rule);
    // First column not yet painted or cleared in this row. With width 10 and one span from 2 to 5,
    // columns 0 and 1 are cleared here and 5 to 9 after the loop.
    std::int32_t done = 0;
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
      const std::int32_t start = std::max(ends[i].x, 0);
      if (start >= width) break;
      const std::int32_t end = std::max(start, std::min(ends[i + 1].x, width));
      if (end == start) continue;
      if (unbounded && start > done) surface.fillSpan(done, y, std::size_t(start - done), transparent_pixel);
      paint::span(op, surface, pattern, start, y, std::size_t(end - start), precise);
      done = std::max(done, end);
    }
    if (unbounded && done < width) surface.fillSpan(done, y, std::size_t(width - done), transparent_pixel);
  }
  walk->release(alloc);
  return {};
}

}  // namespace nimbrel::raster
