#pragma once

// What reaches the widgets of a widget application, and the context of one
// handler call: what the handlers ask of the application.

#include <variant>

#include "tui/CommandList.h"
#include "tui/Event.h"

namespace nimbrel::tui {

// A timer of the widget fired.
struct Tick {
  friend bool operator==(Tick, Tick) = default;
};

// Sent once, when the application starts.
struct Init {
  friend bool operator==(Init, Init) = default;
};

// The pointer came over the widget. MouseLeave tells a widget that it went
// away again, and the focused widgets that it left the terminal's window.
struct MouseEnter {
  friend bool operator==(MouseEnter, MouseEnter) = default;
};

// A paste's text belongs to the application, which frees it once the
// widgets have seen it.
struct AppEvent : std::variant<KeyPress, KeyRelease, Mouse, MouseEnter, MouseLeave, FocusIn, FocusOut, PasteStart,
                               PasteEnd, Paste, ColorReport, ColorScheme, Winsize, Tick, Init> {
  using variant::variant;
};

struct EventContext {
  enum class Phase : std::uint8_t { capturing, at_target, bubbling };

  CommandList& commands;
  Phase phase = Phase::at_target;
  bool consume_event = false;  // routes the event no further
  bool redraw = false;
  bool quit = false;
};

}  // namespace nimbrel::tui
