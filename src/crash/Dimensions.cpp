/*
 * Lists a renderer size as six named signed numbers, taking the grid from gridSize and passing
 * each pixel count through asInt32.
 */
#include "crash/Dimensions.h"

#include <limits>

namespace nimbrel::crash {

namespace {

std::int32_t asInt32(std::uint32_t pixels) noexcept {
  // Compares as unsigned before casting: 2147483647 is kept, 2147483648 gives -1 instead of
  // wrapping to -2147483648.
  return pixels > std::uint32_t(std::numeric_limits<std::int32_t>::max()) ? -1 : std::int32_t(pixels);
}

}  // namespace

std::array<Dimension, 6> dimensionsOf(const RendererSize& size) noexcept {
  const GridSize grid = gridSize(size);
  return {{{"screen-width", asInt32(size.screen_width)},
           {"screen-height", asInt32(size.screen_height)},
           {"grid-columns", grid.columns},
           {"grid-rows", grid.rows},
           {"cell-width", asInt32(size.cell_width)},
           {"cell-height", asInt32(size.cell_height)}}};
}

}  // namespace nimbrel::crash
