#pragma once

// The desktop input lock as the rail's lock button sees it: armed, an unlock
// prompt running, and why arming last failed. The agent's safety layer
// installs the real lock; until it does, a stand-in answers that the lock is
// not available. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "base/Signal.h"

namespace vorlix {

class AgentLockController {
 public:
  static constexpr std::string_view unavailableReason = "The desktop lock is not available in this version.";

  virtual ~AgentLockController() = default;

  virtual bool isArmed() const = 0;
  virtual bool isAuthenticating() const = 0;
  virtual std::optional<std::string> lastArmError() const = 0;
  // True once armed, or when it already was; false after setting
  // lastArmError when it has a reason to give.
  virtual bool arm() = 0;
  // Asks the user to authenticate and disarms on success.
  virtual void requestUnlock() = 0;

  // After any of the three readings changed.
  Signal<> changed;

  // The installed lock, else the stand-in.
  static AgentLockController& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(AgentLockController* controller);
};

}  // namespace vorlix
