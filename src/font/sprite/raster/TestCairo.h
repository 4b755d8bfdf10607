#pragma once

// For tests that hold the rasteriser against cairo: our paths replayed into
// a cairo context, and cairo's aliased supersampled coverage counted down
// the way our rasteriser samples.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "font/sprite/raster/Path.h"

namespace nimbrel::raster {

inline void replayPath(cairo_t* cr, const Path& path) {
  for (const PathNode& node : path.nodes()) {
    const auto& p = node.points;
    switch (node.tag) {
      case PathTag::move_to:
        cairo_move_to(cr, p[0].x, p[0].y);
        break;
      case PathTag::line_to:
        cairo_line_to(cr, p[0].x, p[0].y);
        break;
      case PathTag::curve_to:
        cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case PathTag::close_path:
        cairo_close_path(cr);
        break;
    }
  }
}

// `surface` holds an aliased drawing `scale` times larger than `width` ×
// `height`: each pixel's coverage is the count of its scale × scale samples,
// as our 4×4 supersampling gives it.
inline std::vector<std::uint8_t> countDownSamples(cairo_surface_t* surface, int width, int height, int scale) {
  cairo_surface_flush(surface);
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int full = scale * scale;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int samples = 0;
      for (int sy = 0; sy < scale; ++sy) {
        for (int sx = 0; sx < scale; ++sx) samples += data[(y * scale + sy) * stride + x * scale + sx] != 0;
      }
      pixels[std::size_t(y * width + x)] = std::uint8_t(samples == 0 ? 0 : samples * 256 / full - 1);
    }
  }
  return pixels;
}

}  // namespace nimbrel::raster
