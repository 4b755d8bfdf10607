// The window kept on its screen and resized in whole cells, its
// background's opacity, and the modifier keys every pane hears of.

#include <algorithm>

#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

void BaseTerminalController::fitWindowToScreen() {
  if (window_ == nullptr || !window_->isVisible() || window_->isFullScreen()) return;
  const std::optional<Screen> screen = window_->screen();
  if (!screen) return;
  const Rect& visible = screen->visibleFrame;
  const Rect frame = window_->frame();
  // A window the user last left hanging over an edge stays there.
  const bool placedLeft = savedFrame && savedFrame->window.minX() < savedFrame->screen.minX();
  const bool placedBelow = savedFrame && savedFrame->window.minY() < savedFrame->screen.minY();
  Rect fitted{frame.origin,
              {std::min(visible.size.width, frame.size.width), std::min(visible.size.height, frame.size.height)}};
  if (frame.minX() < visible.minX() && !placedLeft) fitted.origin.x = visible.minX();
  if (frame.minY() < visible.minY() && !placedBelow) fitted.origin.y = visible.minY();
  window_->setFrame(fitted, true);
}

void BaseTerminalController::cellSizeDidChange(Size size) {
  if (window_ == nullptr || !derived_config_.windowStepResize || size.width <= 0 || size.height <= 0) return;
  window_->setContentResizeIncrements(size);
}

void BaseTerminalController::toggleBackgroundOpacity() {
  const std::shared_ptr<const Config>& config = nimbrel_->config.get();
  if (!config || config->config() == nullptr) return;
  // An opaque background has nothing to toggle.
  if (config->backgroundOpacity() >= 1) return;
  if (window_ == nullptr || window_->isFullScreen()) return;
  isBackgroundOpaque = !isBackgroundOpaque;
  syncAppearance();
}

std::vector<std::shared_ptr<SurfaceViewModel>> BaseTerminalController::flagsChangedReceivers() const {
  // The main window's focused pane hears of the key itself.
  const bool main = WindowSystem::shared().mainWindow() == static_cast<const PlatformWindow*>(window_);
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    if (!(main && pane == focused_surface_)) panes.push_back(pane);
  }
  return panes;
}

BaseTerminalController::FlagsChangedEvent BaseTerminalController::forwardFlagsChanged(const FlagsChangedEvent& event) {
  for (const std::shared_ptr<SurfaceViewModel>& pane : flagsChangedReceivers()) {
    pane->modifierChanged(event.key, event.action);
  }
  return event;
}

}  // namespace vorlix
