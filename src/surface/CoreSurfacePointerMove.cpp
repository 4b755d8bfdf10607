// The pointer moving over a surface: the link under it, what an open
// inspector shows of it, motion reports for a child that takes the mouse,
// and the left button's drag selecting by cell, word or line, with the
// selection scrolling while the pointer is held at the top or bottom edge.

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

#include "crash/ThreadContext.h"
#include "surface/CoreSurface.h"
#include "surface/RuntimeSenders.h"
#include "surface/ShiftCapture.h"

namespace nimbrel::surface {

namespace {

using Cell = renderer::MouseState::Cell;

bool sameCell(const Cell& a, const Cell& b) noexcept { return a.x == b.x && a.y == b.y; }

bool isPressed(const MouseState& mouse, input::MouseButton button) noexcept {
  return mouse.button_states[std::size_t(button)] == input::MouseButtonState::press;
}

// The button a motion report names: the lowest held one below eleven.
std::optional<input::MouseButton> heldButton(const MouseState& mouse) noexcept {
  for (std::size_t i = 0; i <= std::size_t(input::MouseButton::ten); ++i) {
    if (isPressed(mouse, input::MouseButton(i))) return input::MouseButton(i);
  }
  return std::nullopt;
}

// Asks the io thread to start or stop scrolling the selection; the flag
// the surface reads follows once the io thread took the message.
void queueSelectionScroll(CoreSurface& surface, bool start, std::unique_lock<platform::OwnedMutex>& lock) noexcept {
  termio::IoMessage message{};
  message.selection_scroll = {.start = start};
  surface.io_mailbox.send(message, lock.mutex());
  surface.io_mailbox.notify();
}

}  // namespace

Cell CoreSurface::cellAt(terminal::Coordinate::Surface position) const noexcept {
  const auto grid = std::get<terminal::Coordinate::Grid>(
      terminal::Coordinate{position}.convert(terminal::Coordinate::Tag::grid, size).value);
  return {grid.x, grid.y};
}

Result<void> CoreSurface::notifyRenderer() const noexcept {
  if (!renderer_wakeup) return {};
  return renderer_wakeup->notify();
}

Result<void> CoreSurface::handlePointerMove(terminal::Coordinate::Surface position,
                                            std::optional<input::Mods> mods) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);

  if (position.x < 0 || position.y < 0) {
    link_point.reset();
    if (mouse_over_link) TRY(leaveLink());
    const std::lock_guard lock(renderer_state_mutex);
    render_state.mouse.point.reset();
    terminal.screen().dirty = true;
  }

  if (mouse.hidden) {
    mouse.hidden = false;
    raise<RuntimeActionTag::mouse_visibility>(*this, NIMBREL_MOUSE_VISIBLE);
  }
  if (mods) modsChanged(*mods);

  const Cell cell = cellAt(position);
  const bool was_over_link = std::exchange(mouse_over_link, false);

  std::unique_lock lock(renderer_state_mutex);
  if (position.y >= 1 && selection_scroll_active) queueSelectionScroll(*this, false, lock);
  render_state.mouse.point.reset();
  if (inspector != nullptr) {
    inspector->mouse = {.x = position.x,
                        .y = position.y,
                        .pin = terminal.screen().pages.pin({terminal::point::Tag::viewport, cell.x, cell.y})};
    TRY(notifyRenderer());
  }

  const bool user_shift = mouse.mods.has(input::Mods::shift) &&
                          !childCapturesShift(config.mouse_shift_capture, terminal.flags.mouse_shift_capture);
  const bool same_place = !was_over_link && link_point && sameCell(*link_point, cell);
  if (!same_place && (terminal.flags.mouse_event == terminal::MouseEvents::none || user_shift)) {
    // The lookup takes the lock itself and tells the application without it.
    lock.unlock();
    TRY(mouseRefreshLinks(position, cell, was_over_link));
    lock.lock();
  }

  if (mouse_reporting && terminal.flags.mouse_event != terminal::MouseEvents::none) {
    if (!(user_shift && mouse.anyButtonPressed())) {
      sendMouseReport(heldButton(mouse), MouseReportAction::motion, mouse.mods, position);
      return {};
    }
  }

  if (!isPressed(mouse, input::MouseButton::left) || mouse.left_click_count == 0 ||
      terminal.screens.active_key != mouse.left_click_screen) {
    return {};
  }
  TRY(notifyRenderer());
  if ((position.y <= 1 || position.y > double(size.screen_height) - 1) && !selection_scroll_active) {
    queueSelectionScroll(*this, true, lock);
  }
  const std::optional<terminal::Pin> pin =
      terminal.screen().pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
  if (!pin) return {};
  switch (mouse.left_click_count) {
    case 3:
      return extendLineDrag(*pin);
    case 2:
      return extendWordDrag(*pin);
    default:
      return dragSelection(*pin, position.x);
  }
}

}  // namespace nimbrel::surface
