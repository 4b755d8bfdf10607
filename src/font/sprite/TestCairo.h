#pragma once

// For the sprite tests: cairo drawing the same shapes as an independent
// oracle, and how much two coverages agree.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "font/sprite/Canvas.h"
#include "font/sprite/raster/TestCairo.h"

namespace nimbrel::font::sprite::spritetest {

// cairo's coverage of what `draw` paints on a `width` × `height` surface
// whose origin lies at (`origin_x`, `origin_y`): drawn four times larger and
// aliased, then counted down to 4×4 samples a pixel, the sampling of the
// rasteriser under test.
inline std::vector<std::uint8_t> theirs(int width, int height, double origin_x, double origin_y,
                                        const std::function<void(cairo_t*)>& draw) {
  constexpr int k = 4;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width * k, height * k);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_scale(cr, k, k);
  cairo_translate(cr, origin_x, origin_y);
  cairo_set_tolerance(cr, 0.1 * k);
  draw(cr);
  std::vector<std::uint8_t> pixels = raster::countDownSamples(surface, width, height, k);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

// The same in cell coordinates on a surface the size of the canvas.
inline std::vector<std::uint8_t> theirs(const Canvas& canvas, const std::function<void(cairo_t*)>& draw) {
  return theirs(int(canvas.width()), int(canvas.height()), canvas.padding_x, canvas.padding_y, draw);
}

inline double intersectionOverUnion(std::span<const std::uint8_t> ours, const std::vector<std::uint8_t>& other) {
  double both = 0, either = 0;
  for (std::size_t i = 0; i < other.size(); ++i) {
    both += std::min(ours[i], other[i]);
    either += std::max(ours[i], other[i]);
  }
  return either == 0 ? 1 : both / either;
}

inline double intersectionOverUnion(const Canvas& canvas, const std::vector<std::uint8_t>& other) {
  return intersectionOverUnion(canvas.surface.bytes(), other);
}

inline void boxStroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10);
  cairo_stroke(cr);
}

}  // namespace nimbrel::font::sprite::spritetest
