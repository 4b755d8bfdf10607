#pragma once

// What keeps an armed lock from ending quietly with the application: the
// termination signals ignored, a watchdog child that locks the screen unless
// told "disarmed", and crash handlers that start one when there is none.
// Main thread.

#include <sys/types.h>

#include <optional>

namespace vorlix {

class LockFailsafe {
 public:
  virtual ~LockFailsafe() = default;

  // The termination signals are ignored until `restoreTerminationSignals`.
  virtual void ignoreTerminationSignals() = 0;
  virtual void restoreTerminationSignals() = 0;
  // Starts the watchdog child and installs the crash handlers; the child's
  // process id, or none when it could not start (the crash handlers still
  // stand).
  virtual std::optional<pid_t> start() = 0;
  // Tells the child "disarmed" and puts the crash signals back.
  virtual void stop() = 0;
  // Anything of the above still in place.
  virtual bool holdsAnything() const = 0;
};

}  // namespace vorlix
