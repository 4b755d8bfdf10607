#pragma once

// The controlling terminal of a drawing action, whatever the standard
// streams point to: opened, switched to raw mode, and given back with the
// attributes it had. Everything the kit writes goes through its writer.
//
//   char buffer[4096];
//   Tty tty = TRY(Tty::init(buffer));
//   ... draw through tty.writer ...
//   tty.deinit();

#include <sys/ioctl.h>
#include <termios.h>

#include <concepts>
#include <span>

#include "base/Error.h"
#include "tui/Event.h"
#include "tui/EventQueue.h"
#include "tui/InputState.h"
#include "tui/TtyWriter.h"
#include "tui/WinchHandler.h"

namespace nimbrel::tui {

class Tty {
 public:
  // Opens "/dev/tty", makes it raw and installs the SIGWINCH handler.
  // The buffer becomes the writer's and must outlive the Tty. The open's
  // errors (NoDevice without a controlling terminal), NotATerminal,
  // ProcessOrphaned or Unexpected.
  [[nodiscard]] static Result<Tty> init(std::span<char> buffer) noexcept;

  // Puts the saved attributes back; a failure is logged. The descriptor
  // stays open.
  void deinit() noexcept;

  // Registers a callback run on every size change. OutOfMemory while
  // eight are registered.
  [[nodiscard]] static Result<WinsizeRegistration> notifyWinsize(WinsizeHandler handler) noexcept {
    return registerWinsizeHandler(handler);
  }

  // What a size change does for the interface reading `state` and `queue`:
  // posts the size of the terminal behind `descriptor`, unless the
  // terminal reports sizes in band or the size cannot be read. Posting may
  // wait for room, so this runs on the size-change watcher thread, never
  // in the signal handler.
  template <class QueueEvent>
    requires std::constructible_from<QueueEvent, const Winsize&>
  static void handleResizeSignal(int descriptor, const InputState& state, EventQueue<QueueEvent>& queue) noexcept {
    if (state.in_band_resize.load()) return;
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return;
    (void)queue.push(QueueEvent(Winsize{size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel}));
  }

  int descriptor() const noexcept { return descriptor_; }

  TtyWriter writer;

 private:
  Tty(termios saved, int descriptor, std::span<char> buffer) noexcept
      : writer(descriptor, buffer), saved_(saved), descriptor_(descriptor) {}

  termios saved_;
  int descriptor_;
};

// The attributes of raw mode, made from those the terminal had.
[[nodiscard]] termios rawAttributes(termios attributes) noexcept;
// tcgetattr, retried while interrupted. NotATerminal or Unexpected.
[[nodiscard]] Result<termios> readAttributes(int descriptor) noexcept;
// tcsetattr with TCSAFLUSH, retried while interrupted. ProcessOrphaned,
// NotATerminal or Unexpected.
[[nodiscard]] Result<void> applyAttributes(int descriptor, const termios& attributes) noexcept;

}  // namespace nimbrel::tui
