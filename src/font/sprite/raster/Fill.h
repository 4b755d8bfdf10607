#pragma once

// Closed paths and polygons filled onto a surface by scanline: aliased with
// one sample per pixel, or 4×4 supersampled through coverage runs or through
// an alpha mask.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Operator.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Pattern.h"
#include "font/sprite/raster/Polygon.h"
#include "font/sprite/raster/Surface.h"

namespace nimbrel::raster {

// span and span_alt run the same rasteriser.
enum class AntiAliasMode : std::uint8_t { none, span, span_alt, mask };
enum class FillRule : std::uint8_t { non_zero, even_odd };

struct FillOptions {
  // Curve flattening, in device pixels; at least 0.001 is used.
  double tolerance = 0.1;
  AntiAliasMode antiAlias = AntiAliasMode::span;
  FillRule fillRule = FillRule::non_zero;
  Operator op = Operator::src_over;
  // The paint driver's float path.
  bool precise = false;
};

// What a fill does with the pixels its shape leaves: the unbounded operators
// change them (to transparent), the others leave them alone.
constexpr bool isUnbounded(Operator op) noexcept {
  using enum Operator;
  return op == src_in || op == dst_in || op == src_out || op == dst_atop;
}

// Fills the path's nodes. Every contour must be closed (PathNotClosed
// otherwise) and every drawing node must follow a point (InvalidState);
// both are found before anything is drawn. All scratch memory is freed on
// every outcome; pixels painted before an OutOfMemory midway stay painted.
[[nodiscard]] Result<void> fillPath(Allocator& alloc, Surface& surface, const Pattern& pattern,
                                    std::span<const PathNode> nodes, const FillOptions& options) noexcept;

// Runs the rasteriser of `mode` on a polygon of its scale (1 for none, 4 for
// the others). An alpha1 surface is always filled aliased.
[[nodiscard]] Result<void> fillPolygon(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon,
                                       FillRule rule, Operator op, bool precise, AntiAliasMode mode) noexcept;

// The rasterisers; the polygon's edges are reordered, not changed.
[[nodiscard]] Result<void> fillAliased(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon,
                                       FillRule rule, Operator op, bool precise) noexcept;
[[nodiscard]] Result<void> fillSupersampled(Allocator& alloc, Surface& surface, const Pattern& pattern,
                                            Polygon& polygon, FillRule rule, Operator op, bool precise) noexcept;
[[nodiscard]] Result<void> fillViaMask(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon,
                                       FillRule rule, Operator op, bool precise) noexcept;

}  // namespace nimbrel::raster
