#pragma once

// The state of a widget application that the commands of its widgets
// change, and the flush that carries those commands out.

#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "tui/Command.h"
#include "tui/CommandList.h"
#include "tui/TtyWriter.h"
#include "tui/Widget.h"

namespace nimbrel::tui {

struct App {
  using Event = AppEvent;

  App(Allocator& allocator, TtyWriter& writer) noexcept : allocator(allocator), writer(writer) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App() { timers.release(allocator); }

  // Carries out the commands in order and empties the list. Terminal
  // writes that fail are logged and passed over. Fails only with
  // OutOfMemory, when a timer cannot be added or clipboard text cannot be
  // encoded; the commands carried out are gone from the list then, the
  // failed one and those after it stay.
  [[nodiscard]] Result<void> flushCommands(CommandList& commands) noexcept;

  Allocator& allocator;
  TtyWriter& writer;
  // Sorted by deadline, the latest first, so the next to fire is last.
  GrowableArray<Timer> timers;
  MouseShape mouse_shape = MouseShape::default_;
  std::optional<Widget> focus_request;  // pending until the loop moves the focus
  bool redraw = false;
};

}  // namespace nimbrel::tui
