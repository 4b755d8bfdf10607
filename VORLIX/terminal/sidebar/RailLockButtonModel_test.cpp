/*
 * Drives the button model with a scripted lock, then presses once on the shared lock. The scripted
 * lock holds its state in plain fields and counts calls, so the tests can tell a request that was
 * not made from one that had no effect.
 */
#include "terminal/sidebar/RailLockButtonModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlix {
namespace {

// A lock whose answers the test sets, counting what it is asked.
struct ScriptedLock final : AgentLockController {
  bool isArmed() const override { return armed; }
  bool isAuthenticating() const override { return authenticating; }
  std::optional<std::string> lastArmError() const override { return error; }
  // Success makes a later `isArmed` report true; a refusal leaves `armed` and `error` as the test
  // set them.
  bool arm() override {
    ++arms;
    if (armWorks) armed = true;
    return armWorks;
  }
  // Just counts: `armed` stays true, so a test can press the same lock twice.
  void requestUnlock() override { ++unlocks; }

  bool armed = false;
  bool authenticating = false;
  bool armWorks = true;
  std::optional<std::string> error;
  int arms = 0;
  int unlocks = 0;
};

TEST(RailLockButtonModel, TheFaceFollowsTheLock) {
  struct Case {
    bool armed;
    bool authenticating;
    const char* symbol;
    RailLockButtonModel::SymbolColor color;
    double stroke;
    bool enabled;
  };
  using Color = RailLockButtonModel::SymbolColor;
  // The second and third rows differ just in the running prompt: it disables the button and leaves
  // icon, colour and stroke alone.
  const Case cases[] = {
      {false, false, "lock", Color::secondary, 0.12, true},
      {true, false, "lock.shield.fill", Color::warning, 0.45, true},
      {true, true, "lock.shield.fill", Color::warning, 0.45, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.symbol);
    const RailLockButtonModel model{row.armed, row.authenticating};
    EXPECT_EQ(model.symbol(), row.symbol);
    EXPECT_EQ(model.symbolColor(), row.color);
    EXPECT_DOUBLE_EQ(model.strokeOpacity(), row.stroke);
    EXPECT_EQ(model.enabled(), row.enabled);
  }
  EXPECT_EQ((RailLockButtonModel{false, false}.tooltip()),
            "Lock Desktop \u2014 block physical input while the agent runs");
}

TEST(RailLockButtonModel, APressUnlocksAnArmedLockAndNeverArmsItAgain) {
  ScriptedLock lock;
  lock.armed = true;
  EXPECT_EQ(RailLockButtonModel::press(lock), std::nullopt);
  EXPECT_EQ(lock.unlocks, 1);
  EXPECT_EQ(lock.arms, 0);
  // The lock is still armed, so the unchanged count of 1 shows that the prompt check stops the
  // press before the armed branch.
  lock.authenticating = true;
  EXPECT_EQ(RailLockButtonModel::press(lock), std::nullopt);
  EXPECT_EQ(lock.unlocks, 1) << "an unlock prompt is running";
}

TEST(RailLockButtonModel, AFailedArmGivesTheLocksReasonElseTheFixedText) {
  struct Case {
    const char* why;
    bool armWorks;
    std::optional<std::string> error;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"armed", true, std::nullopt, std::nullopt},
      {"refused with a reason", false, "No X11 display to grab.", "No X11 display to grab."},
      {"refused without one", false, std::nullopt, "Couldn't arm the desktop lock."},
      {"refused with an empty reason", false, "", "Couldn't arm the desktop lock."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.why);
    // A new lock per row starts unarmed with its counters at zero, so the press goes to `arm` and
    // the count must be exactly 1.
    ScriptedLock lock;
    lock.armWorks = row.armWorks;
    lock.error = row.error;
    EXPECT_EQ(RailLockButtonModel::press(lock), row.message);
    EXPECT_EQ(lock.arms, 1);
  }
}

TEST(RailLockButtonModel, TheStandInRefusesWithItsReason) {
  // Here the reason comes from the shared lock itself, and the last check confirms that a refused
  // press left it unarmed.
  AgentLockController& lock = AgentLockController::shared();
  EXPECT_FALSE(lock.isArmed());
  EXPECT_FALSE(lock.isAuthenticating());
  EXPECT_EQ(RailLockButtonModel::press(lock), "The desktop lock is not available in this version.");
  EXPECT_FALSE(lock.isArmed());
}

}  // namespace
}  // namespace vorlix
