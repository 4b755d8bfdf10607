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

struct AppEvent : std::variant<KeyPress, Mouse, FocusIn, FocusOut, Winsize, Tick, Init> {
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
