// The full reset (RIS): the primary screen emptied in place, and the modes,
// tab stops, margins and colours back to what a new terminal has.

#include "platform/log/Log.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// What a new screen has, done on the screen there is, so that pins others
// track in its page list stay valid: no scrollback, blank rows, no
// selection, no images, the cursor home with default state. Fresh pages
// replace the old ones; without memory for them the old ones are cleared,
// which allocates nothing.
void resetInPlace(Screen& screen) noexcept {
  // What holds references or pins into the pages goes before they change.
  (void)screen.select(std::nullopt);
  screen.endHyperlink();
  (void)screen.setStyleOrDefault(Style{});
  (void)screen.kitty_images.setLimit(0);
  screen.kitty_images.total_limit = screen.image_storage_limit;
  screen.kitty_images.dirty = true;

  if (const Result<void> rebuilt = screen.pages.reset(); !rebuilt) {
    // Program output can ask for a reset at any time: losing the terminal
    // for want of memory then would be worse than keeping its old pages.
    log(Level::error, "terminal", "initPages failed err={}", rebuilt.error());
    screen.pages.eraseRows({point::Tag::history, 0, 0}, std::nullopt);
    screen.pages.viewport = PageList::Viewport::active;
    screen.cursorReload();
    screen.clearRows({point::Tag::active, 0, 0}, std::nullopt, false);
  } else {
    screen.cursorReload();
  }

  Screen::Cursor& cursor = screen.cursor;
  screen.cursorAbsolute(grid::Row(0), grid::Column(0));
  cursor.pending_wrap = false;
  cursor.protected_ = false;
  cursor.shape = CursorShape::block;
  cursor.semantic_content = 0;
  cursor.semantic_content_clear_eol = false;
  cursor.charset = CharsetState{};

  screen.saved_cursor.reset();
  screen.protected_mode = ProtectedMode::off;
  screen.kitty_keyboard = KittyKeyboardFlags{};
  screen.next_implicit_hyperlink_id = 0;
  screen.prompt_click = Screen::PromptClick::none;
  screen.semantic_prompt_seen = false;
  screen.dirty = true;
}

}  // namespace

void Terminal::fullReset() noexcept {
  // The alternate screen goes first so that its memory can serve the new
  // pages. Holders of pins on it see from its serial that it is gone.
  screens.active_key = ScreenKey::primary;
  screens.alternate.reset();
  resetInPlace(*screens.primary);

  modes.values = modes.defaults;
  tabstops.reset();
  scrolling_region = {.top = 0, .bottom = std::uint16_t(rows - 1), .left = 0, .right = std::uint16_t(cols - 1)};
  const ColorSet colors_before = colors;
  colors.palette = colors.default_palette;
  colors.changed.reset();
  for (DynamicColor* dynamic : {&colors.foreground, &colors.background, &colors.cursor}) {
    dynamic->override_value.reset();
  }

  // Focus is the window's, not the program's, so it survives.
  flags = Flags{.colors_changed = colors != colors_before, .focused = flags.focused, .redraw = true};
  previous_char.reset();
  status_display = StatusDisplay::main;
  screen_clear_dirty = false;
}

}  // namespace nimbrel::terminal
