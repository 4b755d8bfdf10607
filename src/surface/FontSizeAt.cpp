#include "surface/FontSizeAt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nimbrel::surface {

namespace {

std::uint16_t dpiOf(float scale) noexcept {
  const float dpi = std::round(72 * scale);
  return dpi >= 1 && dpi <= 65535 ? std::uint16_t(dpi) : 72;
}

}  // namespace

float heldFontSize(float points) noexcept {
  // A size that is no number at all would reach the grid set as one.
  if (!std::isfinite(points)) return 1;
  return std::clamp(points, 1.0f, 255.0f);
}

font::DesiredSize fontSizeAt(float points, float scale_x, float scale_y) noexcept {
  return {.points = points, .xdpi = dpiOf(scale_x), .ydpi = dpiOf(scale_y)};
}

}  // namespace nimbrel::surface
