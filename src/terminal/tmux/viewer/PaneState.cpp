/*
 * Reads the fields strictly in the order the viewer's list-panes format names them; the first one
 * that fails ends the parse with its error.
 */
#include "terminal/tmux/viewer/PaneState.h"

#include "terminal/tmux/viewer/ReplyFields.h"

namespace nimbrel::terminal::tmux::viewer {

Result<PaneState> PaneState::parse(std::string_view line) noexcept {
  ReplyFields fields(line, ';');
  PaneState state{};
  state.pane_id = TRY(fields.id('%'));
  state.cursor_x = TRY(fields.number());
  state.cursor_y = TRY(fields.number());
  state.cursor_flag = TRY(fields.flag());
  state.cursor_shape = TRY(fields.text());
  // Read only to step past it; the state does not keep it.
  TRY(fields.text());  // cursor_colour
  state.cursor_blinking = TRY(fields.flag());
  state.alternate_on = TRY(fields.flag());
  state.alternate_saved_x = TRY(fields.number());
  state.alternate_saved_y = TRY(fields.number());
  // Thirteen flags, the 11th to the 23rd field of the line.
  for (bool& flag : state.flags) flag = TRY(fields.flag());
  state.scroll_region_upper = TRY(fields.number());
  state.scroll_region_lower = TRY(fields.number());
  state.pane_tabs = TRY(fields.text());
  TRY(fields.end());
  return state;
}

}  // namespace nimbrel::terminal::tmux::viewer
