#pragma once

// The pointer shape a program asks the terminal to show over its cells.

#include <cstdint>

namespace nimbrel::terminal {

enum class MouseShape : std::uint32_t {
  default_,
  context_menu,
  help,
  pointer,
  progress,
  wait,
  cell,
  crosshair,
  text,
  vertical_text,
  alias,
  copy,
  move,
  no_drop,
  not_allowed,
  grab,
  grabbing,
  all_scroll,
  col_resize,
  row_resize,
  n_resize,
  e_resize,
  s_resize,
  w_resize,
  ne_resize,
  nw_resize,
  se_resize,
  sw_resize,
  ew_resize,
  ns_resize,
  nesw_resize,
  nwse_resize,
  zoom_in,
  zoom_out,
};

static_assert(std::uint32_t(MouseShape::text) == 8 && std::uint32_t(MouseShape::zoom_out) == 33);

}  // namespace nimbrel::terminal
