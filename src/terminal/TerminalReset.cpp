// The full reset (RIS): the primary screen on fresh pages, and the modes,
// tab stops, margins and colours back to what a new terminal has.

#include "platform/log/Log.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

// What fresh pages would give, done on the pages there are: no scrollback,
// blank rows, the cursor home with default state. Allocates nothing, so a
// reset that could not lay out new pages still leaves a clean screen.
void clearInPlace(Screen& screen) noexcept {
  screen.pages.eraseRows({point::Tag::history, 0, 0}, std::nullopt);
  screen.pages.viewport = PageList::Viewport::active;
  screen.cursorReload();

  // The style goes first: cleared cells take the cursor's background.
  Screen::Cursor& cursor = screen.cursor;
  screen.endHyperlink();
  (void)screen.setStyleOrDefault(Style{});
  screen.clearRows({point::Tag::active, 0, 0}, std::nullopt, false);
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
  // The alternate screen goes first so that its memory can serve the new pages.
  screens.active_key = ScreenKey::primary;
  screens.alternate.reset();

  Screen& old_primary = *screens.primary;
  Result<ScreenPtr> fresh = Screen::create(*allocator_, {
                                                            .cols = cols,
                                                            .rows = rows,
                                                            .scrollback_limit = old_primary.pages.explicit_max_size,
                                                            .image_storage_limit = old_primary.image_storage_limit,
                                                            .image_media = old_primary.kitty_images.accepted_media,
                                                        });
  if (fresh) {
    screens.primary = std::move(*fresh);
  } else {
    // Program output can ask for a reset at any time: losing the terminal
    // for want of memory then would be worse than keeping its old pages.
    log(Level::error, "terminal", "initPages failed err={}", fresh.error());
    clearInPlace(old_primary);
  }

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
