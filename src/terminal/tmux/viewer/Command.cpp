#include "terminal/tmux/viewer/Command.h"

namespace nimbrel::terminal::tmux::viewer {

Result<void> Command::write(input::Writer& out) const noexcept {
  switch (tag) {
    case Tag::list_windows:
      return out.write(
          "list-windows -F '#{session_id} #{window_id} #{window_width} #{window_height} #{window_layout}'\n");
    case Tag::pane_history:
    case Tag::pane_visible:
      // -J: a wrapped line comes whole and wraps again in the pane's
      // terminal, which then rewraps it on a resize as tmux does.
      TRY(out.write("capture-pane -p -e -q -J "));
      if (alternate) TRY(out.write("-a "));
      if (tag == Tag::pane_history) TRY(out.write("-S - -E -1 "));
      TRY(out.write("-t %"));
      TRY(input::writeDecimal(out, id));
      return out.write("\n");
    case Tag::list_panes:
      // -s: the panes of every window of the session, not only the current one.
      return out.write(
          "list-panes -s -F '#{pane_id};#{cursor_x};#{cursor_y};#{cursor_flag};#{cursor_shape};#{cursor_colour};"
          "#{cursor_blinking};#{alternate_on};#{alternate_saved_x};#{alternate_saved_y};#{insert_flag};#{wrap_flag};"
          "#{keypad_flag};#{keypad_cursor_flag};#{origin_flag};#{mouse_all_flag};#{mouse_any_flag};"
          "#{mouse_button_flag};#{mouse_standard_flag};#{mouse_utf8_flag};#{mouse_sgr_flag};#{focus_flag};"
          "#{bracketed_paste};#{scroll_region_upper};#{scroll_region_lower};#{pane_tabs}'\n");
    case Tag::tmux_version:
      return out.write("display-message -p '#{version}'\n");
  }
  return {};
}

}  // namespace nimbrel::terminal::tmux::viewer
