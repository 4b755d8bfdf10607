/*
 * Turns the screen, cell and padding sizes into the projection, size and grid padding uniforms.
 * Sums and products are taken in 64 bits and differences stop at 0, so padding wider than the
 * screen gives an empty inner area, not a negative one.
 */
#include "renderer/generic/ScreenUniforms.h"

namespace nimbrel::renderer::generic {
namespace {

// a − b, or 0 when b is larger.
float leftOver(std::int64_t a, std::int64_t b) { return a > b ? static_cast<float>(a - b) : 0.0F; }

}  // namespace

void applyScreenSize(Uniforms& uniforms, const ScreenSize& size, std::uint16_t columns, std::uint16_t rows) noexcept {
  const std::int64_t horizontal = std::int64_t{size.padding_left} + size.padding_right;
  const std::int64_t vertical = std::int64_t{size.padding_top} + size.padding_bottom;
  const float inner_width = leftOver(size.screen_width, horizontal);
  const float inner_height = leftOver(size.screen_height, vertical);
  // A screen 107 pixels wide with padding 1 left and 3 right has an inner width of 103, so x runs
  // from -1 to 106.
  uniforms.projection_matrix =
      orthoProjection(-static_cast<float>(size.padding_left), inner_width + static_cast<float>(size.padding_right),
                      -static_cast<float>(size.padding_top), inner_height + static_cast<float>(size.padding_bottom));
  uniforms.screen_size = {static_cast<float>(size.screen_width), static_cast<float>(size.screen_height)};
  uniforms.cell_size = {static_cast<float>(size.cell_width), static_cast<float>(size.cell_height)};
  // With 10 columns of 10 pixels on that screen, 107 - (100 + 4) leaves 3, and the right padding
  // becomes 3 + 3 = 6.
  const float extra_width = leftOver(size.screen_width, std::int64_t{size.cell_width} * columns + horizontal);
  const float extra_height = leftOver(size.screen_height, std::int64_t{size.cell_height} * rows + vertical);
  uniforms.grid_padding = {static_cast<float>(size.padding_top), static_cast<float>(size.padding_right) + extra_width,
                           static_cast<float>(size.padding_bottom) + extra_height,
                           static_cast<float>(size.padding_left)};
}

}  // namespace nimbrel::renderer::generic
