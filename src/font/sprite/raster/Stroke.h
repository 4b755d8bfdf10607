#pragma once

// Lines of a given width along a path: every segment widened, corners joined,
// open ends capped, optionally cut into dashes measured in user space; or
// one-pixel hairlines drawn straight onto the surface.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Operator.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Pattern.h"
#include "font/sprite/raster/Surface.h"
#include "font/sprite/raster/Transformation.h"

namespace nimbrel::raster {

enum class LineJoin : std::uint8_t { miter, round, bevel };
enum class LineCap : std::uint8_t { butt, round, square };

struct StrokeOptions {
  // Alternating on and off lengths in user units, starting with on; borrowed.
  // Used only when no entry is negative and one is positive.
  std::span<const double> dashes{};
  double dashOffset = 0;
  double lineWidth = 2;
  double miterLimit = 10;
  // Curve and pen flattening, in device pixels.
  double tolerance = 0.1;
  // The user space in which widths, dashes and caps are measured.
  Transformation transformation{};
  AntiAliasMode antiAlias = AntiAliasMode::span;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  Operator op = Operator::src_over;
  bool precise = false;
  // One-pixel lines whatever the width, without joins or caps.
  bool hairline = false;
};

// Strokes the path's nodes. InvalidMatrix for a transformation that cannot be
// inverted (checked first, also for an empty path), InvalidState for a
// drawing node before any point; both before anything is painted. Everything
// allocated is freed on every outcome; pixels painted before a failure midway
// stay painted.
[[nodiscard]] Result<void> strokePath(Allocator& alloc, Surface& surface, const Pattern& pattern,
                                      std::span<const PathNode> nodes, const StrokeOptions& options) noexcept;

}  // namespace nimbrel::raster
