/*
 * Runs a screen lock that blocks keyboard and mouse until a password is verified. arm takes the
 * input grab, raises the windows, then adds the sleep inhibitor, the watchdog and the timers;
 * disarm gives all of it back through tearDownArmedSession. A blocked press leads to the password
 * field, for which the grab is released, and the check runs on a pool thread and reports back
 * through the queue. Session events, a stall or a lost grab that can't be retaken end the lock
 * without a password. Public state changes are gathered by Publishing and announced once.
 */
#include "agent/safety/lock/AgentLockController.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/BlockingPool.h"

namespace vorlix::agentlock {
namespace {

constexpr std::string_view wayland_refusal =
    "Can't arm: this desktop session (Wayland) doesn't let an application block the keyboard and mouse.";
constexpr std::string_view offscreen_refusal =
    "Can't arm: this session has no display server, so nothing can block the keyboard and mouse.";
constexpr std::string_view already_grabbed_refusal =
    "Can't arm: another program holds the keyboard or mouse. Close it, then try again.";
constexpr std::string_view grab_unavailable_refusal =
    "Can't arm: this session doesn't let VORLIX block the keyboard and mouse.";
constexpr std::string_view grab_failed_refusal = "Can't arm: the keyboard and mouse could not be taken. Try again.";
constexpr std::string_view no_password_window =
    "Unlock failed: no display window available to show the password field. Suspend the computer or lock the "
    "session to recover via the system login screen.";
constexpr std::string_view regrab_after_auth_failed =
    "Lock self-disarmed: the keyboard and mouse could not be taken back after the password field closed. Re-arm "
    "to try again.";
constexpr std::string_view grab_lost =
    "Lock self-disarmed: another program took the keyboard or mouse from the lock, and they could not be taken "
    "back. Re-arm to try again.";
constexpr std::string_view stalled_disarm =
    "Lock self-disarmed: VORLIX stopped responding for 10 seconds, so the keyboard and mouse were released and "
    "the screen was locked.";
// Goes into the arm warning, not the arm error, because the lock still arms without the watchdog.
constexpr std::string_view watchdog_degraded =
    "Lock fail-safe degraded: the watchdog process didn't start, so a force-kill of VORLIX would drop the lock "
    "without locking your screen.";

std::string_view grabRefusalText(GrabRefusal refusal) {
  switch (refusal) {
    case GrabRefusal::unavailable:
      return grab_unavailable_refusal;
    case GrabRefusal::alreadyGrabbed:
      return already_grabbed_refusal;
    case GrabRefusal::failed:
      return grab_failed_refusal;
  }
  return grab_failed_refusal;
}

// Empty only when both are empty; one missing date gives way to the other.
std::optional<Date> later(const std::optional<Date>& a, const std::optional<Date>& b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

}  // namespace

// Emits `changed` once, when the outermost operation ends with the published
// state different from where it began.
class AgentLockController::Publishing {
 public:
  explicit Publishing(AgentLockController& lock) : lock_(lock), before_(lock.state_) { ++lock_.publishing_depth_; }
  ~Publishing() {
    // The depth is lowered before the signal goes out, so a listener that calls back into the lock
    // starts an outermost operation of its own. A disarm inside a timer tick only lowers the depth
    // from 2 to 1 and leaves the signal to the tick.
    if (--lock_.publishing_depth_ == 0 && lock_.state_ != before_) lock_.changed.emit();
  }
  Publishing(const Publishing&) = delete;
  Publishing& operator=(const Publishing&) = delete;

