#pragma once

// One-pixel lines drawn straight onto a surface, without a polygon: aliased
// by Bresenham's rule, anti-aliased by a 16-bit accumulator that spreads each
// step's coverage over two neighbouring pixels.

#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Pattern.h"
#include "font/sprite/raster/Stroke.h"
#include "font/sprite/raster/Surface.h"

namespace nimbrel::raster {

// The stroke's path as device-space polylines, dashed when the options are,
// then drawn. InvalidState for a drawing node before any point, before
// anything is drawn.
[[nodiscard]] Result<void> drawHairlines(Allocator& alloc, Surface& surface, const Pattern& pattern,
                                         std::span<const PathNode> nodes, const StrokeOptions& options) noexcept;

}  // namespace nimbrel::raster
