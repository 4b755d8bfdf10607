// The right button's press, as right-click-action says. All but
// context-menu consume it; context-menu leaves the press to the
// application's menu, with the selection made to what the menu acts on.

#include <array>
#include <mutex>

#include "surface/CoreSurface.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::Selection;
using Lock = std::unique_lock<platform::OwnedMutex>;

// `selection` may be the screen's own: it is copied before it is cleared.
Result<void> copyToClipboardAndClear(CoreSurface& surface, const Selection& selection) noexcept {
  static constexpr std::array standard{Clipboard::standard};
  TRY(surface.copySelectionToClipboard(selection, standard, CoreSurface::CopyFormat::mixed));
  TRY(surface.setSelection(std::nullopt));
  return surface.notifyRenderer();
}

// Copies the selection and clears it; pastes without one when `or_paste`.
Result<void> copyOrPaste(CoreSurface& surface, Lock& lock, bool or_paste) noexcept {
  if (const std::optional<Selection>& current = surface.terminal.screen().selection()) {
    return copyToClipboardAndClear(surface, *current);
  }
  if (!or_paste) return surface.notifyRenderer();
  lock.unlock();
  return surface.requestPaste(Clipboard::standard);
}

// Keeps a selection the press lies in; else selects the link or the word
// under the pointer. Nothing when there is neither.
Result<void> selectForMenu(CoreSurface& surface, const Pin& pin) noexcept {
  terminal::Screen& screen = surface.terminal.screen();
  if (const std::optional<Selection>& current = screen.selection(); current && current->contains(screen, pin)) {
    return {};
  }
  const terminal::Coordinate::Surface at = surface.mouse.position;
  std::optional<Selection> target;
  if (const std::optional<CoreSurface::PointLink> link = TRY(surface.linkAtPoint(float(at.x), float(at.y)))) {
    target = link->selection;
  } else {
    target = screen.wordAt(pin, surface.config.selection_word_chars);
  }
  if (!target) return {};
  TRY(surface.setSelection(target));
  return surface.notifyRenderer();
}

}  // namespace

Result<bool> CoreSurface::rightClick() noexcept {
  Lock lock(renderer_state_mutex);
  const std::optional<Pin> pin = pointerPin();
  if (!pin) return false;
  switch (config.right_click_action) {
    case config::RightClickAction::ignore:
      return true;
    case config::RightClickAction::paste:
      TRY(setSelection(std::nullopt));
      TRY(notifyRenderer());
      lock.unlock();
      TRY(requestPaste(Clipboard::standard));
      return true;
    case config::RightClickAction::copy:
      TRY(copyOrPaste(*this, lock, false));
      return true;
    case config::RightClickAction::copy_or_paste:
      TRY(copyOrPaste(*this, lock, true));
      return true;
    case config::RightClickAction::context_menu:
      TRY(selectForMenu(*this, *pin));
      return false;
  }
  return false;
}

}  // namespace nimbrel::surface