 private:
  AgentLockController& lock_;
  LockState before_;
};

// self_ holds a pointer to the lock, not the lock itself. Queued work keeps a weak reference to
// it, which expires with the lock, while the handlers set below capture this directly and must be
// cleared by the destructor.
AgentLockController::AgentLockController(LockPlatform platform)
    : platform_(std::move(platform)), self_(std::make_shared<AgentLockController*>(this)) {
  platform_.grab.setHandlers({
      .pressed = [this](LockedPress press) { handlePress(press); },
      .stalled = [this] { handleStall(); },
  });
  platform_.sessionEvents.setHandlers({
      .aboutToSleep =
          [this] {
            disarmForEscapeHatch("System about to sleep — disarming as escape-hatch; the login screen takes over on "
                                 "wake.");
          },
      .woke = [this] { recoverFromWake(); },
      .locked =
          [this] {
            disarmForEscapeHatch("Session locked — disarming as escape-hatch; the screen locker guards the desktop "
                                 "until the user re-authenticates.");
          },
      .unlocked =
          [this] {
            // An unlock while disarmed is used as a moment to release anything an earlier session
            // left behind.
            if (!state_.isArmed) return sweepZombieState("session unlock");
            disarmForEscapeHatch("Session unlocked while the agent lock is still armed — every disarm escape hatch "
                                 "missed; disarming now (the screen locker just authenticated the user).");
          },
  });
}

AgentLockController::~AgentLockController() {
  // The handlers go first because they hold a plain this; teardown must not be able to call back
  // into a lock that is being destroyed. Neither state_ nor the changed signal is touched here.
  platform_.grab.setHandlers({});
  platform_.sessionEvents.setHandlers({});
  tearDownArmedSession();
}

// Returns true at once when already armed. A refusal or a failed grab returns false with
// lastArmError set, while a failed sleep inhibitor or watchdog only leaves a warning and arming
// goes on.
bool AgentLockController::arm() {
  if (state_.isArmed) return true;
  Publishing publishing(*this);
  sweepZombieState("pre-arm");
  // Cleared before the steps below, since preventIdleSleep and startFailsafe write their warnings
  // here.
  state_.lastArmWarning.reset();
  if (std::optional<std::string> refusal = armingRefusal()) {
    state_.lastArmError = std::move(refusal);
    return false;
  }
  // The grab is the last step that can refuse, so it comes before windows, inhibitor and timers,
  // and a failure has none of them to undo.
  if (!takeInput()) return false;
  platform_.windows.sync();
  platform_.windows.setRaised(true);
  preventIdleSleep();
  platform_.failsafe.ignoreTerminationSignals();
  startFailsafe();
  startTimers();
  state_.armedAt = platform_.queue.wallNow();
  state_.isArmed = true;
  state_.lastArmError.reset();
  // These two dates drive the retry cooldown; cleared, they let the first press of the new session
  // open the password field.
  state_.lastDeniedAt.reset();
  state_.lastAuthTimeoutAt.reset();
  state_.bypassAlarm.reset();
  log.notice("Lock armed.");
  return true;
}

// Gives the text to show when arming must not go on, or nothing when it may. Only an X11 session
// gets as far as the full-screen check.
std::optional<std::string> AgentLockController::armingRefusal() {
  switch (platform_.session) {
    case DisplaySession::wayland:
      log.error("Refusing to arm — Wayland session.");
      return std::string(wayland_refusal);
    case DisplaySession::offscreen:
      log.error("Refusing to arm — no display server.");
      return std::string(offscreen_refusal);
    case DisplaySession::x11:
      break;
  }
  if (std::optional<std::string> name = platform_.grab.fullScreenWindowOwner()) {
    log.error("Refusing to arm — {} is in fullscreen.", *name);
    return "Can't arm: " + *name +
           " is in native fullscreen mode. The overlay can't cover other apps' fullscreen Spaces. Exit fullscreen "
           "(Ctrl+Cmd+F or the green button), then try again.";
  }
  return std::nullopt;
}

bool AgentLockController::takeInput() {
  const std::expected<void, GrabRefusal> grabbed = platform_.grab.grab();
  if (grabbed) return true;
  state_.lastArmError = std::string(grabRefusalText(grabbed.error()));
  log.error("Input grab failed — {}", *state_.lastArmError);
  return false;
}

void AgentLockController::preventIdleSleep() {
  if (platform_.sleepInhibitor.isHeld()) return;
  const std::expected<void, std::string> held = platform_.sleepInhibitor.hold(idleSleepReason);
  if (held) return;
  log.error("logind Inhibit(idle:sleep) failed: {}", held.error());
  // This assigns where startFailsafe appends, so it has to run first; the other way round the
  // watchdog warning would be lost.
  state_.lastArmWarning = "Idle-sleep prevention failed (" + held.error() +
                          ") — the machine may sleep during a long agent run.";
}

void AgentLockController::startFailsafe() {
  if (const std::optional<pid_t> child = platform_.failsafe.start()) {
    log.notice("Lock fail-safe: watchdog running (pid {}).", *child);
    return;
  }
  log.error(
      "Lock fail-safe: could not spawn the watchdog. Crash handlers still lock the screen, but a SIGKILL will now "
      "drop the lock silently.");
  appendWarning(watchdog_degraded);
}

void AgentLockController::appendWarning(std::string_view warning) {
  if (state_.lastArmWarning) {
    *state_.lastArmWarning += ' ';
    *state_.lastArmWarning += warning;
  } else {
    state_.lastArmWarning = std::string(warning);
  }
}

void AgentLockController::startTimers() {
  cancelTimer(bypass_watch_);
  // The timers hold a weak reference, so a tick that comes after the lock is gone does nothing.
  // Any earlier timer is cancelled first to keep one of each kind.
  std::weak_ptr<AgentLockController*> weak = self_;
  bypass_watch_ = platform_.queue.startTimer(bypassWatchInterval, true, [weak] {
    if (const auto self = weak.lock()) (*self)->bypassWatchTick();
  });
  cancelTimer(heartbeat_);
  // The beat is sent from the queue, so it stops when the queue is no longer served.
  heartbeat_ = platform_.queue.startTimer(heartbeatInterval, true, [weak] {
    if (const auto self = weak.lock()) (*self)->platform_.grab.beat();
  });
}

void AgentLockController::disarm() {
  if (!state_.isArmed) return;
  Publishing publishing(*this);
  // Cleared before the teardown because sweepOrphanedWindows returns early while the lock counts
  // as armed.
  state_.isArmed = false;
  // Makes a password check that is still running stale, so that its late result is ignored.
  ++auth_generation_;
  tearDownArmedSession();
  state_.armedAt.reset();
  state_.isPasswordFallbackActive = false;
  state_.isVerifyingFallbackPassword = false;
  state_.bypassAlarm.reset();
  // The warning goes but lastArmError stays: callers that disarm because of a failure set it just
  // before, and it is what tells the user why the lock ended.
  state_.lastArmWarning.reset();
  state_.lastDeniedAt.reset();
  state_.lastAuthTimeoutAt.reset();
  sweepOrphanedWindows();
  log.notice("Lock disarmed.");
}

// Checks each resource before releasing it, so it can run on a full session, a partial one or
// none, as the destructor and the zombie sweep need.
void AgentLockController::tearDownArmedSession() {
  // While the password field is open the grab has been let through, so grab_passing_ asks for the
  // release even if the grab no longer reports itself as held.
  if (platform_.grab.isHeld() || grab_passing_) platform_.grab.release();
  grab_passing_ = false;
  if (!platform_.windows.visibleWindows().empty()) {
    // Focus is given up while the windows still exist.
    platform_.windows.resignFirstResponders();
    platform_.windows.tearDown();
  }
  if (platform_.sleepInhibitor.isHeld()) platform_.sleepInhibitor.release();
  if (platform_.failsafe.holdsAnything()) {
    platform_.failsafe.restoreTerminationSignals();
    platform_.failsafe.stop();
  }
  cancelTimer(bypass_watch_);
  cancelTimer(heartbeat_);
  cancelTimer(auth_watchdog_);
}

// Lists the same resources that tearDownArmedSession releases. A new one has to be added to both,
// or the sweep will not notice when it is left over.
bool AgentLockController::holdsArmedSessionResources() const {
  return platform_.grab.isHeld() || grab_passing_ || !platform_.windows.visibleWindows().empty() ||
         platform_.sleepInhibitor.isHeld() || platform_.failsafe.holdsAnything() || bool(bypass_watch_) ||
         bool(heartbeat_) || bool(auth_watchdog_);
}

void AgentLockController::sweepZombieState(std::string_view reason) {
  if (state_.isArmed) return;
  if (holdsArmedSessionResources()) {
    log.error(
        "Zombie lock state while disarmed ({}) — tap: {}, overlay: {}, chrome: false. Tearing down leaked "
        "armed-session resources.",
        reason, platform_.grab.isHeld(), !platform_.windows.visibleWindows().empty());
    tearDownArmedSession();
  }
  // Looks at the windows again, so those still visible after the teardown are logged by number and
  // torn down once more.
  sweepOrphanedWindows();
}

void AgentLockController::sweepOrphanedWindows() {
  if (state_.isArmed) return;
  const std::vector<long> orphans = platform_.windows.visibleWindows();
  for (const long window : orphans) {
    log.error("Sweeping orphaned lock overlay window #{} — visible with no owning overlay.", window);
  }
  if (!orphans.empty()) platform_.windows.tearDown();
}

void AgentLockController::requestUnlock() {
  if (state_.isArmed && !state_.isPasswordFallbackActive) beginPasswordFallback();
}

void AgentLockController::beginPasswordFallback() {
  if (!state_.isArmed || state_.isPasswordFallbackActive) return;
  Publishing publishing(*this);
  // One sync may bring a window up. If there is still none, the method returns with the grab
  // untouched and the lock armed, since releasing input without a field to type in would only open
  // the desktop.
  if (platform_.windows.visibleWindows().empty()) platform_.windows.sync();
  if (platform_.windows.visibleWindows().empty()) {
    log.error("Password fallback unavailable: no overlay window to host the field.");
    state_.lastArmError = std::string(no_password_window);
    return;
  }
  // bypassWatchTick reads this flag; without it the next tick would take the released grab back
  // from under the password field.
  state_.isPasswordFallbackActive = true;
  // The password field is one of our windows, which the grab would starve.
  platform_.grab.release();
  grab_passing_ = true;
  platform_.windows.setRaised(true);
  // Focus is asked for in a later turn of the queue, so focusPasswordField checks the flag again
  // in case the lock was disarmed or the field closed meanwhile.
  postWeakly([](AgentLockController& lock) { lock.focusPasswordField(); });
}

void AgentLockController::focusPasswordField() {
  if (!state_.isPasswordFallbackActive) return;
  if (platform_.windows.makeKeyForAuth()) {
    log.notice("Password fallback engaged.");
    return;
  }
  Publishing publishing(*this);
  log.error(
      "Password fallback: could not activate + key an overlay window — backing out so keystrokes can't leak past "
      "the released grab.");
  cancelPasswordFallback();
  // Starts the cooldown, so that the next ordinary press does not at once reopen a field that
  // could not get the focus.
  state_.lastAuthTimeoutAt = platform_.queue.wallNow();
}

void AgentLockController::cancelPasswordFallback() {
  if (!state_.isPasswordFallbackActive) return;
  Publishing publishing(*this);
  state_.isPasswordFallbackActive = false;
  state_.isVerifyingFallbackPassword = false;
  platform_.windows.resignFirstResponders();
  // Comes last because it can end in disarm when the grab can't be taken back.
  reenableGrabAfterAuth();
}

void AgentLockController::submitFallbackPassword(std::string password) {
  if (!state_.isArmed || !state_.isPasswordFallbackActive || state_.isVerifyingFallbackPassword ||
      password.empty()) {
    // A password that is turned down is wiped as well. explicit_bzero is used because the compiler
    // may not drop it, as it may a memset on memory that is not read again.
    explicit_bzero(password.data(), password.size());
    return;
  }
  Publishing publishing(*this);
  state_.isVerifyingFallbackPassword = true;
  // Each submission gets its own number, carried by both the check and its watchdog, so either can
  // tell whether it still belongs to the current attempt.
  const std::uint64_t generation = ++auth_generation_;
  // Verification can block, so it runs on the pool. The job refers to the password check and the
  // queue directly and so needs both to outlive it, while the lock itself may be gone by then.
  BlockingPool::shared().submit(
      Qos::userInitiated, [weak = std::weak_ptr(self_), &check = platform_.passwordCheck, &queue = platform_.queue,
                           user = platform_.userName, password = std::move(password), generation]() mutable {
        const bool verified = check.verify(user, password);
        explicit_bzero(password.data(), password.size());
        // The result goes back through the queue, so the pool thread never touches the lock's
        // state.
        queue.post([weak, generation, verified] {
          if (const auto self = weak.lock()) (*self)->handleFallbackVerification(generation, verified);
        });
      });
  cancelTimer(auth_watchdog_);
  auth_watchdog_ = platform_.queue.postAfter(verificationLimit, [weak = std::weak_ptr(self_), generation] {
    if (const auto self = weak.lock()) (*self)->fallbackWatchdogFired(generation);
  });
}

void AgentLockController::handleFallbackVerification(std::uint64_t generation, bool verified) {
  // If submission 5 times out, the watchdog moves the number to 6 and a late result for 5 ends
  // here, even a positive one.
  if (generation != auth_generation_ || !state_.isPasswordFallbackActive) {
    log.notice("Password fallback: stale verification result (gen {}) — ignoring.", generation);
    return;
  }
  Publishing publishing(*this);
  cancelTimer(auth_watchdog_);
  state_.isVerifyingFallbackPassword = false;
  if (verified) {
    log.notice("Password fallback: verified via PAM — disarming.");
    disarm();
    return;
  }
  log.notice("Password fallback: verification failed.");
  // The field stays open for another try; the date matters once it is closed, when it delays
  // reopening by an ordinary press.
  state_.lastDeniedAt = platform_.queue.wallNow();
}

void AgentLockController::fallbackWatchdogFired(std::uint64_t generation) {
  // The timer has fired, so its id is dropped; kept, it would count as a leftover resource in
  // holdsArmedSessionResources.
  auth_watchdog_ = {};
  if (generation != auth_generation_ || !state_.isVerifyingFallbackPassword) return;
  Publishing publishing(*this);
  log.error("Password fallback: watchdog fired (gen {}) — PAM verification never returned. Resetting.", generation);
  // A result that still arrives no longer matches and can't disarm. The field stays open and
  // accepts a new password.
  ++auth_generation_;
  state_.isVerifyingFallbackPassword = false;
  state_.lastAuthTimeoutAt = platform_.queue.wallNow();
}

void AgentLockController::reenableGrabAfterAuth() {
  if (!state_.isArmed) return;
  if (platform_.grab.grab()) {
    grab_passing_ = false;
    return;
  }
  log.error("Post-auth grab re-take failed — self-disarming so the user knows the lock is no longer effective.");
  // Set before disarm, which leaves this text in place.
  state_.lastArmError = std::string(regrab_after_auth_failed);
  disarm();
}

void AgentLockController::handlePress(LockedPress press) {
  if (!state_.isArmed) {
    // A press that arrives while disarmed means a grab was left over. The sweep is queued rather
    // than run inside the grab's own handler.
    postWeakly([](AgentLockController& lock) { lock.sweepZombieState("zombie tap event"); });
    return;
  }
  if (platform_.sessionEvents.isSessionLocked()) {
    return disarmForEscapeHatch(
        "Physical input arrived while the session is locked — disarming and passing the event through so the user "
        "can type their password.");
  }
  // Escape opens the password field directly, while other presses have to pass the cooldown in
  // handleBlockedInput.
  switch (press) {
    case LockedPress::escape:
      return beginPasswordFallback();
    case LockedPress::press:
      return handleBlockedInput();
  }
}

void AgentLockController::handleBlockedInput() {
  if (!state_.isArmed || state_.isPasswordFallbackActive) return;
  // The later of the two dates counts: with a denial at 12:00:05 and a timeout at 12:00:20,
  // presses are ignored until retryCooldown after 12:00:20. With neither date set, the field opens
  // at once.
  const std::optional<Date> cooldown_end = later(state_.lastDeniedAt, state_.lastAuthTimeoutAt);
  if (!cooldown_end || platform_.queue.wallNow() >= *cooldown_end + retryCooldown) requestUnlock();
}

void AgentLockController::handleStall() {
  if (!state_.isArmed) return;
  Publishing publishing(*this);
  log.error(
      "Main thread stalled for 10 s while armed — the lock thread released the input grab and locked the screen. "
      "Disarming.");
  state_.lastArmError = std::string(stalled_disarm);
  disarm();
}

void AgentLockController::bypassWatchTick() {
  if (!state_.isArmed) return;
  Publishing publishing(*this);
  // Checked first, so that a locked session disarms instead of having its input grabbed again
  // below.
  if (platform_.sessionEvents.isSessionLocked()) {
    return disarmForEscapeHatch(
        "Bypass watch: session is locked while armed — disarming; the screen locker guards the desktop.");
  }
  // A missing grab is expected while the password field is open; at other times one attempt is
  // made to take it back, and failure disarms.
  if (!state_.isPasswordFallbackActive && !platform_.grab.isHeld()) {
    log.error("Bypass watch: input grab lost; grabbing again.");
    if (!platform_.grab.grab()) {
      log.error("Bypass watch: input grab could not be taken back. Self-disarming.");
      state_.lastArmError = std::string(grab_lost);
      return disarm();
    }
  }
  const std::optional<std::string> owner = platform_.grab.fullScreenWindowOwner();
  // Full screen only raises an alarm and leaves the lock armed; passing nothing clears the alarm
  // once the window is gone.
  setBypassAlarm(owner ? std::optional(*owner +
                                       " entered native fullscreen while the lock is armed — its Space sits outside "
                                       "the overlay's reach. Unlock and exit fullscreen (Ctrl+Cmd+F) before "
                                       "re-arming.")
                       : std::nullopt);
}

void AgentLockController::setBypassAlarm(std::optional<std::string> alarm) {
  // The watch calls this on each full tick, so an unchanged alarm returns here and is not logged
  // again.
  if (alarm == state_.bypassAlarm) return;
  state_.bypassAlarm = std::move(alarm);
  if (state_.bypassAlarm) {
    log.error("Bypass condition detected while armed: {}", *state_.bypassAlarm);
  } else {
    log.info("Bypass alarm cleared.");
  }
}

void AgentLockController::disarmForEscapeHatch(std::string_view line) {
  // Sleep and session lock may follow each other closely; the first one disarms and the second
  // finds nothing to do.
  if (!state_.isArmed) return;
  log.notice("{}", line);
  disarm();
}

void AgentLockController::recoverFromWake() {
  if (!state_.isArmed) return;
  if (platform_.sessionEvents.isSessionLocked()) {
    return disarmForEscapeHatch(
        "Wake recovery: session is locked — disarming instead of re-syncing the overlay so the login screen "
        "receives input.");
  }
  platform_.windows.sync();
  // With the password field open, focus is requested again after the windows were synced.
  if (state_.isPasswordFallbackActive) platform_.windows.makeKeyForAuth();
}

void AgentLockController::cancelTimer(TimerId& timer) {
  if (timer) platform_.queue.cancel(timer);
  // The id is emptied through the reference, so a second cancel does nothing and the timer no
  // longer counts as held.
  timer = {};
}

void AgentLockController::postWeakly(std::function<void(AgentLockController&)> fn) {
  platform_.queue.post([weak = std::weak_ptr(self_), fn = std::move(fn)] {
    // Locking the weak reference keeps only the pointer alive, not the lock, so the lock has to be
    // destroyed on the thread that serves the queue.
    if (const auto self = weak.lock()) fn(**self);
  });
}

}  // namespace vorlix::agentlock
