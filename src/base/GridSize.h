#pragma once

// How many terminal cells fit in a surface.

#include <cstdint>

namespace nimbrel {

// A surface's size and its cell size, in pixels.
struct RendererSize {
  std::uint32_t screen_width = 0;
  std::uint32_t screen_height = 0;
  std::uint32_t cell_width = 0;
  std::uint32_t cell_height = 0;
  std::uint32_t padding_top = 0;
  std::uint32_t padding_bottom = 0;
  std::uint32_t padding_right = 0;
  std::uint32_t padding_left = 0;

  friend bool operator==(const RendererSize&, const RendererSize&) = default;
};

struct GridSize {
  std::uint16_t columns = 1;
  std::uint16_t rows = 1;

  friend bool operator==(GridSize, GridSize) = default;
};

// The whole cells that fit between the paddings, at least one column and one
// row. A count too large for 16 bits is 65535, and a cell size of 0 (no font
// yet) gives 1.
[[nodiscard]] GridSize gridSize(const RendererSize& size) noexcept;

}  // namespace nimbrel
