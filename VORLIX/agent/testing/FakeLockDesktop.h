#pragma once

// Everything the input lock runs on, faked, over a main queue with a virtual
// clock: the grab, the session's notices, the idle-sleep inhibitor, the
// login password, the fail-safe and the lock windows.

#include <string>

#include "agent/safety/lock/AgentLockController.h"
#include "agent/testing/FakeLockFailsafe.h"
#include "agent/testing/FakeLockWindowSet.h"
#include "base/BlockingPool.h"
#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakeIdleSleepInhibitor.h"
#include "platform/testing/FakeInputGrab.h"
#include "platform/testing/FakePasswordCheck.h"
#include "platform/testing/FakeSessionEvents.h"

namespace vorlix::testing {

struct FakeLockDesktop {
  ~FakeLockDesktop() {
    passwords.letAnswersGo();
    settleVerifications();
  }

  agentlock::LockPlatform platform(DisplaySession session, std::string userName) {
    return {
        .queue = queue,
        .session = session,
        .grab = grab,
        .sessionEvents = events,
        .sleepInhibitor = inhibitor,
        .passwordCheck = passwords,
        .failsafe = failsafe,
        .windows = windows,
        .userName = std::move(userName),
    };
  }
  // Lets the verifications on the blocking pool finish and their answers land.
  void settleVerifications() {
    queue.runUntil([] { return BlockingPool::shared().inFlight() == 0; });
    queue.runUntilIdle();
  }
  // Something of an armed session is still held.
  bool holdsAnything() const {
    return grab.held || inhibitor.held || failsafe.holdsAnything() || !windows.windows.empty();
  }

  ManualMainQueue queue;
  FakeInputGrab grab{queue};
  FakeSessionEvents events;
  FakeIdleSleepInhibitor inhibitor;
  FakePasswordCheck passwords;
  FakeLockFailsafe failsafe;
  FakeLockWindowSet windows;
};

}  // namespace vorlix::testing
