// A mouse button pressed or released over a surface. Shift-click extension
// comes first, then what a left release finishes, then the child that took
// the mouse, and only then the buttons' own meanings: selecting, pasting and
// the right-click action.

#include <mutex>

#include "crash/ThreadContext.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"
#include "surface/ShiftCapture.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {

namespace {

// A left release: scrolling by the selection stops, copy-on-select copies
// the selection, and the release opens the link under the pointer or moves
// the shell's cursor at a prompt. Whether it did either.
Result<bool> finishLeftClick(CoreSurface& surface) noexcept {
  if (surface.selection_scroll_active) {
    termio::IoMessage stop{};
    stop.selection_scroll = {.start = false};
    termio::queueIo({.readonly = surface.readonly, .renderer_state = surface.renderer_state_mutex,
                     .mailbox = surface.io_mailbox},
                    stop, termio::MutexState::unlocked);
  }
  if (surface.config.copy_on_select != config::CopyOnSelect::false_) {
    const std::lock_guard lock(surface.renderer_state_mutex);
    if (const std::optional<terminal::Selection>& selection = surface.terminal.screen().selection()) {
      TRY(surface.copyOnSelect(*selection));
    }
  }
  if (surface.mouse_over_link) {
    const Result<bool> opened = surface.openClickedLink();
    if (!opened) log(Level::warning, "surface", "error processing links err={}", opened.error());
    if (opened && *opened) return true;
  }
  const std::lock_guard lock(surface.renderer_state_mutex);
  return surface.promptClick();
}

// Reports the event to a child that takes the mouse, unless shift held for
// the user keeps it; the selection and the click count start over. Whether
// it was reported.
Result<bool> reportButton(CoreSurface& surface, input::MouseButtonState state, input::MouseButton button,
                          bool user_shift) noexcept {
  const std::lock_guard lock(surface.renderer_state_mutex);
  if (!surface.mouse_reporting || surface.terminal.flags.mouse_event == terminal::MouseEvents::none || user_shift) {
    return false;
  }
  TRY(surface.setSelection(std::nullopt));
  surface.mouse.left_click_count = 0;
  const MouseReportAction action =
      state == input::MouseButtonState::press ? MouseReportAction::press : MouseReportAction::release;
  surface.sendMouseReport(button, action, surface.mouse.mods, surface.mouse.position);
  return true;
}

// The middle button pastes the clipboard copy-on-select fills, else the
// selection clipboard where the platform has one.
Result<void> middleClick(CoreSurface& surface) noexcept {
  if (surface.config.middle_click_action == config::MiddleClickAction::ignore) return {};
  const bool standard = surface.config.copy_on_select == config::CopyOnSelect::clipboard ||
                        !surface.app.options.supports_selection_clipboard;
  return surface.requestPaste(standard ? Clipboard::standard : Clipboard::selection);
}

}  // namespace

Result<bool> CoreSurface::handleMouseButton(input::MouseButtonState state, input::MouseButton button,
                                            input::Mods mods) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);
  // An open inspector draws the new state; a missed frame is no failure.
  if (inspector != nullptr) (void)notifyRenderer();
  mouse.button_states[std::size_t(button)] = state;
  if (mouse.hidden) {
    mouse.hidden = false;
    raise<RuntimeActionTag::mouse_visibility>(*this, NIMBREL_MOUSE_VISIBLE);
  }
  modsChanged(mods);

  bool shift_captured = false;
  {
    const std::lock_guard lock(renderer_state_mutex);
    shift_captured = childCapturesShift(config.mouse_shift_capture, terminal.flags.mouse_shift_capture);
  }
  const bool user_shift = mouse.mods.has(input::Mods::shift) && !shift_captured;
  const bool press = state == input::MouseButtonState::press;
  const bool left = button == input::MouseButton::left;

  if (left && press && user_shift && mouse.left_click_count != 0 && TRY(extendByShiftClick())) return true;
  if (left && !press && TRY(finishLeftClick(*this))) return true;
  if (TRY(reportButton(*this, state, button, user_shift))) return true;
  if (!press) return false;

  switch (button) {
    case input::MouseButton::left: {
      const std::lock_guard lock(renderer_state_mutex);
      TRY(leftClick());
      return false;
    }
    case input::MouseButton::middle:
      TRY(middleClick(*this));
      return false;
    case input::MouseButton::right:
      return rightClick();
    default:
      return false;
  }
}

Result<void> CoreSurface::requestPaste(Clipboard clipboard) noexcept {
  TRY(startClipboardRequest(clipboard,
                            {.kind = ClipboardRequest::Kind::paste, .clipboard = std::uint8_t(clipboard)}));
  return {};
}

std::optional<terminal::Pin> CoreSurface::pointerPin() const noexcept {
  const renderer::MouseState::Cell cell = cellAt(mouse.position);
  return terminal.screen().pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
}

}  // namespace nimbrel::surface
