#pragma once

// What one run of a widget application keeps, and its iteration: pacing,
// timers, commands, the queued events routed to the widgets, focus moves
// and the frame. App::run sets the terminal up around it; tests drive it
// with a clock and a queue of their own.

#include <cstdint>
#include <optional>
#include <span>

#include "base/Arena.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "tui/App.h"
#include "tui/AppEvent.h"
#include "tui/Clock.h"
#include "tui/CommandList.h"
#include "tui/EventQueue.h"
#include "tui/Surface.h"
#include "tui/Widget.h"

namespace nimbrel::tui {

class AppRunner {
 public:
  // Iterations at least this far apart.
  static constexpr std::int64_t frame_milliseconds = 16;

  // The focus starts on `root`; the first iteration starts at once.
  AppRunner(App& app, EventQueue<AppEvent>& queue, const Widget& root, Clock clock,
            WidthMethod width_method) noexcept;
  AppRunner(const AppRunner&) = delete;
  AppRunner& operator=(const AppRunner&) = delete;
  ~AppRunner();

  // One iteration; false once a handler asked to quit, the frame then not
  // drawn. OutOfMemory, the terminal's write errors and the widgets' errors.
  [[nodiscard]] Result<bool> iterate() noexcept;

  // The widgets under the pointer, outermost first.
  std::span<const HitResult> hovered() const noexcept { return hover_.items(); }
  // The widgets from the root to the focused one.
  std::span<const Widget> focusPath() const noexcept { return focus_path_.items(); }

 private:
  using Phase = EventContext::Phase;

  [[nodiscard]] Result<void> fireTimers(std::int64_t now) noexcept;
  [[nodiscard]] Result<void> handle(const AppEvent& event) noexcept;
  [[nodiscard]] Result<void> routeMouse(const Mouse& mouse) noexcept;
  // Sends mouse_leave to the hovered widgets not under `point` and
  // mouse_enter to those newly under it, which become the hovered ones.
  [[nodiscard]] Result<void> hover(const Surface& root, Mouse point) noexcept;
  [[nodiscard]] Result<void> moveFocus() noexcept;
  [[nodiscard]] Result<void> draw() noexcept;
  [[nodiscard]] Result<Surface> drawRoot() noexcept;
  [[nodiscard]] Result<void> followFocus(const Surface& root) noexcept;

  // Calls the widget's handler for `phase`, if it has one.
  [[nodiscard]] Result<void> call(const Widget& widget, Phase phase, const AppEvent& event) noexcept;
  // Calls the widget at target, then carries out the commands.
  [[nodiscard]] Result<void> send(const Widget& widget, const AppEvent& event) noexcept;
  // Capturing from the first to the last, at target on the last, bubbling
  // back to the first, until a handler consumes the event. `eventFor(i)`
  // is what the i-th widget sees.
  template <class Targets, class EventFor>
  [[nodiscard]] Result<void> route(const Targets& targets, EventFor eventFor, bool flush_each) noexcept;
  [[nodiscard]] Result<void> flush() noexcept;

  App& app_;
  EventQueue<AppEvent>& queue_;
  const Widget root_;
  const Clock clock_;
  const WidthMethod width_method_;
  CommandList commands_;
  EventContext context_{commands_};
  Widget focused_;
  GrowableArray<Widget> focus_path_;
  GrowableArray<HitResult> hover_;
  GrowableArray<HitResult> hits_;  // reused by every hit test
  // The tree last drawn and the memory it lives in.
  std::optional<config::Arena> frame_memory_;
  std::optional<Surface> drawn_;
  std::optional<Mouse> pointer_;  // where the last mouse event was, once there was one
  std::int64_t next_frame_;
};

}  // namespace nimbrel::tui
