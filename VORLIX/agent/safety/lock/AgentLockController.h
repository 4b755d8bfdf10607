#pragma once

// The desktop input lock: while an agent drives the computer, the physical
// keyboard and mouse are taken from every program, the lock windows cover
// the screens and the machine stays awake; the user unlocks with the login
// password. Sleep and the session's own lock disarm it (the system's lock
// screen takes over), and a fail-safe locks the screen when the application
// ends while armed. Unlock attempts are numbered: an answer or a watchdog of
// an attempt that is no longer the current one changes nothing. Main thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "agent/safety/lock/AgentLockWindowSet.h"
#include "agent/safety/lock/LockFailsafe.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "platform/DisplaySession.h"
#include "platform/IdleSleepInhibitor.h"
#include "platform/InputGrab.h"
#include "platform/PasswordCheck.h"
#include "platform/SessionEvents.h"
#include "terminal/sidebar/AgentLockController.h"

namespace vorlix::agentlock {

using Date = std::chrono::system_clock::time_point;

// What the lock runs on; each outlives the controller.
struct LockPlatform {
  MainQueue& queue;
  DisplaySession session;
  InputGrab& grab;
  SessionEvents& sessionEvents;
  IdleSleepInhibitor& sleepInhibitor;
  PasswordCheck& passwordCheck;
  LockFailsafe& failsafe;
  AgentLockWindowSet& windows;
  // The login name whose password unlocks.
  std::string userName;
};

// The published state; `changed` follows every change of it.
struct LockState {
  bool isArmed = false;
  std::optional<Date> armedAt;
  std::optional<Date> lastDeniedAt;
  std::optional<std::string> lastArmError;
  std::optional<std::string> lastArmWarning;
  std::optional<Date> lastAuthTimeoutAt;
  bool isPasswordFallbackActive = false;
  bool isVerifyingFallbackPassword = false;
  std::optional<std::string> bypassAlarm;

  friend bool operator==(const LockState&, const LockState&) = default;
};

class AgentLockController final : public vorlix::AgentLockController {
 public:
  static constexpr std::chrono::seconds verificationLimit{20};
  static constexpr std::chrono::seconds bypassWatchInterval{2};
  static constexpr std::chrono::seconds heartbeatInterval{1};
  static constexpr std::chrono::seconds retryCooldown{2};
  static constexpr std::string_view idleSleepReason = "VORLIX: agent lock armed";

  explicit AgentLockController(LockPlatform platform);
  ~AgentLockController() override;
  AgentLockController(const AgentLockController&) = delete;
  AgentLockController& operator=(const AgentLockController&) = delete;

  const LockState& state() const { return state_; }
  bool isArmed() const override { return state_.isArmed; }
  // Linux has no system unlock prompt: never true.
  bool isAuthenticating() const override { return false; }
  std::optional<std::string> lastArmError() const override { return state_.lastArmError; }

  bool arm() override;
  void disarm();
  // Opens the lock windows' password field.
  void requestUnlock() override;
  void beginPasswordFallback();
  void cancelPasswordFallback();
  void submitFallbackPassword(std::string password);
  void sweepZombieState(std::string_view reason);
  void sweepOrphanedWindows();
  // Lets go of every armed-session resource still held; never reads isArmed.
  void tearDownArmedSession();

 private:
  class Publishing;

  std::optional<std::string> armingRefusal();
  bool takeInput();
  void preventIdleSleep();
  void startFailsafe();
  void startTimers();
  void appendWarning(std::string_view warning);
  bool holdsArmedSessionResources() const;
  void handlePress(LockedPress press);
  void handleBlockedInput();
  void handleStall();
  void focusPasswordField();
  void handleFallbackVerification(std::uint64_t generation, bool verified);
  void fallbackWatchdogFired(std::uint64_t generation);
  void reenableGrabAfterAuth();
  void bypassWatchTick();
  void setBypassAlarm(std::optional<std::string> alarm);
  void disarmForEscapeHatch(std::string_view line);
  void recoverFromWake();
  void cancelTimer(TimerId& timer);
  // Runs `fn` on a later turn unless the controller is gone by then.
  void postWeakly(std::function<void(AgentLockController&)> fn);

  LockPlatform platform_;
  LockState state_;
  bool grab_passing_ = false;
  TimerId auth_watchdog_;
  TimerId bypass_watch_;
  TimerId heartbeat_;
  std::uint64_t auth_generation_ = 0;
  int publishing_depth_ = 0;
  std::shared_ptr<AgentLockController*> self_;
  static constexpr Logger log{"AgentLock"};
};

}  // namespace vorlix::agentlock
