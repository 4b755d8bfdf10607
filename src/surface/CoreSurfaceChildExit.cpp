// When the child ends: the application is told, and when it does not show
// the exit itself the terminal says so.

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

namespace {

using terminal::Mode;

constexpr std::string_view exit_notice = "Process exited. Press any key to close the terminal.";

// A line feed as the stream makes it: an index, and in linefeed mode a
// carriage return.
Result<void> linefeed(terminal::Terminal& terminal) noexcept {
  TRY(terminal.index());
  if (terminal.modes.get(Mode::linefeed)) terminal.carriageReturn();
  return {};
}

}  // namespace

void CoreSurface::childExited(termio::SurfaceMessage::ChildExited exit) noexcept {
  child_exited = true;
  const nimbrel_action_show_child_exited_s shown{.exit_code = exit.exit_code, .runtime_ms = exit.runtime_ms};
  if (exit.runtime_ms <= config.abnormal_command_exit_runtime) {
    log(Level::warning, "surface", "abnormal process exit detected, showing error message");
    raise<RuntimeActionTag::show_child_exited>(*this, shown);
    // The failure report in the terminal is not written yet; the surface
    // stays open either way so that the user sees the exit.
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

}  // namespace nimbrel::surface
