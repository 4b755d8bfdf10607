#include "terminal/StreamHandler.h"

#include <algorithm>
#include <array>

#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "terminal/StreamWarnings.h"
#include "terminal/Title.h"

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
  if (mode == Mode::alt_screen_legacy) return Alt::legacy;
  if (mode == Mode::alt_screen) return Alt::clear_on_exit;
  if (mode == Mode::alt_screen_save_cursor_clear_enter) return Alt::save_cursor_clear_on_enter;
  return std::nullopt;
}

}  // namespace

void StreamHandler::report(std::string_view action, const Result<void>& result) const noexcept {
  if (!result) log(Level::warning, log_scope, "error handling VT action action=.{} err={}", action, result.error());
}

void StreamHandler::print(char32_t codepoint) noexcept { report("print", terminal.print(codepoint)); }

void StreamHandler::printRun(std::span<const char32_t> run) noexcept {
  while (!run.empty()) {
    std::size_t printed = terminal.printRun(run);
    if (printed == 0) {
      print(run.front());
      printed = 1;
    }
    run = run.subspan(printed);
  }
}

// -- Operations -------------------------------------------------------------

void StreamHandler::linefeed() noexcept {
  const Result<void> moved = terminal.index();
  if (!moved) return report("linefeed", moved);
  if (terminal.modes.get(Mode::linefeed)) terminal.carriageReturn();
}

void StreamHandler::index() noexcept { report("index", terminal.index()); }

void StreamHandler::nextLine() noexcept {
  const Result<void> moved = terminal.index();
  if (!moved) return report("next_line", moved);
  terminal.carriageReturn();
}

void StreamHandler::scrollUp(std::uint16_t count) noexcept { report("scroll_up", terminal.scrollUp(count)); }

void StreamHandler::decaln() noexcept { report("decaln", terminal.decaln()); }

void StreamHandler::horizontalTab(std::uint16_t count) noexcept {
  Screen& screen = terminal.screen();
  const std::uint16_t right = terminal.scrolling_region.right;
  for (unsigned round = 0; round < count && screen.cursor.x < right; ++round) {
    while (screen.cursor.x < right) {
      screen.cursorToColumn(grid::Column(screen.cursor.x + 1u));
      if (terminal.tabstops.get(screen.cursor.x)) break;
    }
  }
}

void StreamHandler::horizontalTabBack(std::uint16_t count) noexcept {
  Screen& screen = terminal.screen();
  const std::uint16_t left = terminal.modes.get(Mode::origin) ? terminal.scrolling_region.left : 0;
  for (unsigned round = 0; round < count && screen.cursor.x > left; ++round) {
    while (screen.cursor.x > left) {
      screen.cursorToColumn(grid::Column(screen.cursor.x - 1u));
      if (terminal.tabstops.get(screen.cursor.x)) break;
    }
  }
}

// Tabstops has no clear-all of its own: every column is unset one by one.
void StreamHandler::clearAllTabstops() noexcept {
  Tabstops& stops = terminal.tabstops;
  for (std::uint16_t col = 0; col < stops.cols(); ++col) stops.unset(col);
}

void StreamHandler::setMode(Mode mode) noexcept { report("set_mode", applyMode(mode, true)); }

void StreamHandler::resetMode(Mode mode) noexcept { report("reset_mode", applyMode(mode, false)); }

void StreamHandler::restoreMode(Mode mode) noexcept {
  report("restore_mode", applyMode(mode, terminal.modes.restore(mode)));
}

void StreamHandler::setTitle(std::string_view title) noexcept {
  if (title.size() > max_title_length) {
    log(Level::warning, log_scope, "title length {} exceeds max length {}, truncating", title.size(),
        max_title_length);
    // Cut between characters, so the stored title stays UTF-8.
    title = cutAtCharacterBoundary(title, max_title_length);
  }
  if (const Result<void> stored = terminal.setTitle(title); !stored) {
    log(Level::warning, log_scope, "error setting title err={}", stored.error());
    return;
  }
  if (title_changed != nullptr) title_changed(*this);
}

void StreamHandler::setCursorStyle(std::uint16_t style) noexcept {
  const std::optional<CursorStyle> chosen = cursorStyleFromDecscusr(style);
  if (!chosen) return;
  terminal.screen().cursor.shape = chosen->shape;
  terminal.modes.set(Mode::cursor_blinking, chosen->blinking);
}

void StreamHandler::moveHome() noexcept {
  Screen& screen = terminal.screen();
  const bool origin = terminal.modes.get(Mode::origin);
  const std::uint16_t x = origin ? terminal.scrolling_region.left : 0;
  const std::uint16_t y = origin ? terminal.scrolling_region.top : 0;
  screen.cursor.pending_wrap = false;
  if (y == screen.cursor.y) {
    screen.cursorToColumn(grid::Column(x));
  } else {
    screen.cursorAbsolute(grid::Row(y), grid::Column(x));
  }
}

Result<void> StreamHandler::applyMode(Mode mode, bool on) noexcept {
  terminal.modes.set(mode, on);
  if (const auto alt = altScreenOf(mode)) return terminal.switchScreenMode(*alt, on);
  if (mode == Mode::origin) {
    moveHome();
  } else if (mode == Mode::enable_left_and_right_margin && !on) {
    terminal.scrolling_region.left = 0;
    terminal.scrolling_region.right = std::uint16_t(terminal.cols - 1);
  } else if (mode == Mode::save_cursor) {
    on ? terminal.saveCursor() : terminal.restoreCursor();
  } else if (const auto* event = std::ranges::find(mouse_event_modes, mode, &MouseEventMode::mode);
             event != mouse_event_modes.end()) {
    terminal.flags.mouse_event = on ? event->events : MouseEvents::none;
  } else if (const auto* format = std::ranges::find(mouse_format_modes, mode, &MouseFormatMode::mode);
             format != mouse_format_modes.end()) {
    terminal.flags.mouse_format = on ? format->format : MouseFormat::x10;
  }
  return {};
}

}  // namespace nimbrel::terminal
