// Terminal modes an interface asks for after learning what the terminal
// supports.

#include "tui/Ui.h"

namespace nimbrel::tui {

Result<void> Ui::setMouseMode(FlushingWriter& writer, bool on) noexcept {
  if (!on) {
    TRY(sequences::mouseReportsOff(writer));
    return writer.flush();
  }
  state.mouse = true;
  if (input.caps.sgr_pixels.load()) {
    input.pixel_mouse.store(true);
    TRY(sequences::mouseReportsInPixels(writer));
  } else {
    TRY(sequences::mouseReportsInCells(writer));
  }
  return writer.flush();
}

Result<void> Ui::subscribeToColorSchemeUpdates(FlushingWriter& writer) noexcept {
  TRY(sequences::colorSchemeReportsOn(writer));
  TRY(writer.flush());
  state.color_scheme_updates = true;
  return {};
}

}  // namespace nimbrel::tui
