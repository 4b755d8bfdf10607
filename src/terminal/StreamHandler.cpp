/*
 * Carries out the stream's operations that do more than forward a call: printing runs, line
 * movement, tabs, modes, title and cursor style. Fallible terminal operations return a Result, and
 * a failure is logged and goes no further, so nothing here reaches the stream as an error. The
 * three mode operations meet in applyMode, which keeps a mode's value and its effect together.
 */
#include "terminal/StreamHandler.h"

#include "platform/log/Log.h"
#include "terminal/ModeEffects.h"
#include "terminal/Screen.h"
#include "terminal/StreamWarnings.h"
#include "terminal/Title.h"

namespace nimbrel::terminal {
void StreamHandler::report(std::string_view action, const Result<void>& result) const noexcept {
  if (!result) log(Level::warning, log_scope, "error handling VT action action=.{} err={}", action, result.error());
}

void StreamHandler::print(char32_t codepoint) noexcept { report("print", terminal.print(codepoint)); }

namespace {

// Prints what `printPart` takes of the run, and the code point it stops at
// through print, until the run is done.
template <class PrintPart>
void printEach(StreamHandler& handler, std::span<const char32_t> run, PrintPart printPart) {
  while (!run.empty()) {
    std::size_t printed = printPart(run);
    // 0 means the fast path does not take the code point in front. Printing that one singly
    // guarantees progress, so the loop ends, and the fast path gets another try at the rest.
    if (printed == 0) {
      handler.print(run.front());
      printed = 1;
    }
    run = run.subspan(printed);
  }
}

}  // namespace

void StreamHandler::printRun(std::span<const char32_t> run) noexcept {
  printEach(*this, run, [this](std::span<const char32_t> rest) { return terminal.printRun(rest); });
}

void StreamHandler::printWideRun(std::span<const char32_t> run) noexcept {
  printEach(*this, run, [this](std::span<const char32_t> rest) { return terminal.printWideRun(rest); });
}

// -- Operations -------------------------------------------------------------

void StreamHandler::linefeed() noexcept {
  const Result<void> moved = terminal.index();
  // After a failed move the column is left alone too. Unlike nextLine, a line feed returns the
  // carriage only in linefeed mode.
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
  // Each round runs to the next stop or the right margin: from column 0 with stops at 8 and 16, a
  // count of 2 ends at 16. Both loops test the margin, so a huge count costs no more than the walk
  // to it, and a cursor already at or past it stays put.
  for (unsigned round = 0; round < count && screen.cursor.x < right; ++round) {
    while (screen.cursor.x < right) {
      screen.cursorToColumn(grid::Column(screen.cursor.x + 1u));
      if (terminal.tabstops.get(screen.cursor.x)) break;
    }
  }
}

void StreamHandler::horizontalTabBack(std::uint16_t count) noexcept {
  Screen& screen = terminal.screen();
  // The left margin is the limit only in origin mode; otherwise the cursor may tab back to column
  // 0.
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
  // The restored value goes through applyMode as if newly set, so that the mode's effect follows
  // it.
  report("restore_mode", applyMode(mode, terminal.modes.restore(mode)));
}

void StreamHandler::setTitle(std::string_view title) noexcept {
  if (title.size() > max_title_length) {
    log(Level::warning, log_scope, "title length {} exceeds max length {}, truncating", title.size(),
        max_title_length);
    // Cut between characters, so the stored title stays UTF-8.
    title = cutAtCharacterBoundary(title, max_title_length);
  }
  // title_changed is called only once the title is stored; a failure returns before it.
  if (const Result<void> stored = terminal.setTitle(title); !stored) {
    log(Level::warning, log_scope, "error setting title err={}", stored.error());
    return;
  }
  if (title_changed != nullptr) title_changed(*this);
}

void StreamHandler::setCursorStyle(std::uint16_t style) noexcept {
  const std::optional<CursorStyle> chosen = cursorStyleFromDecscusr(style);
  // An unknown style changes neither the shape nor the blinking.
  if (!chosen) return;
  terminal.screen().cursor.shape = chosen->shape;
  terminal.modes.set(Mode::cursor_blinking, chosen->blinking);
}

Result<void> StreamHandler::applyMode(Mode mode, bool on) noexcept {
  // The value is stored before the effect runs, and it is not taken back here when the effect
  // fails.
  terminal.modes.set(mode, on);
  return applyModeEffect(terminal, mode, on);
}

}  // namespace nimbrel::terminal
