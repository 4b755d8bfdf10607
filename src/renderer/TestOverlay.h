#pragma once

// Reading an overlay's pixels in tests, and the compositing they are checked
// against, worked out here rather than taken from the rasteriser.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "renderer/Overlay.h"

namespace nimbrel::renderer::testing {

using Rgba = std::array<int, 4>;

inline Rgba premultiplied(std::array<int, 3> color, int alpha) {
  return {color[0] * alpha / 255, color[1] * alpha / 255, color[2] * alpha / 255, alpha};
}

// `top` laid over `bottom`, both premultiplied.
inline Rgba over(Rgba top, Rgba bottom) {
  Rgba out{};
  for (int i = 0; i < 4; ++i) out[i] = top[i] + bottom[i] * (255 - top[3]) / 255;
  return out;
}

inline Rgba pixelAt(const Overlay& overlay, std::uint32_t x, std::uint32_t y) {
  const auto bytes = overlay.pixels().subspan((std::size_t(y) * overlay.width() + x) * 4, 4);
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Compositing rounds; the rasteriser may round the other way.
inline ::testing::AssertionResult near(Rgba actual, Rgba expected) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(actual[i] - expected[i]) > 1) {
      return ::testing::AssertionFailure() << "channel " << i << ": " << actual[i] << " vs " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace nimbrel::renderer::testing
