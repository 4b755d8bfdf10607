#pragma once

// The screen an interface composes: a grid of cells that windows and print
// operations write into during a frame, and where the cursor is to show.

#include <cstdint>
#include <span>

#include "tui/Cell.h"
#include "tui/Command.h"
#include "tui/InputState.h"

namespace nimbrel::tui {

struct Screen {
  std::span<Cell> cells;  // row-major, width x height
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t width_pix = 0;
  std::uint16_t height_pix = 0;
  std::uint16_t cursor_row = 0;
  std::uint16_t cursor_col = 0;
  bool cursor_vis = false;
  WidthMethod width_method = WidthMethod::wcwidth;  // how print operations measure text
  MouseShape mouse_shape = MouseShape::default_;
  CursorShape cursor_shape = 0;

  Cell& at(std::uint16_t col, std::uint16_t row) noexcept { return cells[std::size_t(row) * width + col]; }
};

}  // namespace nimbrel::tui
