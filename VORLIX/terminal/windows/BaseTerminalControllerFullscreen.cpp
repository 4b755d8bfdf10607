// The window's fullscreen: one style object at a time, toggled in the mode
// the caller chose, and what follows a style's change.

#include <memory>
#include <utility>

#include "base/FullscreenStyle.h"
#include "platform/WindowRestoration.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// The update pill shows in the content unless the title bar has room for
// it: a decorated window's has.
bool contentShowsUpdatePill(const TerminalWindowView& window) { return !window.isDecorated(); }

std::shared_ptr<FullscreenStyle> styleFor(TerminalWindowView& window, FullscreenMode mode,
                                          const std::weak_ptr<FullscreenDelegate>& delegate) {
  std::shared_ptr<FullscreenWindow> fullscreenWindow = window.fullscreenWindow();
  if (fullscreenWindow == nullptr) return nullptr;
  std::shared_ptr<FullscreenStyle> style = mode.makeStyle(std::move(fullscreenWindow));
  if (style != nullptr) style->setDelegate(delegate);
  return style;
}

}  // namespace

void BaseTerminalController::toggleFullscreen(FullscreenMode mode) {
  if (window_ == nullptr) return;
  std::shared_ptr<FullscreenStyle> made = styleFor(*window_, mode, weak_from_this());
  if (fullscreenStyle != nullptr && fullscreenStyle->isFullscreen()) {
    const bool sameMode = made != nullptr && made->fullscreenMode() == fullscreenStyle->fullscreenMode();
    if (!sameMode) {
      // Only out: the new mode is entered by the next toggle.
      const std::shared_ptr<FullscreenStyle> leaving = std::exchange(fullscreenStyle, std::move(made));
      leaving->exit();
      return;
    }
  } else {
    fullscreenStyle = std::move(made);
  }
  // Held: the style's delegate may replace it while it acts.
  const std::shared_ptr<FullscreenStyle> style = fullscreenStyle;
  if (style == nullptr) return;
  if (style->isFullscreen()) {
    style->exit();
  } else {
    style->enter();
  }
}

void BaseTerminalController::fullscreenDidChange() {
  if (fullscreenStyle == nullptr) return;
  updateOverlayIsVisible.set(fullscreenStyle->isFullscreen() || window_ == nullptr ||
                             contentShowsUpdatePill(*window_));
  syncAppearance();
  // The style the window saves may be a new one.
  WindowRestoration::invalidateInstalled();
}

void BaseTerminalController::windowDidLoad() {
  if (fullscreenStyle == nullptr) fullscreenStyle = styleFor(*window_, FullscreenMode::native, weak_from_this());
  updateOverlayIsVisible.set(contentShowsUpdatePill(*window_));
}

}  // namespace vorlix
