#pragma once

// The application's global event tap: keys grabbed on the X server for
// the core app's global bindings, the application active as Qt sees it,
// and the application keymap. Without X11 it says so when started and
// stays off. Main thread, once the QApplication exists.

#include <functional>

#include "base/MainQueue.h"
#include "terminal/keys/GlobalEventTap.h"
#include "terminal/keys/GlobalKeyCore.h"
#include "ui/platform/X11KeyGrabber.h"

namespace vorlix::ui {

class DesktopGlobalEventTap {
 public:
  // `app` gives the core app's handle, null while there is none.
  DesktopGlobalEventTap(MainQueue& queue, std::function<nimbrel_app_t()> app);

  GlobalEventTap& tap() { return tap_; }

 private:
  X11KeyGrabber grabber_;
  CoreAppGlobalKeys core_;
  GlobalEventTap tap_;
};

}  // namespace vorlix::ui
