#pragma once

// The background of one grid cell as the cell-background shader reads it.

#include <cstdint>

namespace nimbrel::renderer {

struct CellBg {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  // 0: the cell shows the window background.
  std::uint8_t a = 0;

  friend constexpr bool operator==(CellBg, CellBg) = default;
};

static_assert(sizeof(CellBg) == 4);

}  // namespace nimbrel::renderer
