#pragma once

// The rows, in scaled units, at which some edge of a polygon starts or ends:
// the only rows where the set of edges a scanline crosses can change.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/sprite/raster/Polygon.h"

namespace nimbrel::raster {

class EdgeRows {
 public:
  EdgeRows() = default;
  EdgeRows(const EdgeRows&) = delete;
  EdgeRows& operator=(const EdgeRows&) = delete;
  EdgeRows(EdgeRows&&) noexcept = default;

  // The rows of every edge's two ends. Room for two rows per edge is taken
  // at once; on OutOfMemory nothing is left allocated.
  [[nodiscard]] static Result<EdgeRows> build(const Polygon& polygon, Allocator& alloc) noexcept;

  // The row of an edge end: y rounded to the nearest integer, halves away
  // from zero, saturated to 32 bits.
  static std::int32_t rowOf(double y) noexcept;

  // Ascending, each row once.
  std::span<const std::int32_t> rows() const noexcept { return rows_.items(); }

  // Inserts `row` in order unless it is there already. On OutOfMemory the
  // list is as it was.
  [[nodiscard]] Result<void> insert(Allocator& alloc, std::int32_t row) noexcept;

  void release(Allocator& alloc) noexcept { rows_.release(alloc); }

 private:
  GrowableArray<std::int32_t> rows_;
};

}  // namespace nimbrel::raster
