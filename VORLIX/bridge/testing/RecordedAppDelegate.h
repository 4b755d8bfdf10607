#pragma once

// An application delegate that records what the core's actions ask of it,
// one text a call ("quit", "toggleQuickTerminal", "setSecureInput 2",
// "syncFloatOnTopMenu 1"), with an undo manager of its own. While it lives
// it is the installed one (the one before it comes back when it goes).

#include <memory>
#include <string>
#include <vector>

#include "base/UndoManager.h"
#include "bridge/AppDelegateActions.h"

namespace vorlix::testing {

class RecordedAppDelegate final : public AppDelegateActions {
 public:
  RecordedAppDelegate() : previous_(AppDelegateActions::installed()) { AppDelegateActions::install(this); }
  ~RecordedAppDelegate() override { AppDelegateActions::install(previous_); }
  RecordedAppDelegate(const RecordedAppDelegate&) = delete;
  RecordedAppDelegate& operator=(const RecordedAppDelegate&) = delete;

  void quit() override { calls.emplace_back("quit"); }
  void closeAllWindows() override { calls.emplace_back("closeAllWindows"); }
  void toggleQuickTerminal(App& sender) override;
  void toggleVisibility(App& sender) override;
  void checkForUpdates() override { calls.emplace_back("checkForUpdates"); }
  UndoManager& undoManager() override { return undo_manager_; }
  void setSecureInput(SecureInputMode mode) override;
  void syncFloatOnTopMenu(bool windowFloats) override;
  std::shared_ptr<App> coreApp() override { return app; }
  void windowRestorationReceived() override { receivedWindowRestoration = true; }
  bool isTerminating() const override { return terminating; }

  std::vector<std::string> calls;
  // The app the last toggle was sent with.
  const App* sender = nullptr;
  // What coreApp() answers.
  std::shared_ptr<App> app;
  bool receivedWindowRestoration = false;
  // What isTerminating() answers.
  bool terminating = false;

 private:
  UndoManager undo_manager_;
  AppDelegateActions* previous_;
};

}  // namespace vorlix::testing
