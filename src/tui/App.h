#pragma once

// A widget application on a terminal: a tree of widgets run in a paced
// loop with timers, events routed to the widgets, and a frame drawn when a
// widget asks for one. The commands its widgets leave change its state.
//
//   Tty tty = TRY(Tty::init(buffer));
//   App app(allocator, tty);
//   const Result<void> ran = app.run(root.widget());
//   app.deinit();

#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "tui/AppEvent.h"
#include "tui/Clock.h"
#include "tui/Command.h"
#include "tui/CommandList.h"
#include "tui/Loop.h"
#include "tui/Tty.h"
#include "tui/TtyWriter.h"
#include "tui/Ui.h"
#include "tui/Widget.h"

namespace nimbrel::tui {

struct App {
  using Event = AppEvent;

  // An application on `tty`, which it gives back in deinit().
  App(Allocator& allocator, Tty& tty) noexcept : App(allocator, tty.writer, tty.descriptor()) { tty_ = &tty; }
  // An application over a terminal it does not own: `terminal` is read and
  // `writer` written, and deinit() leaves the terminal's attributes alone.
  App(Allocator& allocator, TtyWriter& writer, int terminal = -1) noexcept
      : allocator(allocator), writer(writer), loop(terminal), ui(loop.state) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App() { timers.release(allocator); }

  // Runs `root` full screen until a handler quits: starts the reader,
  // switches the terminal's modes on, then one iteration after another.
  // Whatever ends the run, the reader is stopped and joined and the
  // size-change callback retired; the terminal stays raw and in the
  // alternate screen until deinit(). The reader's start errors, OutOfMemory
  // (also while the size-change table is full), the terminal's write errors
  // and the errors of the widgets. Runs once.
  [[nodiscard]] Result<void> run(const Widget& root, Clock clock = {}) noexcept;

  // Releases the timers, undoes the terminal modes and puts the terminal's
  // attributes back.
  void deinit() noexcept;

  // Carries out the commands in order and empties the list. Terminal
  // writes that fail are logged and passed over. Fails only with
  // OutOfMemory, when a timer cannot be added or clipboard text cannot be
  // encoded; the commands carried out are gone from the list then, the
  // failed one and those after it stay.
  [[nodiscard]] Result<void> flushCommands(CommandList& commands) noexcept;

  Allocator& allocator;
  TtyWriter& writer;
  // The input side, over the terminal; its state is what the Ui reads.
  Loop<AppEvent> loop;
  Ui ui;
  // Sorted by deadline, the latest first, so the next to fire is last.
  GrowableArray<Timer> timers;
  MouseShape mouse_shape = MouseShape::default_;
  std::optional<Widget> focus_request;  // pending until the loop moves the focus
  bool redraw = false;

 private:
  [[nodiscard]] Result<void> startAndRun(const Widget& root, Clock clock, Parser& parser,
                                         WinsizeRegistration& registration) noexcept;

  Tty* tty_ = nullptr;
};

}  // namespace nimbrel::tui
