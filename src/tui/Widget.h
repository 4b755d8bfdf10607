#pragma once

// A reference to one widget of a widget application: its object and the
// operations that handle its events and draw it.

#include <cstdint>

#include "base/Error.h"

namespace nimbrel::tui {

// Defined with the widget loop: what reaches widgets (App::Event), the
// context of one handler call, and the context of one frame.
struct AppEvent;
struct EventContext;
struct DrawContext;
struct Surface;

struct Widget {
  using EventHandler = Result<void> (*)(void* userdata, EventContext& context, const AppEvent& event);
  using DrawFn = Result<Surface> (*)(void* userdata, const DrawContext& context);

  void* userdata = nullptr;
  // Either handler may be absent.
  EventHandler capture_handler = nullptr;
  EventHandler event_handler = nullptr;
  DrawFn draw = nullptr;

  bool handlesEvents() const noexcept { return capture_handler != nullptr || event_handler != nullptr; }

  // The same widget: the same object drawn the same way.
  friend bool operator==(const Widget& a, const Widget& b) noexcept {
    return a.userdata == b.userdata && a.draw == b.draw;
  }
};
static_assert(sizeof(Widget) == 32);

}  // namespace nimbrel::tui
