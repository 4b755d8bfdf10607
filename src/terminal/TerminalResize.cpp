// Resizing a terminal: its tab stops, both screens and the scrolling region.

#include "terminal/Terminal.h"

namespace nimbrel::terminal {

Result<void> Terminal::resize(std::uint16_t new_cols, std::uint16_t new_rows) noexcept {
  if (new_cols == cols && new_rows == rows) return {};
  // Built before anything changes, so that failing here changes nothing.
  std::optional<Tabstops> new_tabstops;
  if (new_cols != cols) new_tabstops = TRY(Tabstops::init(*allocator_, new_cols));

  Result<void> resized;
  if (Screen* primary = screens.get(ScreenKey::primary)) {
    const std::optional prompt = shell_redraws_prompt;
    resized = primary->resize(new_cols, new_rows, modes.get(Mode::wraparound), prompt);
  }
  const std::uint16_t old_cols = cols;
  const std::uint16_t old_rows = rows;
  // On failure the primary screen may have changed in part: the terminal
  // takes the size it has, and the alternate screen must have it too.
  if (const Screen* primary = screens.get(ScreenKey::primary)) {
    cols = primary->cols();
    rows = primary->rows();
  } else if (resized) {
    cols = new_cols;
    rows = new_rows;
  }
  if (Screen* alternate = screens.get(ScreenKey::alternate)) {
    const Result<void> followed = alternate->resize(cols, rows, false, std::nullopt);
    if (!followed) {
      // Cursor operations would otherwise clamp to a size it does not have.
      screens.active_key = ScreenKey::primary;
      screens.alternate.reset();
      if (resized) resized = followed;
    }
  }

  if (new_tabstops && cols == new_cols) tabstops = std::move(*new_tabstops);
  if (resized) screen_clear_dirty = true;
  if (cols != old_cols || rows != old_rows) {
    scrolling_region = {.top = 0, .bottom = std::uint16_t(rows - 1u), .left = 0, .right = std::uint16_t(cols - 1u)};
  }
  return resized;
}

}  // namespace nimbrel::terminal
