#pragma once

// The stateful front end of the rasteriser: a path under construction, the
// surface it is drawn on, the paint and every fill and stroke setting, so that
// drawing code can move, line, curve, arc and close, then fill or stroke. It
// lives on the stack of one drawing routine, which adjusts the fields it needs
// after construction.

#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Dither.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Gradient.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Pattern.h"
#include "font/sprite/raster/Stroke.h"
#include "font/sprite/raster/Surface.h"
#include "font/sprite/raster/Transformation.h"

namespace nimbrel::raster {

struct Context {
  Context(Allocator& alloc, Surface& target) noexcept : allocator(alloc), surface(target) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context() { deinit(); }

  // For the path's nodes.
  Allocator& allocator;
  // Its own transformation places the points as they are added; the arc
  // tolerance is its own too.
  Path path;
  // Borrowed.
  Surface& surface;
  Pattern source = Pattern::ofPixel({0xFF000000u, PixelFormat::abgr});
  // Borrowed.
  std::span<const double> dashes;
  double dash_offset = 0;
  double line_width = 2.0;
  double miter_limit = 10.0;
  // Flattening of fills and strokes, in device pixels.
  double tolerance = 0.1;
  // Shapes the stroke's pen and dashes; a gradient source is placed by its
  // inverse.
  Transformation transformation;
  AntiAliasMode anti_aliasing = AntiAliasMode::span;
  DitherMode dither = DitherMode::none;
  FillRule fill_rule = FillRule::non_zero;
  bool hairline = false;
  LineCap line_cap = LineCap::butt;
  LineJoin line_join = LineJoin::miter;
  Operator op = Operator::src_over;
  bool precise = false;

  // Begins a sub-path (Path::moveTo); on OutOfMemory the path is unchanged.
  [[nodiscard]] Result<void> moveTo(double x, double y) noexcept { return path.moveTo(allocator, x, y); }

  void setSource(Pixel pixel) noexcept { source = Pattern::ofPixel(pixel); }
  void setSource(const Dither& dither_pattern) noexcept { source = Pattern::ofDither(dither_pattern); }
  // Places the gradient by the inverse of `transformation`, writing it into
  // the caller's gradient, which stays borrowed. Under a transformation that
  // cannot be inverted nothing changes: neither the gradient nor the source.
  void setSource(Gradient& gradient) noexcept;

  // Fill and stroke paint the whole current path, which stays; their errors
  // pass through, and what they painted before one stays painted.
  [[nodiscard]] Result<void> fill() noexcept;
  [[nodiscard]] Result<void> stroke() noexcept;

  // Frees the path's nodes. The context draws nothing afterwards until its
  // path is built again.
  void deinit() noexcept { path.release(allocator); }

  // What fill and stroke paint with: the source, dithered at the surface's
  // depth when dithering is on and the source is not dithered already.
  Pattern paint() const noexcept;
};

}  // namespace nimbrel::raster
