#pragma once

// The login session's notices that concern the input lock: the machine about
// to sleep and waking, the session locked and unlocked, and whether it is
// locked now. The Linux backend listens to logind.

#include <functional>

namespace vorlix {

class SessionEvents {
 public:
  struct Handlers {
    std::function<void()> aboutToSleep = {};
    std::function<void()> woke = {};
    std::function<void()> locked = {};
    std::function<void()> unlocked = {};
  };

  virtual ~SessionEvents() = default;

  // Main thread; the handlers run on it.
  virtual void setHandlers(Handlers handlers) = 0;
  virtual bool isSessionLocked() const = 0;
};

}  // namespace vorlix
