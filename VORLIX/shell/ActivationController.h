#pragma once

// What the application delegate does when the application becomes active,
// hides or is asked to reopen: the first activation opens the first terminal
// window unless one exists, the configuration says not to or the application
// has quit, and hiding records the windows that were showing so that they
// can be brought back.

#include <vector>

#include "shell/ApplicationWindows.h"

namespace vorlix {

class AppDelegate;

struct ToggleVisibilityState {
  // In the application's window order, none twice.
  std::vector<WindowHandle> hiddenWindows;
  WindowHandle keyWindow = 0;
};

class ActivationController {
 public:
  explicit ActivationController(AppDelegate& delegate) : delegate_(delegate) {}

  void applicationDidBecomeActive();
  void applicationDidHide();
  void toggleVisibility();
  // Activates the application when it is not active, raises each showing
  // window (a tab group once) in window order and makes the key one key
  // again.
  void bringAllToFront();
  void openInitialWindowIfNeeded();
  // A later launch asks for the application: the windows a hide minimised
  // come back, else the front terminal window is raised; with no terminal
  // window a new one opens when `openWindowIfNone`.
  void reopen(bool openWindowIfNone);

  // The windows showing now: visible, not full screen, each tab group once
  // as its selected window.
  static ToggleVisibilityState captureVisibleWindows(const ApplicationWindows& windows);

 private:
  // The first window unless one exists, then the launch's files and URLs;
  // nothing once the application has terminated.
  void openFirstWindows();
  // Raises what the last hide minimised and forgets it.
  void restoreHiddenWindows();

  AppDelegate& delegate_;
};

}  // namespace vorlix
