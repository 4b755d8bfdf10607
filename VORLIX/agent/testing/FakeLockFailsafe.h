#pragma once

// The fail-safe without processes or signals: whether each part is in place,
// and a child that may fail to start.

#include "agent/safety/lock/LockFailsafe.h"

namespace vorlix::testing {

class FakeLockFailsafe final : public LockFailsafe {
 public:
  void ignoreTerminationSignals() override { signalsIgnored = true; }
  void restoreTerminationSignals() override { signalsIgnored = false; }
  std::optional<pid_t> start() override {
    if (running) return childPid;
    if (!childStarts) return std::nullopt;
    running = true;
    ++starts;
    return childPid;
  }
  void stop() override { running = false; }
  bool holdsAnything() const override { return running || signalsIgnored; }

  bool childStarts = true;
  pid_t childPid = 4242;
  bool running = false;
  bool signalsIgnored = false;
  int starts = 0;
};

}  // namespace vorlix::testing
