// The pointer's answer to the keys: it hides while the user types, its shape
// follows the modifiers, and the links under it change with the modifiers
// held.

#include <mutex>

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/KeyKinds.h"
#include "surface/RuntimeSenders.h"
#include "surface/ShiftCapture.h"

namespace nimbrel::surface {

// A key takes three steps: text hides the pointer, a change of modifiers refreshes the links, and
// a shape key sets the shape. The order matters, since the last step reads mouse.hidden and
// mouse_over_link as the first two left them.
Result<void> CoreSurface::keyPointerUpdate(const input::KeyEvent& event) noexcept {
  // A press with empty text leaves the pointer visible. Checking mouse.hidden keeps the
  // application from being told again with each letter.
  if (config.mouse_hide_while_typing && event.action == input::KeyAction::press && !mouse.hidden &&
      !event.text.empty()) {
    mouse.hidden = true;
    raise<RuntimeActionTag::mouse_visibility>(*this, NIMBREL_MOUSE_HIDDEN);
  }

  bool reporting = false;
  bool shift_captured = false;
  terminal::MouseShape program_shape = terminal::MouseShape::default_;
  {
    // The terminal's state is copied out under the lock, which must be let go before modsChanged
    // and mouseRefreshLinks run, since both take it themselves.
    const std::lock_guard lock(renderer_state_mutex);
    reporting = terminal.flags.mouse_event != terminal::MouseEvents::none;
    shift_captured = childCapturesShift(config.mouse_shift_capture, terminal.flags.mouse_shift_capture);
    program_shape = terminal.mouse_shape;
  }
  const bool shift = event.mods.has(input::Mods::shift);

  if (mouse.mods != event.mods) {
    // This comes before the refresh because linkAtPoint goes by mouse.mods, not by the event.
    modsChanged(event.mods);
    // Links are looked up when the program does not report the mouse, or when shift is held and
    // not captured. While it does report, a change that leaves shift up restores the program's
    // shape and clears the link shown instead.
    if (!reporting || (shift && !shift_captured)) {
      if (const Result<void> refreshed = mouseRefreshLinks(mouse.position, cellAt(mouse.position), mouse_over_link);
          !refreshed) {
        // A failed lookup is only logged, so the shape below is still updated.
        log(Level::warning, "surface", "failed to refresh links err={}", refreshed.error());
      }
    } else if (!shift) {
      raise<RuntimeActionTag::mouse_shape>(*this, program_shape);
      raise<RuntimeActionTag::mouse_over_link>(*this, std::string_view());
      TRY(notifyRenderer());
    }
  }

  if (isPointerShapeKey(event.key) && !mouse_over_link && !mouse.hidden) {
    using enum terminal::MouseShape;
    // Without reporting, or with shift held, alt gives the crosshair and its absence the text
    // shape. With reporting and no shift it is default_.
    const terminal::MouseShape shape = !reporting || shift ? (event.mods.has(input::Mods::alt) ? crosshair : text)
                                                           : default_;
    raise<RuntimeActionTag::mouse_shape>(*this, shape);
  }
  return {};
}

// mouse.mods must still hold the old value on entry: a caller that set it first would make this
// return before the renderer is told.
void CoreSurface::modsChanged(input::Mods mods) noexcept {
  if (mouse.mods == mods) return;
  mouse.mods = input::bindingMods(mods);
  {
    const std::lock_guard lock(renderer_state_mutex);
    // The renderer sees the modifiers by the rule linkAtPoint uses: super and shift become super
    // alone while the mouse is reported and shift is not captured. mouse.mods itself keeps shift.
    input::Mods shown = mouse.mods;
    if (terminal.flags.mouse_event != terminal::MouseEvents::none && shown.has(input::Mods::shift) &&
        !childCapturesShift(config.mouse_shift_capture, terminal.flags.mouse_shift_capture)) {
      shown.bits &= std::uint16_t(~input::Mods::shift);
    }
    render_state.mouse.mods = shown.bits;
    terminal.screen().dirty = true;
  }
  // Every tab's pane hears of a modifier: a hidden one only keeps it.
  if (!view_shown) return;
  if (const Result<void> woken = notifyRenderer(); !woken) {
    log(Level::warning, "surface", "failed to notify renderer of mods change err={}", woken.error());
  }
}

// A drag selecting away from its click shows no links on the way.
bool CoreSurface::draggingOff(renderer::MouseState::Cell cell) noexcept {
  // The pages are read below, so the caller must hold renderer_state_mutex, as mouseRefreshLinks
  // does.
  if (mouse.button_states[std::size_t(input::MouseButton::left)] != input::MouseButtonState::press) return false;
  const terminal::Pin* click = mouse.clickPin();
  if (click == nullptr) return false;
  const std::optional<terminal::Pin> under = terminal.screen().pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
  return !under || !under->samePlace(*click);
}

Result<void> CoreSurface::mouseRefreshLinks(terminal::Coordinate::Surface position, renderer::MouseState::Cell cell,
                                            bool was_over_link) noexcept {
  if (position.x < 0 || position.y < 0) return {};
  link_point = cell;

  // The lookup reads the terminal; the application hears of it after the
  // lock is let go, so that it may call back into the surface.
  std::optional<AllocatedText> url;
  bool text_link = false;
  {
    const std::lock_guard lock(renderer_state_mutex);
    const std::optional<PointLink> link =
        draggingOff(cell) ? std::nullopt : TRY(linkAtPoint(float(position.x), float(position.y)));
    if (link) {
      if (link->kind == PointLink::Kind::pattern) {
        url = TRY(terminal.screen().selectionString(allocator, {.selection = link->selection}));
        text_link = true;
      } else {
        const terminal::Pin& pin = link->selection.start();
        const terminal::Page& page = pin.node->page;
        if (const std::optional<std::string_view> uri =
                hyperlinkUri(page, page.getCells(page.getRow(pin.y))[pin.x])) {
          // The address is a view into the page's memory, so it is copied while the lock still
          // keeps the page in place.
          url = TRY(AllocatedText::copy(allocator, *uri));
        }
      }
      if (url) {
        render_state.mouse.point = cell;
        terminal.screen().dirty = true;
      }
    }
  }

  if (url) {
    mouse_over_link = true;
    raise<RuntimeActionTag::mouse_shape>(*this, terminal::MouseShape::pointer);
    // A link found by a pattern is previewed only under true_, while a hyperlink is previewed
    // under every setting but false_.
    const bool preview = text_link ? config.link_previews == config::LinkPreviews::true_
                                   : config.link_previews != config::LinkPreviews::false_;
    if (preview) raise<RuntimeActionTag::mouse_over_link>(*this, url->view());
    return notifyRenderer();
  }
  if (was_over_link) return leaveLink();
  return {};
}

// Takes renderer_state_mutex itself, so it must be called without it; mouseRefreshLinks gets here
// after its own locked block has ended.
Result<void> CoreSurface::leaveLink() noexcept {
  mouse_over_link = false;
  terminal::MouseShape shape;
  {
    const std::lock_guard lock(renderer_state_mutex);
    shape = terminal.mouse_shape;
  }
  raise<RuntimeActionTag::mouse_shape>(*this, shape);
  raise<RuntimeActionTag::mouse_over_link>(*this, std::string_view());
  return notifyRenderer();
}

}  // namespace nimbrel::surface
