#pragma once

// What the anti-aliased sprite families share: a drawing context and paths
// in cell coordinates placed on the canvas by its padding, the fill and
// stroke settings they draw with, and a way for tests to see the paths.

#include <span>

#include "font/sprite/Canvas.h"
#include "font/sprite/raster/Context.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Stroke.h"

namespace nimbrel::font::sprite {

// Set by tests to see the nodes of every path a routine fills or strokes,
// in canvas coordinates; null otherwise.
using PathObserver = void (*)(std::span<const raster::PathNode> nodes) noexcept;
inline thread_local PathObserver path_observer = nullptr;

inline void observePath(const raster::Path& path) noexcept {
  if (path_observer != nullptr) path_observer(path.nodes());
}

// Opaque paint of the canvas's coverage format.
inline raster::Pattern opaquePaint() noexcept { return raster::Pattern::ofPixel({255, raster::PixelFormat::alpha8}); }

// A context whose points and pen are in cell coordinates, painting opaque
// with lines `line_width` wide; its path is released when it goes.
struct CellContext : raster::Context {
  CellContext(Canvas& canvas, double width) noexcept : Context(canvas.allocator, canvas.surface) {
    transformation.tx = path.transformation.tx = canvas.padding_x;
    transformation.ty = path.transformation.ty = canvas.padding_y;
    setSource(raster::Pixel{255, raster::PixelFormat::alpha8});
    line_width = width;
  }
};

// A path whose points are in cell coordinates, released when it goes.
struct CellPath {
  explicit CellPath(Canvas& c) noexcept : canvas(c) {
    path.transformation.tx = canvas.padding_x;
    path.transformation.ty = canvas.padding_y;
  }
  CellPath(const CellPath&) = delete;
  CellPath& operator=(const CellPath&) = delete;
  ~CellPath() { path.release(canvas.allocator); }

  [[nodiscard]] Result<void> moveTo(double x, double y) noexcept { return path.moveTo(canvas.allocator, x, y); }
  [[nodiscard]] Result<void> lineTo(double x, double y) noexcept { return path.lineTo(canvas.allocator, x, y); }
  [[nodiscard]] Result<void> curveTo(double x1, double y1, double x2, double y2, double x3, double y3) noexcept {
    return path.curveTo(canvas.allocator, x1, y1, x2, y2, x3, y3);
  }
  [[nodiscard]] Result<void> close() noexcept { return path.close(canvas.allocator); }

  [[nodiscard]] Result<void> fill() noexcept {
    observePath(path);
    return raster::fillPath(canvas.allocator, canvas.surface, opaquePaint(), path.nodes(), raster::FillOptions{});
  }
  [[nodiscard]] Result<void> stroke(double line_width) noexcept {
    observePath(path);
    return raster::strokePath(canvas.allocator, canvas.surface, opaquePaint(), path.nodes(), strokeOptions(line_width));
  }
  // A band `line_width` wide along the outline, wholly inside the closed
  // shape; an open path is closed for the inside but its closing side is
  // not drawn.
  [[nodiscard]] Result<void> innerStroke(double line_width) noexcept {
    observePath(path);
    return canvas.innerStroke(path, strokeOptions(line_width));
  }

  static raster::StrokeOptions strokeOptions(double line_width) noexcept {
    raster::StrokeOptions options;
    options.lineWidth = line_width;
    return options;
  }

  Canvas& canvas;
  raster::Path path;
};

}  // namespace nimbrel::font::sprite
