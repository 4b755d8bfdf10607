#pragma once

// The edge walk every fill shares: for one sample row, the crossings of the
// edges active there, rounded to whole (sub-)pixels, sorted, and reduced by
// the fill rule to the ends of spans.

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/EdgeRows.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Pixel.h"
#include "font/sprite/raster/Polygon.h"

namespace nimbrel::raster {

// Sub-samples per pixel, each way, of the anti-aliased fills.
inline constexpr std::int32_t sub_samples = 4;

// What unbounded operators leave where the shape is not.
inline constexpr Pixel transparent_pixel{0, PixelFormat::abgr};

// A row or column bound: `v` clamped to [low, high], as an integer.
template <class Int>
Int clampedBound(double v, Int low, Int high) noexcept {
  return Int(std::clamp(v, double(low), double(high)));
}

struct Crossing {
  std::int32_t x;
  // +1 for an edge running up (or flat), -1 for one running down.
  std::int8_t winding;
};

// Sorts by x, unstably: crossings at one x may come in any order.
void sortCrossings(std::span<Crossing> crossings) noexcept;

class ScanlineWalk {
 public:
  // Takes the polygon's edge rows and a crossing per edge; OutOfMemory leaves
  // nothing allocated.
  [[nodiscard]] static Result<ScanlineWalk> init(Allocator& alloc, Polygon& polygon) noexcept;
  ScanlineWalk(const ScanlineWalk&) = delete;
  ScanlineWalk& operator=(const ScanlineWalk&) = delete;
  ScanlineWalk(ScanlineWalk&&) noexcept = default;

  void release(Allocator& alloc) noexcept;

  // The span ends (their x) of the sample row at y = row + 0.5 (scaled units), in
  // pairs [start, end); a last odd one is to be ignored. Rows must be asked
  // for in ascending order. The result lives until the next call.
  std::span<const Crossing> spansAt(std::int32_t row, FillRule rule) noexcept;

 private:
  ScanlineWalk(Polygon& polygon, EdgeRows rows, std::span<Crossing> crossings) noexcept
      : polygon_(&polygon), rows_(std::move(rows)), crossings_(crossings) {}

  // Moves the edges active at y to the front of the polygon's edge list.
  void gatherActive(double y) noexcept;

  Polygon* polygon_;
  EdgeRows rows_;
  std::span<Crossing> crossings_;
  std::size_t active_ = 0;
  std::size_t nextRow_ = 0;
  bool fresh_ = true;
};

}  // namespace nimbrel::raster
