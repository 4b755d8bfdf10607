/*
 * Runs the desktop input lock on fakes of the input grab, windows, sleep hold, fail-safe, session
 * events and password check, and judges it by its published state, the resources the fakes still
 * hold and its log lines. Time and posted work stand still until a test moves the manual queue, so
 * limits of two, ten and twenty seconds are checked to the second. A test arms through the
 * fixture, sends a press, a notice or a password, then runs the queue where the reaction comes on
 * a later turn. The fakes live for a whole test and keep their settings and counters when the
 * controller is replaced.
 */
#include "agent/safety/lock/AgentLockController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/testing/FakeLockDesktop.h"
#include "base/testing/LogCapture.h"

namespace vorlix::agentlock {
namespace {

using std::chrono::seconds;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The one password the fake checker accepts, set for each test in the fixture's constructor.
constexpr std::string_view password = "correct horse";

// Fixture whose member order matters: the controller is declared after the desktop it runs on, so
// it is destroyed first and can still give its resources back.
struct AgentLockControllerTest : ::testing::Test {
  vorlix::testing::FakeLockDesktop desktop;
  vorlix::testing::ManualMainQueue& queue = desktop.queue;
  vorlix::testing::FakeInputGrab& grab = desktop.grab;
  vorlix::testing::FakeSessionEvents& session = desktop.events;
  vorlix::testing::FakeIdleSleepInhibitor& inhibitor = desktop.inhibitor;
  vorlix::testing::FakePasswordCheck& passwords = desktop.passwords;
  vorlix::testing::FakeLockFailsafe& failsafe = desktop.failsafe;
  vorlix::testing::FakeLockWindowSet& windows = desktop.windows;
  vorlix::testing::LogCapture captured;
  std::unique_ptr<AgentLockController> lock;
  int changes = 0;
  // Declared after both the counter and the controller, so it goes before either of them when the
  // fixture ends.
  Connection counting_;

  AgentLockControllerTest() { passwords.setPassword(std::string(password)); }

  // Gives a new, disarmed controller on the same fakes. The change counter is not reset, so a test
  // that makes several controllers counts over all of them.
  AgentLockController& make(DisplaySession kind = DisplaySession::x11) {
    lock.reset();  // its handlers go before the next one's come
    lock = std::make_unique<AgentLockController>(desktop.platform(kind, "alice"));
    counting_ = lock->changed.connect([this] { ++changes; });
    return *lock;
  }
  // Uses EXPECT since ASSERT needs a function returning void; a failed arming is reported and the
  // test goes on with a disarmed lock.
  AgentLockController& armed() {
    AgentLockController& made = make();
    EXPECT_TRUE(made.arm());
    return made;
  }
  // Runs the queue so that work posted by opening the field is done on return. The field need not
  // be open then: with no window able to take the keyboard it has already closed again.
  AgentLockController& atPasswordField() {
    AgentLockController& made = armed();
    made.beginPasswordFallback();
    queue.runUntilIdle();
    return made;
  }
  void settleVerifications() { desktop.settleVerifications(); }
  bool holdsAnything() const { return desktop.holdsAnything(); }
  // Keeps the lock's own lines in the order they were logged, so lines of other categories cannot
  // upset the exact comparisons.
  std::vector<std::string> lockLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : captured.entries()) {
      if (entry.category == "AgentLock") lines.push_back(entry.message);
    }
    return lines;
  }
};

