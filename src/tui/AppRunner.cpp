/*
 * One iteration waits for its frame time, fires due timers, hands queued events to the widgets,
 * moves the focus and draws if asked. Mouse events follow hover_, other routed events follow
 * focus_path_; both are matched to the widget tree when a frame is drawn. Handlers leave commands
 * in commands_ and flags in context_, and flush() turns the commands into App state between calls.
 */
#include "tui/AppRunner.h"

#include <algorithm>
#include <limits>

#include "tui/DrawContext.h"
#include "tui/Window.h"

namespace nimbrel::tui {
namespace {

bool holdsWidget(std::span<const HitResult> hits, const Widget& widget) noexcept {
  return std::ranges::any_of(hits, [&](const HitResult& hit) { return hit.widget == widget; });
}

bool pointerWithin(const Surface& surface, Mouse pointer) noexcept {
  return pointer.col < surface.size.width && pointer.row < surface.size.height;
}

// Clamped because a plain cast would wrap: -1 would become 65535 instead of 0.
std::uint16_t cellOffset(std::int32_t value) noexcept {
  return std::uint16_t(std::clamp<std::int32_t>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

// focus_path_ stays empty here because filling it can fail; the first iterate() puts the root in.
AppRunner::AppRunner(App& app, EventQueue<AppEvent>& queue, const Widget& root, Clock clock,
                     WidthMethod width_method) noexcept
    : app_(app),
      queue_(queue),
      root_(root),
      clock_(clock),
      width_method_(width_method),
      commands_(app.allocator),
      focused_(root),
      next_frame_(clock.now()) {}

AppRunner::~AppRunner() {
  focus_path_.release(app_.allocator);
  hover_.release(app_.allocator);
  hits_.release(app_.allocator);
}

Result<bool> AppRunner::iterate() noexcept {
  if (focus_path_.empty()) TRY(focus_path_.append(app_.allocator, root_));
  std::int64_t now = clock_.now();
  if (now < next_frame_) {
    clock_.sleep(next_frame_ - now);
    // The planned time is kept, so a sleep that overshoots doesn't push later frames back.
    now = next_frame_;
  }
  // Counted from this start: an iteration due at 1032 that starts at 1056 sets 1072, and missed
  // frames are not made up.
  next_frame_ = now + frame_milliseconds;

  TRY(fireTimers(clock_.now()));
  TRY(flush());
  TRY(queue_.drain([&](const AppEvent& event) { return handle(event); }));
  TRY(moveFocus());
  if (context_.quit) return false;
  if (context_.redraw) TRY(draw());
  return true;
}

Result<void> AppRunner::fireTimers(std::int64_t now) noexcept {
  while (!app_.timers.empty()) {
    const Timer timer = app_.timers.back();
    if (timer.deadline > now) return {};
    // Removed before the call, so a failing handler doesn't leave it to fire again. Timers the
    // handler asks for wait in commands_ until flush(), so they can't prolong this loop even with
    // a deadline already past.
    app_.timers.truncate(app_.timers.size() - 1);
    TRY(call(timer.widget, Phase::at_target, Tick{}));
  }
  return {};
}

Result<void> AppRunner::handle(const AppEvent& event) noexcept {
  if (const auto* size = std::get_if<Winsize>(&event)) {
    app_.loop.state.window_size.store(*size);
    TRY(app_.ui.resize(app_.allocator, app_.writer, *size));
    context_.redraw = true;
    return {};
  }
  if (const auto* mouse = std::get_if<Mouse>(&event)) return routeMouse(*mouse);
  if (std::holds_alternative<FocusOut>(event)) {
    for (const HitResult& hovered : hover_) TRY(send(hovered.widget, MouseLeave{}));
  }
  const Result<void> routed =
      route(focus_path_, [&](std::size_t) -> const AppEvent& { return event; }, false);
  // Freed before the error is passed on, so a failing handler doesn't leak the text.
  if (const auto* paste = std::get_if<Paste>(&event)) app_.allocator.freeArray(paste->text);
  TRY(routed);
  return flush();
}

Result<void> AppRunner::routeMouse(const Mouse& mouse) noexcept {
  // Kept even when nothing is drawn yet, so that draw() can find the hovered widgets in the first
  // frame.
  pointer_ = mouse;
  if (drawn_) TRY(hover(*drawn_, mouse));
  return route(
      hover_,
      [&](std::size_t index) {
        Mouse relative = mouse;
        relative.col = cellOffset(hover_[index].local.col);
        relative.row = cellOffset(hover_[index].local.row);
        return AppEvent(relative);
      },
      true);
}

Result<void> AppRunner::hover(const Surface& root, Mouse point) noexcept {
  hits_.clear();
  if (pointerWithin(root, point)) TRY(root.hitTest({point.col, point.row}, app_.allocator, hits_));
  for (const HitResult& hovered : hover_) {
    if (!holdsWidget(hits_, hovered.widget)) TRY(send(hovered.widget, MouseLeave{}));
  }
  for (const HitResult& hit : hits_) {
    if (!holdsWidget(hover_, hit.widget)) TRY(send(hit.widget, MouseEnter{}));
  }
  // Swapped so that the old list's memory serves the next hit test.
  std::swap(hover_, hits_);
  return {};
}

Result<void> AppRunner::moveFocus() noexcept {
  if (!app_.focus_request) return {};
  const Widget target = *app_.focus_request;
  // Taken out before the handlers run: a request they leave is set by the flush() below and waits
  // for the next moveFocus().
  app_.focus_request.reset();
  if (target == focused_) return {};
  // draw() rebuilds focus_path_, so without a frame events would still follow the old focus.
  context_.redraw = true;
  TRY(call(focused_, Phase::at_target, FocusOut{}));
  TRY(call(target, Phase::at_target, FocusIn{}));
  focused_ = target;
  return flush();
}

Result<void> AppRunner::draw() noexcept {
  // Cleared first, so that a request made during this draw lasts into the next iteration.
  context_.redraw = false;
  // The old tree lives in the arena replaced next, so it is dropped first.
  drawn_.reset();
  frame_memory_.emplace(app_.allocator);
  Surface root = TRY(drawRoot());
  if (pointer_) TRY(hover(root, *pointer_));
  TRY(moveFocus());
  // What the handlers just did shows in this frame already; the next
  // iteration draws again as they asked.
  if (context_.redraw) root = TRY(drawRoot());
  TRY(followFocus(root));

  Screen& screen = app_.ui.screen;
  const Window whole = Window::of(screen);
  whole.fill(Cell{});
  screen.cursor_vis = false;
  screen.cursor_shape = 0;
  root.render(whole.child({.width = root.size.width, .height = root.size.height}), focused_);
  drawn_ = root;
  return app_.ui.render(app_.writer);
}

// A cell's pixel size is a whole division, 800 pixels over 80 columns giving 10, and 0 for a
// screen without columns or rows.
Result<Surface> AppRunner::drawRoot() noexcept {
  const Screen& screen = app_.ui.screen;
  const DrawContext context{
      .allocator = *frame_memory_,
      .max_width = screen.width,
      .max_height = screen.height,
      .width_method = width_method_,
      .cell_width_pixels = std::uint16_t(screen.width == 0 ? 0 : screen.width_pix / screen.width),
      .cell_height_pixels = std::uint16_t(screen.height == 0 ? 0 : screen.height_pix / screen.height),
  };
  return root_.draw(root_.userdata, context);
}

Result<void> AppRunner::followFocus(const Surface& root) noexcept {
  GrowableArray<Widget>& path = focus_path_;
  path.clear();
  // A focused widget no longer drawn hands the focus to the root.
  if (!TRY(root.findWidgetPath(focused_, app_.allocator, path))) {
    focused_ = root.widget;
    TRY(path.append(app_.allocator, focused_));
  }
  // The search lists the focused widget first, while routing starts at the root.
  std::ranges::reverse(path.items());
  return {};
}

Result<void> AppRunner::call(const Widget& widget, Phase phase, const AppEvent& event) noexcept {
  const Widget::EventHandler handler = phase == Phase::capturing ? widget.capture_handler : widget.event_handler;
  if (handler == nullptr) return {};
  context_.phase = phase;
  return handler(widget.userdata, context_, event);
}

Result<void> AppRunner::send(const Widget& widget, const AppEvent& event) noexcept {
  TRY(call(widget, Phase::at_target, event));
  return flush();
}

// With targets a, b, c the calls are a, b, c capturing, c at target, then b, a bubbling. The last
// target is thus called twice, and a single one sees no bubbling.
template <class Targets, class EventFor>
Result<void> AppRunner::route(const Targets& targets, EventFor eventFor, bool flush_each) noexcept {
  const std::size_t count = targets.size();
  const auto widgetAt = [&](std::size_t index) -> const Widget& {
    if constexpr (std::is_same_v<std::decay_t<decltype(targets[0])>, HitResult>) {
      return targets[index].widget;
    } else {
      return targets[index];
    }
  };
  const auto visit = [&](std::size_t index, Phase phase) -> Result<bool> {
    TRY(call(widgetAt(index), phase, eventFor(index)));
    if (flush_each) TRY(flush());
    return !context_.consume_event;
  };
  // A lambda, so that its early returns and errors still reach the reset below; a consume_event
  // left set would cut the next event short.
  const auto routed = [&]() -> Result<void> {
    if (count == 0) return {};
    for (std::size_t index = 0; index < count; ++index) {
      if (!TRY(visit(index, Phase::capturing))) return {};
    }
    if (!TRY(visit(count - 1, Phase::at_target))) return {};
    // Tests, then decrements: with count 3 it visits 1 and 0, with count 1 nothing.
    for (std::size_t index = count - 1; index-- > 0;) {
      if (!TRY(visit(index, Phase::bubbling))) return {};
    }
    return {};
  }();
  context_.phase = Phase::at_target;
  context_.consume_event = false;
  return routed;
}

Result<void> AppRunner::flush() noexcept {
  TRY(app_.flushCommands(commands_));
  // Moved into the flag iterate() looks at, and cleared so that one request counts once.
  if (app_.redraw) {
    app_.redraw = false;
    context_.redraw = true;
  }
  return {};
}

}  // namespace nimbrel::tui
