#pragma once

// The fail-safe of this process: the termination signals ignored while
// armed (a plain kill or an interrupt cannot end an armed lock quietly), the
// watchdog child started from the executable resolved at arming, and the
// crash handlers. Main thread.

#include <signal.h>

#include <map>
#include <optional>
#include <string>

#include "agent/safety/AgentLockFailsafeWatchdog.h"
#include "agent/safety/lock/LockFailsafe.h"

namespace vorlix {

class ProcessLockFailsafe final : public LockFailsafe {
 public:
  // SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP and SIGUSR1.
  static const int terminationSignals[6];

  // The executable of the watchdog child; none means this process's own
  // ("/proc/self/exe", resolved at each arming).
  explicit ProcessLockFailsafe(std::optional<std::string> executable = std::nullopt);
  ~ProcessLockFailsafe() override;
  ProcessLockFailsafe(const ProcessLockFailsafe&) = delete;
  ProcessLockFailsafe& operator=(const ProcessLockFailsafe&) = delete;

  void ignoreTerminationSignals() override;
  void restoreTerminationSignals() override;
  std::optional<pid_t> start() override;
  void stop() override;
  bool holdsAnything() const override;

 private:
  std::string resolvedExecutable() const;

  std::optional<std::string> executable_;
  std::optional<AgentLockFailsafeWatchdog::Handle> watchdog_;
  bool crash_handlers_ = false;
  std::map<int, struct sigaction> previous_signal_handlers_;
};

}  // namespace vorlix