TEST_F(AgentLockControllerTest, ArmingTakesEveryResourceAndDisarmingGivesThemBack) {
  AgentLockController& lock = armed();
  EXPECT_TRUE(lock.state().isArmed);
  EXPECT_TRUE(lock.state().armedAt);
  EXPECT_TRUE(grab.held);
  EXPECT_EQ(inhibitor.name, "VORLIX: agent lock armed");
  EXPECT_TRUE(failsafe.running);
  EXPECT_TRUE(failsafe.signalsIgnored);
  EXPECT_EQ(windows.windows.size(), 1U);
  // Arming sets several fields of the state, yet listeners hear of it once.
  EXPECT_EQ(changes, 1);
  // An exact list: the watchdog's line comes before the lock calls itself armed, and an arming
  // without trouble logs nothing else.
  EXPECT_THAT(lockLines(), ElementsAre("Lock fail-safe: watchdog running (pid 4242).", "Lock armed."));

  // A second arming changes nothing: one child, no new lines.
  EXPECT_TRUE(lock.arm());
  EXPECT_EQ(failsafe.starts, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(lockLines().size(), 2U);

  lock.disarm();
  EXPECT_FALSE(lock.state().isArmed);
  EXPECT_FALSE(lock.state().armedAt);
  EXPECT_FALSE(holdsAnything());
  EXPECT_EQ(lockLines().back(), "Lock disarmed.");

  // Disarming a disarmed lock is silent.
  const std::size_t lines = lockLines().size();
  lock.disarm();
  EXPECT_EQ(lockLines().size(), lines);
  // One change for arming and one for disarming; the repeated calls of both added none.
  EXPECT_EQ(changes, 2);
}

// Each row breaks one condition, so the expected message shows which check refused.
TEST_F(AgentLockControllerTest, RefusedArmingTakesNothingAndSaysWhy) {
  const struct {
    DisplaySession session;
    bool grabTaken;
    std::optional<std::string> fullScreen;
    std::string error;
  } cases[] = {
      {DisplaySession::wayland, false, {},
       "Can't arm: this desktop session (Wayland) doesn't let an application block the keyboard and mouse."},
      {DisplaySession::offscreen, false, {},
       "Can't arm: this session has no display server, so nothing can block the keyboard and mouse."},
      {DisplaySession::x11, true, {}, "Can't arm: another program holds the keyboard or mouse. Close it, then try again."},
      {DisplaySession::x11, false, "Films",
       "Can't arm: Films is in native fullscreen mode. The overlay can't cover other apps' fullscreen Spaces. Exit "
       "fullscreen (Ctrl+Cmd+F or the green button), then try again."},
  };
  for (const auto& row : cases) {
    // The fakes are shared by the rows, so each row sets both conditions anew, or the taken grab
    // of the third would also refuse the fourth.
    grab.heldElsewhere = row.grabTaken;
    grab.fullScreenOwner = row.fullScreen;
    inhibitor.failure = "denied";  // a warning that must not survive the refusal
    AgentLockController& lock = make(row.session);
    EXPECT_FALSE(lock.arm()) << row.error;
    EXPECT_EQ(lock.lastArmError(), row.error);
    EXPECT_FALSE(lock.state().lastArmWarning);
    EXPECT_FALSE(lock.isArmed());
    EXPECT_FALSE(holdsAnything()) << row.error;
    // The counter runs over all rows, so zero here means no refusal so far came after the watchdog
    // was started.
    EXPECT_EQ(failsafe.starts, 0);
  }
}

// A failed sleep hold or a missing watchdog child does not refuse arming. Both texts end up in one
// warning, parted by a space, the sleep one first.
TEST_F(AgentLockControllerTest, DegradedArmingCarriesBothWarnings) {
  inhibitor.failure = "Access denied";
  failsafe.childStarts = false;
  AgentLockController& lock = make();
  EXPECT_TRUE(lock.arm());
  EXPECT_EQ(lock.state().lastArmWarning,
            "Idle-sleep prevention failed (Access denied) — the machine may sleep during a long agent run. Lock "
            "fail-safe degraded: the watchdog process didn't start, so a force-kill of VORLIX would drop the lock "
            "without locking your screen.");
  // Disarming clears the warning, unlike the last arm error, which stays.
  lock.disarm();
  EXPECT_FALSE(lock.state().lastArmWarning);
}

TEST_F(AgentLockControllerTest, PressesOpenThePasswordFieldAndTheRightPasswordDisarms) {
  AgentLockController& lock = armed();
  grab.press(LockedPress::press);
  EXPECT_TRUE(lock.state().isPasswordFallbackActive);
  EXPECT_FALSE(grab.held) << "typing must reach the password field";
  // Giving a window the keyboard may wait for a later turn, so the posted work runs before it is
  // checked.
  queue.runUntilIdle();
  EXPECT_TRUE(windows.keyed);
  EXPECT_THAT(lockLines(), Contains("Password fallback engaged."));

  lock.submitFallbackPassword(std::string(password));
  // The flag stands from the submission until the answer is delivered, which here happens in
  // settleVerifications.
  EXPECT_TRUE(lock.state().isVerifyingFallbackPassword);
  settleVerifications();
  EXPECT_EQ(passwords.lastUser(), "alice");
  EXPECT_FALSE(lock.isArmed());
  EXPECT_FALSE(holdsAnything());
  EXPECT_THAT(lockLines(), Contains("Password fallback: verified via PAM — disarming."));
}

// Cancelling has two ends: the grab is taken back and the lock stays armed, or it cannot be and
// the lock disarms with an error.
TEST_F(AgentLockControllerTest, CancellingThePasswordFieldGrabsAgain) {
  AgentLockController& lock = make();
  ASSERT_TRUE(lock.arm());
  grab.press(LockedPress::escape);
  queue.runUntilIdle();
  ASSERT_TRUE(lock.state().isPasswordFallbackActive);
  lock.cancelPasswordFallback();
  EXPECT_FALSE(lock.state().isPasswordFallbackActive);
  EXPECT_TRUE(grab.held);
  EXPECT_TRUE(lock.isArmed());

  // Taking the input back fails: the lock says so rather than pretend.
  lock.beginPasswordFallback();
  // The open field has let the grab go, which is the moment another program can take it.
  grab.heldElsewhere = true;
  lock.cancelPasswordFallback();
  EXPECT_FALSE(lock.isArmed());
  EXPECT_THAT(lock.lastArmError().value_or(""), HasSubstr("could not be taken back"));
}

TEST_F(AgentLockControllerTest, RejectedPasswordKeepsTheFieldAndHoldsPressesOffForTwoSeconds) {
  AgentLockController& lock = atPasswordField();
  lock.submitFallbackPassword("wrong");
  settleVerifications();
  EXPECT_TRUE(lock.isArmed());
  EXPECT_TRUE(lock.state().isPasswordFallbackActive);
  EXPECT_FALSE(lock.state().isVerifyingFallbackPassword);
  EXPECT_EQ(lock.state().lastDeniedAt, queue.wallNow());
  EXPECT_THAT(lockLines(), Contains("Password fallback: verification failed."));

  // Closes the field first, since only a press that would have to open it again can show the
  // cooldown.
  lock.cancelPasswordFallback();
  grab.press(LockedPress::press);
  EXPECT_FALSE(lock.state().isPasswordFallbackActive) << "within the cooldown";
  // The denial was at this clock's time T; the press at T was ignored and the one at T + 2 s
  // counts, so the cooldown ends at exactly two seconds.
  queue.advance(seconds(2));
  grab.press(LockedPress::press);
  EXPECT_TRUE(lock.state().isPasswordFallbackActive);
}

// Covers an empty password and a second submission while the first is still being checked.
TEST_F(AgentLockControllerTest, SubmissionsThatCannotCountDoNothing) {
  AgentLockController& lock = atPasswordField();
  lock.submitFallbackPassword("");
  EXPECT_FALSE(lock.state().isVerifyingFallbackPassword);
  // Holding the answer back keeps the first check running, so the second submission meets it.
  passwords.holdAnswers();
  lock.submitFallbackPassword("first");
  lock.submitFallbackPassword(std::string(password));
  passwords.letAnswersGo();
  settleVerifications();
  // One check for three submissions: neither the empty one nor the second reached the checker.
  EXPECT_EQ(passwords.checks(), 1);
  EXPECT_TRUE(lock.isArmed()) << "the second, right password was never checked";
}

// Disarming ends the attempt, so the right password's answer arriving afterwards is logged as
// stale and the attempt's watchdog stays quiet.
TEST_F(AgentLockControllerTest, DisarmDuringVerificationMakesItsAnswerAndWatchdogStale) {
  AgentLockController& lock = atPasswordField();
  passwords.holdAnswers();
  lock.submitFallbackPassword(std::string(password));
  lock.disarm();
  passwords.letAnswersGo();
  settleVerifications();
  EXPECT_THAT(lockLines(), Contains(HasSubstr("stale verification result")));
  // One second past the twenty-second limit, so a watchdog left running would have fired by now.
  queue.advance(seconds(21));
  EXPECT_THAT(lockLines(), Not(Contains(HasSubstr("watchdog fired"))));
  EXPECT_FALSE(lock.state().lastAuthTimeoutAt);

  // Armed again, a fresh attempt is not disturbed by the old one.
  ASSERT_TRUE(lock.arm());
  EXPECT_FALSE(lock.state().isPasswordFallbackActive);
}

TEST_F(AgentLockControllerTest, AVerificationThatNeverAnswersIsResetAfterTwentySeconds) {
  AgentLockController& lock = atPasswordField();
  passwords.holdAnswers();
  lock.submitFallbackPassword(std::string(password));
  // At 19 s the check still counts as running; the next second reaches the limit of 20 and the
  // watchdog resets it. The field stays open for another try.
  queue.advance(seconds(19));
  EXPECT_TRUE(lock.state().isVerifyingFallbackPassword);
  queue.advance(seconds(1));
  EXPECT_FALSE(lock.state().isVerifyingFallbackPassword);
  EXPECT_TRUE(lock.state().isPasswordFallbackActive);
  EXPECT_EQ(lock.state().lastAuthTimeoutAt, queue.wallNow());
  // Its late answer, right as it is, no longer unlocks.
  passwords.letAnswersGo();
  settleVerifications();
  EXPECT_TRUE(lock.isArmed());
}

// Two different failures leave the lock armed with the field closed. A window that refuses the
// keyboard is recorded as an authentication timeout and the grab is taken back; no window at all
// is refused with an error.
TEST_F(AgentLockControllerTest, ThePasswordFieldNeedsAWindowThatTakesTheKeyboard) {
  windows.canTakeKeyboard = false;
  AgentLockController& lock = atPasswordField();
  EXPECT_FALSE(lock.state().isPasswordFallbackActive);
  EXPECT_TRUE(grab.held);
  EXPECT_TRUE(lock.state().lastAuthTimeoutAt);

  // With no screens and the old windows torn down, there is nothing left to hold the field.
  windows.screens = 0;
  windows.tearDown();
  lock.beginPasswordFallback();
  EXPECT_FALSE(lock.state().isPasswordFallbackActive);
  EXPECT_TRUE(lock.isArmed());
  EXPECT_THAT(lock.lastArmError().value_or(""), HasSubstr("no display window available"));
}

// Follows the error through its life: a refusal sets it, a successful arming clears it, a stall
// sets it again and disarming leaves it, so the user can still read why the lock ended.
TEST_F(AgentLockControllerTest, TheLastArmErrorOutlivesDisarmingUntilTheNextArming) {
  grab.heldElsewhere = true;
  AgentLockController& lock = make();
  EXPECT_FALSE(lock.arm());
  grab.heldElsewhere = false;
  ASSERT_TRUE(lock.arm());
  EXPECT_FALSE(lock.lastArmError());

  grab.stallBeats = true;
  queue.advance(seconds(10));
  EXPECT_FALSE(lock.isArmed());
  const std::optional<std::string> reason = lock.lastArmError();
  EXPECT_THAT(reason.value_or(""), HasSubstr("stopped responding"));
  // The stall has already disarmed the lock, so this call meets a disarmed one and must not wipe
  // the reason.
  lock.disarm();
  EXPECT_EQ(lock.lastArmError(), reason);
}

TEST_F(AgentLockControllerTest, AStalledMainThreadLosesTheGrabAfterTenSeconds) {
  AgentLockController& lock = armed();
  // From here no beat reaches the grab, as if the main thread hung.
  grab.stallBeats = true;
  queue.advance(seconds(9));
  EXPECT_TRUE(grab.held);
  queue.advance(seconds(1));
  EXPECT_FALSE(grab.held);
  // The screen is locked as the input is let go, so a hung application does not leave the desktop
  // open.
  EXPECT_EQ(grab.screenLocks, 1);
  EXPECT_FALSE(lock.isArmed());
  EXPECT_FALSE(holdsAnything());

  // With beats arriving, an hour armed keeps the grab.
  grab.stallBeats = false;
  ASSERT_TRUE(lock.arm());
  // An hour is 360 times the ten-second limit, so even a short gap in the beats would show.
  queue.advance(std::chrono::hours(1));
  EXPECT_TRUE(lock.isArmed());
  EXPECT_EQ(grab.screenLocks, 1);
}

TEST_F(AgentLockControllerTest, LeftoverResourcesAreTornDownBeforeArming) {
  AgentLockController& lock = make();
  // Taken straight from the fakes, behind the controller's back: it is disarmed, yet a sleep hold
  // and windows exist.
  ASSERT_TRUE(inhibitor.hold("leaked"));
  windows.sync();
  ASSERT_TRUE(lock.arm());
  EXPECT_THAT(lockLines(),
              Contains("Zombie lock state while disarmed (pre-arm) — tap: false, overlay: true, chrome: false. "
                       "Tearing down leaked armed-session resources."));
  // The new name shows that the leaked hold was replaced by the lock's own.
  EXPECT_EQ(inhibitor.name, "VORLIX: agent lock armed");
}

// Sleep, a session lock, a wake into a locked session and a session unlock each disarm and give
// everything back. The log keeps the lines of earlier rows, so each row looks for words of its
// own.
TEST_F(AgentLockControllerTest, SessionNoticesAreEscapeHatches) {
  const struct {
    const char* notice;
    void (*send)(vorlix::testing::FakeSessionEvents&);
    const char* line;
  } cases[] = {
      {"sleep", [](auto& s) { s.sleep(); }, "System about to sleep"},
      {"lock", [](auto& s) { s.lock(); }, "Session locked"},
      {"wake while locked",
       [](auto& s) {
         // A wake disarms only when the session is locked, so the row locks it first without
         // sending the lock notice.
         s.locked = true;
         s.wake();
       },
       "Wake recovery: session is locked"},
      {"unlock", [](auto& s) { s.unlock(); }, "Session unlocked while the agent lock is still armed"},
  };
  for (const auto& row : cases) {
    // Undoes what the wake row set, as the fake keeps it from one row to the next.
    session.locked = false;
    AgentLockController& lock = armed();
    row.send(session);
    EXPECT_FALSE(lock.isArmed()) << row.notice;
    EXPECT_FALSE(holdsAnything()) << row.notice;
    EXPECT_THAT(lockLines(), Contains(HasSubstr(row.line))) << row.notice;
  }
  session.locked = false;
  AgentLockController& lock = armed();
  session.wake();
  EXPECT_TRUE(lock.isArmed()) << "an unlocked wake only re-syncs the windows";
}

TEST_F(AgentLockControllerTest, TheBypassWatchTakesALostGrabBackOnceAndRaisesTheFullScreenAlarm) {
  AgentLockController& lock = armed();
  grab.loseGrab();
  // One tick of the watch, which runs every two seconds, is enough to notice the loss and grab
  // again.
  queue.advance(seconds(2));
  EXPECT_TRUE(grab.held);
  EXPECT_TRUE(lock.isArmed());

  grab.fullScreenOwner = "Films";
  // Two ticks see the same fullscreen window, yet the line below is logged once: the alarm speaks
  // when it changes, not at each tick.
  queue.advance(seconds(4));
  EXPECT_THAT(lock.state().bypassAlarm.value_or(""), HasSubstr("Films entered native fullscreen"));
  EXPECT_EQ(std::ranges::count_if(lockLines(), [](const std::string& line) {
              return line.starts_with("Bypass condition detected");
            }),
            1);
  grab.fullScreenOwner.reset();
  queue.advance(seconds(2));
  EXPECT_FALSE(lock.state().bypassAlarm);
  EXPECT_THAT(lockLines(), Contains("Bypass alarm cleared."));

  grab.loseGrab();
  // Now the grab cannot be taken back, so the next tick disarms with an error instead of staying
  // armed without the input.
  grab.heldElsewhere = true;
  queue.advance(seconds(2));
  EXPECT_FALSE(lock.isArmed());
  EXPECT_THAT(lock.lastArmError().value_or(""), HasSubstr("another program took the keyboard or mouse"));
}

// A press reported while disarmed means a grab was left behind. The sweep is given the queue to
// run on, and the press must not arm anything.
TEST_F(AgentLockControllerTest, APressWhileDisarmedSweepsWhatWasLeft) {
  AgentLockController& lock = make();
  ASSERT_TRUE(grab.grab());
  grab.press(LockedPress::press);
  queue.runUntilIdle();
  EXPECT_FALSE(grab.held);
  EXPECT_THAT(lockLines(), Contains(HasSubstr("(zombie tap event) — tap: true")));
  EXPECT_FALSE(lock.isArmed());
}

}  // namespace
}  // namespace vorlix::agentlock
