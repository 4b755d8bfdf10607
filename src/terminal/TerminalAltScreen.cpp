// Entering and leaving the alternate screen (modes 47, 1047 and 1049).

#include "platform/log/Log.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// The active screen's cursor takes what `previous` had, but keeps its own
// place in its page list and has no hyperlink.
void copyCursor(Screen& active, const Screen& previous) {
  Screen::Cursor& cursor = active.cursor;
  const Screen::Cursor& from = previous.cursor;
  // Kept so that the cursor can go back to a style this screen already had if the new one cannot
  // be registered.
  const Style own_style = cursor.style;
  cursor.style = from.style;
  // This step can fail, so it comes before the other fields are copied: on failure the cursor
  // keeps its own position, shape and flags too.
  if (const Result<void> updated = active.manualStyleUpdate(); !updated) {
    cursor.style = own_style;
    (void)active.manualStyleUpdate();
    log(Level::warning, "terminal", "cursor copy failed entering alt screen err={}", updated.error());
    return;
  }
  cursor.pending_wrap = from.pending_wrap;
  cursor.protected_ = from.protected_;
  cursor.semantic_content = from.semantic_content;
  cursor.semantic_content_clear_eol = from.semantic_content_clear_eol;
  cursor.shape = from.shape;
  active.cursorAbsolute(grid::Row(from.y), grid::Column(from.x));
}

}  // namespace

Result<void> Terminal::switchScreenMode(AltScreenMode kind, bool enabled) noexcept {
  const bool saves_cursor = kind == AltScreenMode::save_cursor_clear_on_enter;
  // Erasing acts on the active screen, so this has to happen before the switch.
  if (kind == AltScreenMode::clear_on_exit && !enabled && screens.active_key == ScreenKey::alternate) {
    eraseDisplay(EraseDisplay::complete, false);
  }
  // Saves into the screen being left; when the alternate screen is already active, that is its own
  // saved cursor.
  if (saves_cursor && enabled) saveCursor();
  Screen* previous = TRY(selectScreen(enabled ? ScreenKey::alternate : ScreenKey::primary));
  if (previous != nullptr) {
    previous->endHyperlink();
    screen().cursor.charset = previous->cursor.charset;
    screen().dirty = true;
  }
  // The primary screen's saved cursor decides the position here, so copyCursor is skipped.
  if (saves_cursor && !enabled) {
    restoreCursor();
    return {};
  }
  // Runs even without a switch, so entering 1049 twice clears twice.
  if (saves_cursor) eraseDisplay(EraseDisplay::complete, false);
  if (previous != nullptr) copyCursor(screen(), *previous);
  return {};
}

}  // namespace nimbrel::terminal
