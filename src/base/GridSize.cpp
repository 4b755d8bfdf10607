/*
 * Computes how many cells fit on each axis by taking off the paddings, dividing, and limiting the
 * count to 1 through 65535.
 */
#include "base/GridSize.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbrel {

namespace {

std::uint32_t usable(std::uint32_t length, std::uint32_t padding_a, std::uint32_t padding_b) {
  // Summed in 64 bits, as two 32-bit paddings can wrap around.
  const std::uint64_t padding = std::uint64_t(padding_a) + padding_b;
  return padding > length ? 0 : std::uint32_t(length - padding);
}

// Divided in single precision and truncated, as the renderer sizes cells.
std::uint16_t cellsIn(std::uint32_t length, std::uint32_t cell) {
  if (cell == 0) return 1;
  const float cells = std::trunc(float(length) / float(cell));
  constexpr float most = std::numeric_limits<std::uint16_t>::max();
  // Clamped before the conversion, because casting a float outside the 16-bit range is undefined
  // behaviour.
  return std::uint16_t(std::clamp(cells, 1.0f, most));
}

}  // namespace

GridSize gridSize(const RendererSize& size) noexcept {
  return {
      .columns = cellsIn(usable(size.screen_width, size.padding_left, size.padding_right), size.cell_width),
      .rows = cellsIn(usable(size.screen_height, size.padding_top, size.padding_bottom), size.cell_height),
  };
}

}  // namespace nimbrel
