// Resizing one screen: its page list, with the cursor, the saved cursor and
// the cursor's style and hyperlink carried across.

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/PromptIterator.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

Result<void> Screen::resize(std::uint16_t cols, std::uint16_t rows, bool reflow,
                            std::optional<PromptRedraw> prompt) noexcept {
  dirty = true;
  // The cursor holds no reference into a page while the pages change.
  Registration taken = takeRegistration();

  TrackedPin saved_pin;
  if (saved_cursor) {
    if (const std::optional<Pin> at = pages.pin({point::Tag::active, saved_cursor->x, saved_cursor->y})) {
      Result<TrackedPin> tracked = pages.trackPin(*at);
      if (!tracked) {
        restoreRegistration(std::move(taken));
        return fail(tracked.error());
      }
      saved_pin = std::move(*tracked);
    }
  }

  if (prompt) blankPromptForRedraw(*prompt);

  const Result<void> resized = pages.resize(
      {.cols = cols, .rows = rows, .reflow = reflow, .cursor = PageList::Resize::Cursor{cursor.x, cursor.y}});
  if (resized && no_scrollback) {
    if (pages.bottomRightPin(point::Tag::history)) pages.eraseRows({point::Tag::history, 0, 0}, std::nullopt);
  }
  // Also after a failure: pages may have changed, and the cursor's cached
  // row and cell with them.
  cursorReload();

  if (saved_pin) {
    if (const std::optional<point::Point> at = pages.pointFromPin(point::Tag::active, *saved_pin)) {
      saved_cursor->x = at->x;
      saved_cursor->y = std::uint16_t(at->y);
      // A wrap pending at the last column that is no longer the last one
      // becomes the move it stood for.
      if (saved_cursor->pending_wrap && saved_cursor->x + 1u < pages.cols) {
        saved_cursor->pending_wrap = false;
        ++saved_cursor->x;
      }
    } else {
      saved_cursor->x = 0;
      saved_cursor->y = 0;
      saved_cursor->pending_wrap = false;
    }
  }
  restoreRegistration(std::move(taken));
  return resized;
}

void Screen::blankPromptForRedraw(PromptRedraw redraw) noexcept {
  if (redraw == PromptRedraw::none || cursor.semantic_content == 0) return;
  if (redraw == PromptRedraw::last) {
    cursorPage().clearCells(*cursor.page_row, 0, cols());
    return;
  }
  PromptIterator prompts = promptIterator(*cursor.pin, PromptIterator::Direction::up);
  const std::optional<Pin> first_row = prompts.next();
  if (!first_row) {
    log(Level::warning, "screen", "cursor on prompt line but promptIterator found no prompt");
    return;
  }
  if (const std::optional<point::Point> at = pages.pointFromPin(point::Tag::screen, *first_row)) {
    clearRows(*at, std::nullopt, false);
  }
}

void Screen::restoreRegistration(Registration taken) noexcept {
  if (taken.hyperlink) {
    const HyperlinkId id = taken.hyperlink->id();
    const auto* explicit_id = std::get_if<std::string_view>(&id);
    const Result<void> started =
        startHyperlink(taken.hyperlink->uri(), explicit_id != nullptr ? std::optional(*explicit_id) : std::nullopt);
    if (!started) error_log::resizeHyperlinkFailed(started.error());
  }
  if (taken.style) {
    cursor.style = *taken.style;
    if (const Result<void> updated = manualStyleUpdate(); !updated) {
      error_log::cursorReloadStyleFailed(updated.error());
      cursor.style = {};
      cursor.style_id = 0;
    }
  }
}

}  // namespace nimbrel::terminal
