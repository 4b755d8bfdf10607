#pragma once

// The application's windows as a test sets them up, recording what the
// delegate asks of them in order ("open", "close all", "quit", "minimise 2",
// "front 1", "key 1", "activate", "bring to front", "startup done ID").

#include <string>
#include <vector>

#include "base/UndoManager.h"
#include "shell/ApplicationWindows.h"

namespace vorlix::testing {

class FakeApplicationWindows final : public ApplicationWindows {
 public:
  std::vector<ApplicationWindow> shown;
  WindowHandle key = 0;
  bool active = true;
  std::size_t terminals = 0;
  std::vector<std::string> calls;
  // When set, whether it registered undo steps while a window opened.
  UndoManager* undo = nullptr;
  std::vector<bool> undo_registration_while_opening;

  std::vector<ApplicationWindow> windows() const override { return shown; }
  WindowHandle keyWindow() const override { return key; }
  bool applicationIsActive() const override { return active; }
  std::size_t terminalWindowCount() const override { return terminals; }
  void openTerminalWindow() override;
  void closeAllWindows() override { calls.push_back("close all"); }
  void quitApplication() override { calls.push_back("quit"); }
  void minimise(WindowHandle window) override { calls.push_back("minimise " + std::to_string(window)); }
  void orderFront(WindowHandle window) override { calls.push_back("front " + std::to_string(window)); }
  void makeKey(WindowHandle window) override { calls.push_back("key " + std::to_string(window)); }
  void activateApplication() override { calls.push_back("activate"); }
  void bringToFront() override { calls.push_back("bring to front"); }
  void endStartupNotification(const std::string& startupId) override { calls.push_back("startup done " + startupId); }
};

}  // namespace vorlix::testing
