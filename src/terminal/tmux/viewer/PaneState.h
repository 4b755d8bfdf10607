#pragma once

// One line of the viewer's list-panes reply: a pane's cursor, screen, modes,
// scroll region and tab stops as tmux has them, 26 fields separated by ";".

#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "terminal/Modes.h"

namespace nimbrel::terminal::tmux::viewer {

struct PaneState {
  // The flags of the line that set a mode each, in the line's order.
  static constexpr Mode flag_modes[] = {
      Mode::insert,          Mode::wraparound,        Mode::keypad_keys,        Mode::cursor_keys,
      Mode::origin,          Mode::mouse_event_any,   Mode::mouse_event_button, Mode::mouse_event_normal,
      Mode::mouse_event_x10, Mode::mouse_format_utf8, Mode::mouse_format_sgr,   Mode::focus_event,
      Mode::bracketed_paste,
  };

  std::uint64_t pane_id;
  std::uint64_t cursor_x;
  std::uint64_t cursor_y;
  bool cursor_flag;
  std::string_view cursor_shape;
  bool cursor_blinking;
  bool alternate_on;
  std::uint64_t alternate_saved_x;
  std::uint64_t alternate_saved_y;
  bool flags[std::size(flag_modes)];  // by flag_modes
  std::uint64_t scroll_region_upper;
  std::uint64_t scroll_region_lower;
  std::string_view pane_tabs;  // comma-separated columns

  // A trimmed, non-empty line; its strings point into it. MissingEntry for
  // fewer than 26 fields, ExtraEntry for more, FormatError for a pane id
  // that is not "%" and a number or a number field that is not a number.
  [[nodiscard]] static Result<PaneState> parse(std::string_view line) noexcept;
};

}  // namespace nimbrel::terminal::tmux::viewer
