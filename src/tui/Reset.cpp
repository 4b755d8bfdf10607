// The reset on exit: every mode the kit switched on is undone, in a fixed
// order, before the terminal is given back.

#include "tui/Ui.h"

namespace nimbrel::tui {

void Ui::deinit(Allocator* allocator, FlushingWriter& writer) noexcept {
  using namespace sequences;
  // These three undo what every frame may have set; each is tried alone.
  (void)showCursor(writer);
  (void)resetSgr(writer);
  if (screen.cursor_shape != 0) (void)defaultCursorShape(writer);

  // From here a failed write ends the reset: a flag is cleared only once
  // its mode is known to be off.
  const auto reset = [&]() -> Result<void> {
    if (state.kitty_keyboard) {
      TRY(popKittyKeyboard(writer));
      state.kitty_keyboard = false;
    }
    if (state.mouse) {
      TRY(mouseReportsOff(writer));
      TRY(writer.flush());
    }
    if (state.bracketed_paste) {
      TRY(bracketedPasteOff(writer));
      TRY(writer.flush());
      state.bracketed_paste = false;
    }
    if (state.alt_screen) {
      TRY(cursorHome(writer));
      TRY(eraseBelow(writer));
      TRY(alternateScreenOff(writer));
      TRY(writer.flush());
      state.alt_screen = false;
    } else {
      TRY(returnToOrigin(writer));
      TRY(eraseBelow(writer));
    }
    if (state.color_scheme_updates) {
      TRY(colorSchemeReportsOff(writer));
      state.color_scheme_updates = false;
    }
    if (input.in_band_resize.load()) {
      TRY(inBandResizeOff(writer));
      input.in_band_resize.store(false);
    }
    if (state.changed_default_fg) {
      TRY(resetDefaultForeground(writer));
      state.changed_default_fg = false;
    }
    if (state.changed_default_bg) {
      TRY(resetDefaultBackground(writer));
      state.changed_default_bg = false;
    }
    if (state.changed_cursor_color) {
      TRY(resetCursorColor(writer));
      state.changed_cursor_color = false;
    }
    (void)writer.flush();
    return {};
  };
  (void)reset();

  if (allocator == nullptr) return;
  freeScreen(*allocator);
  last.release();
}

}  // namespace nimbrel::tui
