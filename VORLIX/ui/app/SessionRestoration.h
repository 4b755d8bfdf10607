#pragma once

// The application's session restoration while it runs: terminal windows
// write their state through their controllers, the application delegate
// its own, and the installed WindowRestoration saves them on change and
// before the machine sleeps, after the saved sessions' automatic one.

#include <memory>

#include "platform/WindowRestoration.h"
#include "ui/platform/SleepInhibitor.h"

namespace vorlix {
class AppDelegate;
}

namespace vorlix::ui {

class SessionRestoration {
 public:
  explicit SessionRestoration(std::weak_ptr<AppDelegate> delegate);
  ~SessionRestoration();
  SessionRestoration(const SessionRestoration&) = delete;
  SessionRestoration& operator=(const SessionRestoration&) = delete;

  WindowRestoration& restoration() { return restoration_; }

 private:
  void saveBeforeSleep();

  WindowRestoration restoration_;
  SleepInhibitor sleep_save_;
};

}  // namespace vorlix::ui
