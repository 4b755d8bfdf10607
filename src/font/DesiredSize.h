#pragma once

// The size a face is made for.

#include <cstdint>

namespace nimbrel::font {

struct DesiredSize {
  float points = 0;
  std::uint16_t xdpi = 0;
  std::uint16_t ydpi = 0;

  // Pixels per em: points at the vertical resolution, unrounded. The
  // horizontal resolution is kept but does not enter it.
  double pixels() const noexcept { return double(points) * ydpi / 72; }

  friend bool operator==(const DesiredSize&, const DesiredSize&) = default;
};

}  // namespace nimbrel::font
