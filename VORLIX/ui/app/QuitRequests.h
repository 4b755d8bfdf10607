#pragma once

// The ways the application is asked to end besides its menu and the core's
// quit action: the last window closing, when "quit-after-last-window-closed"
// says so, and, without asking anybody, SIGTERM, SIGINT, SIGHUP and the
// session manager's end of the session. Each goes through the delegate's
// quit decision, so that the termination saves before the process ends.

#include <memory>
#include <vector>

#include "base/NotificationCenter.h"

class QApplication;

namespace vorlix {
class AppDelegate;
class SignalWatch;
}  // namespace vorlix

namespace vorlix::ui {

class QuitRequests {
 public:
  // Until it goes, when the signals have their earlier handling back.
  QuitRequests(QApplication& application, std::weak_ptr<AppDelegate> delegate);
  ~QuitRequests();
  QuitRequests(const QuitRequests&) = delete;
  QuitRequests& operator=(const QuitRequests&) = delete;

 private:
  std::vector<std::unique_ptr<SignalWatch>> signals_;
  ObserverToken window_closed_;
};

}  // namespace vorlix::ui
