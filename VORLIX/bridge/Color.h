#pragma once

#include <cstdint>

namespace vorlix {

// An sRGB colour of the configuration or the terminal, opaque.
struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

}  // namespace vorlix
