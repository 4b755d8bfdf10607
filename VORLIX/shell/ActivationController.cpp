#include "shell/ActivationController.h"

#include <algorithm>

#include "base/MainThread.h"
#include "shell/AppDelegate.h"

namespace vorlix {

void ActivationController::applicationDidBecomeActive() {
  assertMainThread("AppDelegate::applicationDidBecomeActive");
  delegate_.hiddenState.reset();
  if (delegate_.applicationHasBecomeActive) return;
  delegate_.applicationHasBecomeActive = true;
  if (!delegate_.didReceiveWindowRestoration) return openFirstWindows();
  // After the restoration in progress has opened its windows.
  delegate_.nimbrel->queue().post([this, delegate = delegate_.weak_from_this()] {
    if (delegate.lock()) openFirstWindows();
  });
}

// A quit can come first: the restored windows' commands ended at once and
// the last one closing ended the application. Its teardown still runs the
// posted work, and a window opened then would outlive the main queue.
void ActivationController::openFirstWindows() {
  if (delegate_.hasTerminated()) return;
  openInitialWindowIfNeeded();
  delegate_.openLaunchItems();
}

void ActivationController::openInitialWindowIfNeeded() {
  ApplicationWindows& windows = delegate_.windows();
  if (windows.terminalWindowCount() != 0 || !delegate_.derivedConfig.initialWindow) return;
  // The first window is no step to undo.
  ExpiringUndoManager& undo = delegate_.undoManager();
  undo.disableUndoRegistration();
  windows.openTerminalWindow();
  undo.enableUndoRegistration();
}

void ActivationController::applicationDidHide() {
  assertMainThread("AppDelegate::applicationDidHide");
  delegate_.hiddenState = captureVisibleWindows(delegate_.windows());
}

void ActivationController::toggleVisibility() {
  ApplicationWindows& windows = delegate_.windows();
  if (windows.applicationIsActive()) {
    const WindowHandle key = windows.keyWindow();
    const std::vector<ApplicationWindow> all = windows.windows();
    const auto keyed = std::ranges::find(all, key, &ApplicationWindow::window);
    if (key == 0 || keyed == all.end() || keyed->fullScreen) return;
    applicationDidHide();
    for (const WindowHandle window : delegate_.hiddenState->hiddenWindows) windows.minimise(window);
    return;
  }
  windows.activateApplication();
  restoreHiddenWindows();
}

void ActivationController::restoreHiddenWindows() {
  ApplicationWindows& windows = delegate_.windows();
  if (delegate_.hiddenState) {
    for (const WindowHandle window : delegate_.hiddenState->hiddenWindows) windows.orderFront(window);
    if (delegate_.hiddenState->keyWindow != 0) windows.makeKey(delegate_.hiddenState->keyWindow);
  }
  delegate_.hiddenState.reset();
}

void ActivationController::reopen(bool openWindowIfNone) {
  ApplicationWindows& windows = delegate_.windows();
  if (windows.terminalWindowCount() == 0) {
    delegate_.hiddenState.reset();
    if (openWindowIfNone) windows.openTerminalWindow();
    windows.bringToFront();
    return;
  }
  if (delegate_.hiddenState && !delegate_.hiddenState->hiddenWindows.empty()) {
    windows.activateApplication();
    restoreHiddenWindows();
    return;
  }
  delegate_.hiddenState.reset();
  windows.bringToFront();
}

void ActivationController::bringAllToFront() {
  ApplicationWindows& windows = delegate_.windows();
  if (!windows.applicationIsActive()) windows.activateApplication();
  const ToggleVisibilityState showing = captureVisibleWindows(windows);
  for (const WindowHandle window : showing.hiddenWindows) windows.orderFront(window);
  if (showing.keyWindow != 0) windows.makeKey(showing.keyWindow);
}

ToggleVisibilityState ActivationController::captureVisibleWindows(const ApplicationWindows& windows) {
  ToggleVisibilityState state{.hiddenWindows = {}, .keyWindow = windows.keyWindow()};
  for (const ApplicationWindow& window : windows.windows()) {
    if (!window.visible || window.fullScreen) continue;
    const WindowHandle shown = window.selectedInGroup != 0 ? window.selectedInGroup : window.window;
    if (std::ranges::find(state.hiddenWindows, shown) == state.hiddenWindows.end()) {
      state.hiddenWindows.push_back(shown);
    }
  }
  return state;
}

}  // namespace vorlix
