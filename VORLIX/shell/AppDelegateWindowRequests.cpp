// The core's requests for a new window or tab, and the menu check marks
// that follow the quick terminal and the key window.

#include "bridge/ActionNames.h"
#include "bridge/SurfaceConfiguration.h"
#include "bridge/SurfaceViewModel.h"
#include "shell/AppDelegate.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// A value of another type counts as none.
std::optional<SurfaceConfiguration> carriedConfiguration(const Notification& notification) {
  return notification.userInfo.get<SurfaceConfiguration>(UserInfoKeys::newSurfaceConfig);
}

}  // namespace

// The requesting pane plays no part: the new window is independent of it.
void AppDelegate::nimbrelNewWindow(const Notification& notification) {
  TerminalController::newWindow(nimbrel, carriedConfiguration(notification));
}

// Only for a pane in a standard terminal window: the quick terminal opens
// its own tabs, and a pane without a window has nowhere to add one.
void AppDelegate::nimbrelNewTab(const Notification& notification) {
  if (notification.sender == nullptr) return;
  const auto& pane = *static_cast<const SurfaceViewModel*>(notification.sender);
  const auto* const controller = dynamic_cast<const TerminalController*>(pane.windowContext);
  if (controller == nullptr || controller->window() == nullptr) return;
  TerminalController::newTab(nimbrel, controller->window(), carriedConfiguration(notification));
}

// Only the delegate's own quick terminal tells it.
void AppDelegate::quickTerminalDidChangeVisibility(const Notification& notification) {
  const auto* const initialized = std::get_if<QuickTerminalInitialized>(&quickTerminalControllerState);
  if (initialized == nullptr || notification.sender != initialized->controller.get() || menuQuickTerminal == nullptr) {
    return;
  }
  menuQuickTerminal->state = initialized->controller->visible() ? MenuItemState::on : MenuItemState::off;
  menuDidChange();
}

// The notice names no window: the key window is the one that became key.
void AppDelegate::windowDidBecomeKey(const Notification& /*notification*/) {
  syncFloatOnTopMenuState();
  store_failures_->presentWaitingNotes();
}

}  // namespace vorlix
