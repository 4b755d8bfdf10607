/*
 * Keeps the last handlers given to it and calls the matching one before each sending method
 * returns. Locking and unlocking set the flag first, so a handler that asks isSessionLocked sees
 * the new state.
 */
#pragma once

// A login session whose notices the test sends.

#include <utility>

#include "platform/SessionEvents.h"

namespace vorlix::testing {

class FakeSessionEvents final : public SessionEvents {
 public:
  void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  bool isSessionLocked() const override { return locked; }

  bool locked = false;

  void sleep() const { handlers_.aboutToSleep(); }
  void wake() const { handlers_.woke(); }
  void lock() {
    locked = true;
    handlers_.locked();
  }
  void unlock() {
    locked = false;
    handlers_.unlocked();
  }

 private:
  Handlers handlers_;
};

}  // namespace vorlix::testing
