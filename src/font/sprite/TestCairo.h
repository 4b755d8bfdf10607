#pragma once

// For the sprite tests: cairo drawing the same shapes as an independent
// oracle, and how much two coverages agree.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "font/sprite/Canvas.h"

namespace nimbrel::font::sprite::spritetest {

// cairo's coverage of what `draw` paints in cell coordinates on a surface
// the size of the canvas: drawn four times larger and aliased, then counted
// down to 4×4 samples a pixel, the sampling of the rasteriser under test.
inline std::vector<std::uint8_t> theirs(const Canvas& canvas, const std::function<void(cairo_t*)>& draw) {
  constexpr int k = 4;
  const int width = int(canvas.width()), height = int(canvas.height());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width * k, height * k);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_scale(cr, k, k);
  cairo_translate(cr, canvas.padding_x, canvas.padding_y);
  cairo_set_tolerance(cr, 0.1 * k);
  draw(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int samples = 0;
      for (int sy = 0; sy < k; ++sy) {
        for (int sx = 0; sx < k; ++sx) samples += data[(y * k + sy) * stride + x * k + sx] != 0;
      }
      pixels[std::size_t(y * width + x)] = std::uint8_t(samples == 0 ? 0 : 16 * samples - 1);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

inline double intersectionOverUnion(const Canvas& canvas, const std::vector<std::uint8_t>& other) {
  double both = 0, either = 0;
  for (std::size_t i = 0; i < other.size(); ++i) {
    both += std::min(canvas.surface.bytes()[i], other[i]);
    either += std::max(canvas.surface.bytes()[i], other[i]);
  }
  return either == 0 ? 1 : both / either;
}

inline void boxStroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10);
  cairo_stroke(cr);
}

}  // namespace nimbrel::font::sprite::spritetest
