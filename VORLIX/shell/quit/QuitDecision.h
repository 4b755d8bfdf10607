#pragma once

// Whether the application may quit now, and which running items its end is
// to stop. A quit asks for confirmation while a visible window's terminal
// runs a program, then applies the standing quit behaviour to the running
// items (asking under `ask` when the user can answer) and keeps the choice
// until the termination stops it. Main thread.

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "shell/quit/QuitBehavior.h"
#include "shell/quit/RunningItemsInventory.h"

namespace vorlix {

class ApplicationWindows;

enum class TerminateReply : std::uint8_t { now, cancel };

struct QuitStops {
  RunningItemsInventory inventory;
  std::set<std::string> categoryIDs;
};

// The two modal questions of a quit; the interface shows them.
class QuitDialogs {
 public:
  virtual ~QuitDialogs() = default;
  // "Quit VORLIX?": true when the user chose to close the application.
  virtual bool confirmQuit() = 0;
  // The ids chosen to stop, or none for Cancel. Only with categories.
  virtual std::optional<std::set<std::string>> presentQuitDialog(const RunningItemsInventory& inventory) = 0;
};

class QuitDecision {
 public:
  struct Hooks {
    const ApplicationWindows& windows;
    QuitDialogs& dialogs;
    const QuitBehaviorPreference& preference;
    // The current running items.
    std::function<RunningItemsInventory()> collect;
    // Whether the core has a program running that a quit would end; none:
    // the core app has no handle.
    std::function<std::optional<bool>()> coreNeedsConfirmQuit;
    // While an update is being installed; none: this build has no updater.
    std::function<bool()> updateInstalling = nullptr;
  };

  explicit QuitDecision(Hooks hooks);

  // The user's quit: asks what it has to. `userCanAnswer` false (a signal,
  // the end of the session) decides as without a visible window.
  TerminateReply applicationShouldTerminate(bool userCanAnswer = true);
  // Computes and keeps what the termination is to stop.
  TerminateReply prepareQuitStops(bool interactive);
  const std::optional<QuitStops>& pendingQuitStops() const { return pending_quit_stops_; }

  // The termination's last step: what the accepted decision chose, else the
  // running items flagged to stop by default but the background jobs.
  void stopRunningItems() const;

 private:
  // None: the user cancelled.
  std::optional<std::set<std::string>> chosenIDs(const RunningItemsInventory& inventory, bool interactive);

  Hooks hooks_;
  std::optional<QuitStops> pending_quit_stops_;
};

}  // namespace vorlix
