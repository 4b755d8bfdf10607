/*
 * Looks up a fixed colour by kind and scales it by alpha, so the result is already premultiplied.
 */
#include "renderer/HighlightColor.h"

#include <array>

namespace nimbrel::renderer {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr std::array<Rgb, 4> base_colors{{
    {180, 180, 255},
    {255, 200, 64},
    {64, 200, 255},
    {0, 0, 0},
}};

std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha) {
  // Rounds down: 200 at alpha 96 gives 75. The result never exceeds alpha, so it fits a byte.
  return std::uint8_t(unsigned(channel) * alpha / 255);
}

}  // namespace

Rgba highlightColor(std::uint8_t kind, std::uint8_t alpha) noexcept {
  // The mask keeps the index inside the four entries.
  const Rgb base = base_colors[kind & 3];
  return {premultiply(base.r, alpha), premultiply(base.g, alpha), premultiply(base.b, alpha), alpha};
}

}  // namespace nimbrel::renderer
