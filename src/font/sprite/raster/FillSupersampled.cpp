/*
 * Anti-aliased fill that takes 4×4 samples per pixel without storing a full-size mask. For each
 * surface row, the spans of four sample rows are added up in one set of coverage runs, which are
 * then painted run by run and cleared for the next row. An unbounded operator also clears what the
 * shape leaves: first everything outside the extent's box, then the uncovered parts inside it.
 */
#include <algorithm>
#include <cmath>

#include "font/sprite/raster/CoverageRuns.h"
#include "font/sprite/raster/Fatal.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Paint.h"
#include "font/sprite/raster/ScanlineWalk.h"

namespace nimbrel::raster {

namespace {

void clearColumns(Surface& surface, std::int32_t y, std::int32_t from, std::int32_t to) noexcept {
  if (to > from) surface.fillSpan(from, y, std::size_t(to - from), transparent_pixel);
}

// Adds one sample row's spans, relative to the extent's first sub-pixel
// column and clipped to its width.
void addSampleSpans(CoverageRuns& runs, std::span<const Crossing> ends, std::int32_t origin, std::int64_t limit) noexcept {
  // End of the last span taken. Starting no earlier than this keeps spans of one sample row from
  // overlapping and counting a sample twice.
  std::int64_t previous = 0;
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
    const std::int64_t start = std::max({std::int64_t(ends[i].x) - origin, std::int64_t(0), previous});
    if (start >= limit) break;
    // With origin 8 and limit 16, crossings at 6 and 14 give the span 0 to 6.
    const std::int64_t end = std::clamp(std::int64_t(ends[i + 1].x) - origin, start, limit);
    if (end > limit) fatal("attempt to add span beyond capacity. this is a bug, please report it");
    if (end > start) runs.add(std::size_t(start), std::size_t(end));
    previous = end;
  }
}

}  // namespace

Result<void> fillSupersampled(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon,
                              FillRule rule, Operator op, bool precise) noexcept {
  const std::int32_t width = surface.width();
  const std::int32_t height = surface.height();
  if (!polygon.intersectsBox(width, height, sub_samples)) return {};
  const Polygon::Extent& extent = polygon.extent();
  const std::int32_t py0 = clampedBound(std::floor(extent.yMin / sub_samples), 0, height - 1);
  const std::int32_t py1 = clampedBound(std::ceil(extent.yMax / sub_samples), py0, height - 1);
  const std::int32_t px0 = clampedBound(std::floor(extent.xMin / sub_samples), 0, width - 1);
  // One past the last column, hence the bound of width, whereas py1 is the last row itself.
  const std::int32_t px1 = clampedBound(std::ceil(extent.xMax / sub_samples), px0, width);
  if (px1 <= px0) fatal("invalid mask dimensions. this is a bug, please report it");
  const std::size_t columns = std::size_t(px1 - px0);

  const bool unbounded = isUnbounded(op);
  if (unbounded) {
    for (std::int32_t y = 0; y < height; ++y) {
      if (y < py0 || y > py1) {
        clearColumns(surface, y, 0, width);
      } else {
        clearColumns(surface, y, 0, px0);
        clearColumns(surface, y, px1, width);
      }
    }
  }

  auto walk = ScanlineWalk::init(alloc, polygon);
  if (!walk) return fail(walk.error());
  auto runs = CoverageRuns::init(alloc, columns);
  if (!runs) {
    walk->release(alloc);
    return fail(runs.error());
  }
  for (std::int32_t y = py0; y <= py1; ++y) {
    for (std::int32_t k = 0; k < sub_samples; ++k) {
      // Surface row 2 reads sample rows 8 to 11.
      addSampleSpans(*runs, walk->spansAt(sub_samples * y + k, rule), sub_samples * px0, sub_samples * std::int64_t(columns));
    }
    runs->forEach([&](const CoverageRuns::Run& run) {
      const std::int32_t x = px0 + std::int32_t(run.start);
      const std::uint8_t count = std::min<std::uint8_t>(run.coverage, 16);
      if (count == 16) {
        paint::span(op, surface, pattern, x, y, run.len, precise);
      } else if (count > 0) {
        // Maps 1 to 15 covered samples to alpha 15 to 239: eight samples give 127. Sixteen would
        // give 255, which the plain span above paints without scaling.
        paint::spanCoverage(op, surface, pattern, x, y, run.len, precise, std::uint8_t(16 * count - 1));
      } else if (unbounded) {
        clearColumns(surface, y, x, x + std::int32_t(run.len));
      }
    });
    // The runs may stop before the right side of the box, so the remaining columns are cleared
    // here.
    if (unbounded) clearColumns(surface, y, px0 + std::int32_t(runs->end()), px1);
    runs->clear();
  }
  runs->deinit(alloc);
  walk->release(alloc);
  return {};
}

}  // namespace nimbrel::raster
