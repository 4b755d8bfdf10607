#include "termio/SurfaceSize.h"

#include <algorithm>
#include <cstdint>

namespace nimbrel::termio {

namespace {

// Half of what the whole cells that fit between the explicit paddings leave
// of the screen. The cells are counted as gridSize counts them.
std::uint32_t balancedSide(std::uint32_t screen, std::uint32_t cell, std::uint32_t padding_a,
                           std::uint32_t padding_b) noexcept {
  RendererSize one_axis{.screen_width = screen, .cell_width = cell, .padding_right = padding_a, .padding_left = padding_b};
  // A cell size of 0 (no font yet) counts one cell of nothing.
  const std::int64_t cells = gridSize(one_axis).columns;
  const std::int64_t leftover = std::int64_t(screen) - cells * cell;
  return std::uint32_t(std::max<std::int64_t>(0, leftover / 2));
}

}  // namespace

void balancePadding(SurfaceSize& size, const Padding& explicit_padding, config::WindowPaddingBalance mode) noexcept {
  const std::uint32_t vertical =
      balancedSide(size.screen_height, size.cell_height, explicit_padding.top, explicit_padding.bottom);
  const std::uint32_t horizontal =
      balancedSide(size.screen_width, size.cell_width, explicit_padding.right, explicit_padding.left);
  size.padding_top = vertical;
  size.padding_bottom = vertical;
  size.padding_right = horizontal;
  size.padding_left = horizontal;
  if (mode != config::WindowPaddingBalance::true_) return;
  const std::uint64_t cap =
      (std::uint64_t(explicit_padding.right) + explicit_padding.left + size.cell_width) / 2;
  const std::uint32_t excess = vertical > cap ? std::uint32_t(vertical - cap) : 0;
  size.padding_top = vertical - excess;
  size.padding_bottom = vertical + excess;
}

}  // namespace nimbrel::termio
