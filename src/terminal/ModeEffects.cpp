/*
 * Carries out what a mode change does to the terminal beyond the mode's bit. The checks run as one
 * chain and the first match decides. Alternate screen modes and 132 columns return the terminal's
 * own result, so their errors reach the caller; the other branches write fields or move the cursor
 * and end in success. The two mouse tables turn a mode into the value its field takes.
 */
#include "terminal/ModeEffects.h"

#include <algorithm>
#include <array>
#include <optional>

#include "terminal/Screen.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {
namespace {

// The mouse modes and the value each sets when turned on.
struct MouseEventMode {
  Mode mode;
  MouseEvents events;
};
constexpr std::array<MouseEventMode, 4> mouse_event_modes = {{
    {Mode::mouse_event_x10, MouseEvents::x10},
    {Mode::mouse_event_normal, MouseEvents::normal},
    {Mode::mouse_event_button, MouseEvents::button},
    {Mode::mouse_event_any, MouseEvents::any},
}};
struct MouseFormatMode {
  Mode mode;
  MouseFormat format;
};
constexpr std::array<MouseFormatMode, 4> mouse_format_modes = {{
    {Mode::mouse_format_utf8, MouseFormat::utf8},
    {Mode::mouse_format_sgr, MouseFormat::sgr},
    {Mode::mouse_format_urxvt, MouseFormat::urxvt},
    {Mode::mouse_format_sgr_pixels, MouseFormat::sgr_pixels},
}};

// The alternate screen each alternate screen mode switches to.
std::optional<Terminal::AltScreenMode> altScreenOf(Mode mode) {
  using Alt = Terminal::AltScreenMode;
  // The three modes differ only in the variant passed on; nullopt sends the caller on to its other
  // checks.
  if (mode == Mode::alt_screen_legacy) return Alt::legacy;
  if (mode == Mode::alt_screen) return Alt::clear_on_exit;
  if (mode == Mode::alt_screen_save_cursor_clear_enter) return Alt::save_cursor_clear_on_enter;
  return std::nullopt;
}

}  // namespace

Result<void> applyModeEffect(Terminal& terminal, Mode mode, bool on) noexcept {
  if (const auto alt = altScreenOf(mode)) return terminal.switchScreenMode(*alt, on);
  if (mode == Mode::column_132) return terminal.deccolm(on);
  if (mode == Mode::reverse_colors) {
    terminal.flags.reverse_colors_changed = true;
  } else if (mode == Mode::origin) {
    // Either way: home is the margins' corner in origin mode, else the screen's.
    terminal.setCursorPos(grid::Row(1), grid::Column(1));
  } else if (mode == Mode::enable_left_and_right_margin && !on) {
    // Margins are zero-based and inclusive, so 80 columns give 0 and 79. Turning the mode on
    // leaves the region as it is.
    terminal.scrolling_region.left = 0;
    terminal.scrolling_region.right = std::uint16_t(terminal.cols - 1);
  } else if (mode == Mode::save_cursor) {
    on ? terminal.saveCursor() : terminal.restoreCursor();
  } else if (const auto* event = std::ranges::find(mouse_event_modes, mode, &MouseEventMode::mode);
             event != mouse_event_modes.end()) {
    // The four modes share one field, so the last one turned on replaces the others.
    terminal.flags.mouse_event = on ? event->events : MouseEvents::none;
  } else if (const auto* format = std::ranges::find(mouse_format_modes, mode, &MouseFormatMode::mode);
             format != mouse_format_modes.end()) {
    terminal.flags.mouse_format = on ? format->format : MouseFormat::x10;
  }
  // A mode with no branch above also ends here, as success.
  return {};
}

}  // namespace nimbrel::terminal
