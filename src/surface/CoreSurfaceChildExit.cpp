// When the child ends: the application is told, and when it does not show
// the exit itself the terminal says so, or, after a start that failed, shows
// what was run and for how long.

#include <array>

#include <fmt/format.h>

#include "base/Writer.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/RuntimeSenders.h"
#include "terminal/formatter/ScreenFormatter.h"
#include "termio/CommandArguments.h"

namespace nimbrel::surface {

namespace {

using terminal::Mode;

constexpr std::string_view exit_notice = "Process exited. Press any key to close the terminal.";

using Attribute = terminal::sgr::Attribute;
constexpr Attribute reset_style = Attribute::plain(Attribute::Tag::unset);

// A line feed as the stream makes it: an index, and in linefeed mode a
// carriage return.
Result<void> linefeed(terminal::Terminal& terminal) noexcept {
  TRY(terminal.index());
  if (terminal.modes.get(Mode::linefeed)) terminal.carriageReturn();
  return {};
}

Result<void> newParagraph(terminal::Terminal& terminal) noexcept {
  terminal.carriageReturn();
  TRY(linefeed(terminal));
  return linefeed(terminal);
}

// Whether the viewport shows any text.
Result<bool> viewportHasText(const terminal::Screen& screen) noexcept {
  using terminal::point::Tag;
  terminal::formatter::ScreenFormatter formatter;
  formatter.screen = &screen;
  formatter.content.selection = terminal::Selection::untracked(
      screen.pages.topLeftPin(Tag::viewport), *screen.pages.bottomRightPin(Tag::viewport), false);
  input::CountingWriter text;
  TRY(formatter.format(text));
  return text.count > 0;
}

// The arguments of the command separated by single spaces.
Result<void> printCommand(Allocator& allocator, terminal::Terminal& terminal,
                          const std::optional<config::Command>& command) noexcept {
  if (!command) return {};
  termio::CommandArguments arguments = TRY(termio::CommandArguments::init(allocator, *command));
  for (bool first = true; const std::optional<std::string_view> argument = arguments.next(); first = false) {
    if (!first) TRY(terminal.print(' '));
    TRY(terminal.printString(*argument));
  }
  return {};
}

}  // namespace

void CoreSurface::childExited(termio::SurfaceMessage::ChildExited exit) noexcept {
  child_exited = true;
  const nimbrel_action_show_child_exited_s shown{.exit_code = exit.exit_code, .runtime_ms = exit.runtime_ms};
  if (exit.runtime_ms <= config.abnormal_command_exit_runtime) {
    log(Level::warning, "surface", "abnormal process exit detected, showing error message");
    // The surface stays open either way, so that the user sees the failure.
    if (raise<RuntimeActionTag::show_child_exited>(*this, shown)) return;
    if (const Result<void> written = writeFailureReport(exit.runtime_ms); !written) {
      error_log::abnormalExitReportFailed(written.error());
    }
    return;
  }
  if (!raise<RuntimeActionTag::show_child_exited>(*this, shown)) {
    if (const Result<void> written = writeExitNotice(); !written) {
      log(Level::error, "surface", "error writing child exit notice err={}", written.error());
    }
  }
  if (!config.wait_after_command) close();
}

Result<void> CoreSurface::writeExitNotice() noexcept {
  const std::lock_guard lock(renderer_state_mutex);
  terminal.carriageReturn();
  TRY(linefeed(terminal));
  TRY(terminal.printString(exit_notice));
  // Any key now reaches the surface as a plain key, which closes it.
  terminal.modes.set(Mode::disable_keyboard, false);
  terminal.modes.set(Mode::cursor_visible, false);
  terminal.screen().kitty_keyboard.set(terminal::KittyKeyboardFlags::SetMode::replace, 0);
  return {};
}

Result<void> CoreSurface::writeFailureReport(std::uint64_t runtime_ms) noexcept {
  std::array<char, 32> runtime_buffer{};
  const std::string_view runtime_text(
      runtime_buffer.data(), fmt::format_to_n(runtime_buffer.data(), runtime_buffer.size(), "{} ms", runtime_ms).size);
  const std::lock_guard lock(renderer_state_mutex);
  terminal::Screen& screen = terminal.screen();
  terminal.carriageReturn();
  TRY(screen.setAttribute(reset_style));
  // Below whatever the program managed to print.
  if (TRY(viewportHasText(screen))) TRY(linefeed(terminal));
  for (std::uint16_t x = 0; x < terminal.cols; ++x) TRY(terminal.print(U'\u2501'));
  TRY(newParagraph(terminal));
  TRY(screen.setAttribute(Attribute::withPalette(Attribute::Tag::_256_fg, 9)));
  TRY(screen.setAttribute(Attribute::plain(Attribute::Tag::bold)));
  TRY(terminal.printString("Nimbrel failed to launch the requested command:"));
  TRY(screen.setAttribute(reset_style));
  TRY(newParagraph(terminal));
  TRY(printCommand(allocator, terminal, config.command));
  TRY(screen.setAttribute(reset_style));
  TRY(newParagraph(terminal));
  TRY(terminal.printString("Runtime: "));
  TRY(screen.setAttribute(Attribute::withPalette(Attribute::Tag::_256_fg, 1)));
  TRY(terminal.printString(runtime_text));
  TRY(screen.setAttribute(reset_style));
  TRY(newParagraph(terminal));
  TRY(terminal.printString("Press any key to close the window."));
  terminal.modes.set(Mode::cursor_visible, false);
  return {};
}

}  // namespace nimbrel::surface
