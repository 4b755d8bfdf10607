#pragma once

// What a widget's draw operation is given for one frame: the sizes it may
// take, how text is measured, and an allocator whose memory lives until
// the frame has been rendered.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "tui/InputState.h"

namespace nimbrel::tui {

struct DrawContext {
  Allocator& allocator;
  std::uint16_t min_width = 0;
  std::uint16_t min_height = 0;
  // Absent: unbounded.
  std::optional<std::uint16_t> max_width{};
  std::optional<std::uint16_t> max_height{};
  WidthMethod width_method = WidthMethod::unicode;
  // Pixels of one cell; 0 when the terminal does not tell.
  std::uint16_t cell_width_pixels = 0;
  std::uint16_t cell_height_pixels = 0;
};

}  // namespace nimbrel::tui
