/*
 * Switches the grid between 80 and 132 columns, resizing first so that the erase and the cursor
 * move act on the new grid.
 */
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

Result<void> Terminal::deccolm(bool enabled) noexcept {
  if (!modes.get(Mode::enable_mode_3)) {
    modes.set(Mode::column_132, false);
    return {};
  }
  modes.set(Mode::column_132, enabled);
  TRY(resize(enabled ? 132 : 80, rows));
  eraseDisplay(EraseDisplay::complete, false);
  setCursorPos(grid::Row(1), grid::Column(1));
  return {};
}

}  // namespace nimbrel::terminal
