/*
 * Checks the badge model and the delay that decides when a running command earns its spinner. The
 * model tests build a summary and compare its signs and tooltip lines. The delay tests drive a
 * manual queue whose wall clock is set to a fixed start, so time passes only through advance. A
 * last table checks the bare decision with no queue at all.
 */
#include "terminal/sidebar/TabBadgesModel.h"

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "terminal/sidebar/TabSpinnerDelay.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

const Date badgesStart = Date::fromSecondsSince1970(1'714'564'800);

TEST(TabBadgesModelTest, EverythingTogetherGivesFiveLinesAndFiveSignsInOrder) {
  const TabBadgesModel model{.summary = {.agentState = AgentActivityState::working,
                                         .runningSince = badgesStart,
                                         .hasUnreadOutput = true,
                                         .isDirty = true,
                                         .failedExitCode = 2},
                             .spinnerEligible = true};
  EXPECT_EQ(model.badges(), (std::vector<TabBadge>{TabBadge::unread, TabBadge::attention, TabBadge::agent,
                                                   TabBadge::spinner, TabBadge::exitCode}));
  // The start line comes from the same formatter the model uses, so the test doesn't depend on the
  // user's time style.
  EXPECT_EQ(model.tooltipLines(), (std::vector<std::string>{
                                      "New output since this tab was focused",
                                      "This tab needs attention — last command failed or was flagged",
                                      "Agent is working",
                                      TabBadgesModel::runningSinceLine(badgesStart),
                                      "Last command exited with code 2",
                                  }));
}

TEST(TabBadgesModelTest, NothingGivesOnlyTheAgentSlotAndAnEmptyTooltip) {
  const TabBadgesModel model;
  EXPECT_EQ(model.badges(), std::vector<TabBadge>{TabBadge::agent});
  EXPECT_EQ(model.tooltip(), "");
}

TEST(TabBadgesModelTest, ARunningCommandShowsItsSpinnerAndLineOnlyOnceEligible) {
  // The command is running in both rounds; only the eligibility differs, so that alone must bring
  // out the sign and the line.
  for (const bool eligible : {false, true}) {
    const TabBadgesModel model{.summary = {.runningSince = badgesStart}, .spinnerEligible = eligible};
    const auto badges = model.badges();
    const bool spinner = std::ranges::find(badges, TabBadge::spinner) != badges.end();
    EXPECT_EQ(spinner, eligible);
    EXPECT_EQ(model.tooltip().starts_with("Running since "), eligible) << model.tooltip();
  }
  // Eligible but no command: nothing.
  EXPECT_EQ(TabBadgesModel{.spinnerEligible = true}.tooltip(), "");
}

TEST(TabBadgesModelTest, AReasonReplacesTheAgentLineExceptWhenIdle) {
  struct Case {
    AgentActivityState state;
    std::optional<std::string> reason;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {AgentActivityState::idle, std::nullopt, std::nullopt},
      {AgentActivityState::idle, "done", std::nullopt},
      {AgentActivityState::working, std::nullopt, "Agent is working"},
      {AgentActivityState::working, "compiling", "compiling"},
      {AgentActivityState::waitingInput, std::nullopt, "Agent is waiting for input"},
      {AgentActivityState::waitingInput, "approve edit?", "approve edit?"},
      {AgentActivityState::error, std::nullopt, "Agent reported an error"},
      {AgentActivityState::error, "rate limited", "rate limited"},
  };
  for (const Case& c : cases) {
    // Each row is checked twice: directly, and through a model with nothing else set, where the
    // agent's line is the whole tooltip and no line means an empty one.
    EXPECT_EQ(TabBadgesModel::agentLine(c.state, c.reason), c.line) << agentActivityName(c.state);
    const TabBadgesModel model{.summary = {.agentState = c.state, .agentReason = c.reason}};
    EXPECT_EQ(model.tooltip(), c.line.value_or(""));
  }
}

struct TabSpinnerDelayTest : ::testing::Test {
  // With the clock at badgesStart, a command given that start has run for zero seconds.
  TabSpinnerDelayTest() { queue.setWallNow(badgesStart.timePoint()); }

  // A start that lies `elapsed` before badgesStart. It counts from that fixed moment, not from the
  // queue's clock, so it means "ago" only until the queue is advanced.
  Date ago(std::chrono::milliseconds elapsed) const {
    return Date::fromSecondsSince1970(badgesStart.secondsSince1970() - std::chrono::duration<double>(elapsed).count());
  }

  testing::ManualMainQueue queue;
  int changes = 0;
  // Declared last because it uses the queue and the counter: they are constructed before it and
  // outlive it.
  TabSpinnerDelay delay{queue, [this] { ++changes; }};
};

TEST_F(TabSpinnerDelayTest, ACommandEndingWithinTheDelayNeverShowsTheSpinner) {
  delay.updateSpinnerEligibility(badgesStart);
  EXPECT_FALSE(delay.spinnerEligible());
  EXPECT_TRUE(delay.timerPending());
  queue.advance(2900ms);
  delay.updateSpinnerEligibility(std::nullopt);
  // The command ended 100 ms short of the three seconds. Going far past that moment shows that no
  // timer was left to fire.
  queue.advance(10s);
  EXPECT_FALSE(delay.spinnerEligible());
  EXPECT_FALSE(delay.timerPending());
  EXPECT_EQ(changes, 0);
}

TEST_F(TabSpinnerDelayTest, ACommandStillRunningAfterTheDelayShowsItWithoutAnotherChange) {
  delay.updateSpinnerEligibility(ago(1s));
  // One second has already gone by, so two remain: 1999 ms is just short of them and one more
  // millisecond completes them.
  queue.advance(1999ms);
  EXPECT_FALSE(delay.spinnerEligible());
  queue.advance(1ms);
  EXPECT_TRUE(delay.spinnerEligible());
  EXPECT_FALSE(delay.timerPending());
  EXPECT_EQ(changes, 1);
}

TEST_F(TabSpinnerDelayTest, FirstShownAfterTenSecondsShowsItAtOnce) {
  delay.updateSpinnerEligibility(ago(10s));
  EXPECT_TRUE(delay.spinnerEligible());
  EXPECT_FALSE(delay.timerPending());
}

TEST_F(TabSpinnerDelayTest, ANewStartRestartsTheDelayAndNoneHidesItAtOnce) {
  delay.updateSpinnerEligibility(ago(5s));
  ASSERT_TRUE(delay.spinnerEligible());
  delay.updateSpinnerEligibility(badgesStart);  // a new command
  EXPECT_FALSE(delay.spinnerEligible());
  queue.advance(2s);
  // This start is at 2 s, so its delay ends at 5 s, while the replaced one would have ended at 3
  // s. The check at 4 s falls between the two, and the last advance reaches 5 s.
  delay.updateSpinnerEligibility(Date::fromTimePoint(queue.wallNow()));  // and another
  queue.advance(2s);
  EXPECT_FALSE(delay.spinnerEligible()) << "the first timer was not cancelled";
  queue.advance(1s);
  EXPECT_TRUE(delay.spinnerEligible());
  delay.updateSpinnerEligibility(std::nullopt);
  EXPECT_FALSE(delay.spinnerEligible());
}

TEST_F(TabSpinnerDelayTest, CancellingDropsThePendingTimer) {
  delay.updateSpinnerEligibility(badgesStart);
  delay.cancelSpinnerDelay();
  queue.advance(5s);
  EXPECT_FALSE(delay.spinnerEligible());
}

TEST(TabSpinnerDecisionTest, WaitsOutTheRestOfThreeSeconds) {
  using Decision = TabSpinnerDelay::Decision;
  // Exactly 3.0 seconds already counts as eligible. The fractions are exact in binary, 3 - 1.25
  // being 1.75, so plain equality holds.
  const std::pair<std::optional<double>, Decision> cases[] = {
      {std::nullopt, {}},
      {0.0, {.eligible = false, .timerIn = 3.0}},
      {1.25, {.eligible = false, .timerIn = 1.75}},
      {3.0, {.eligible = true}},
      {10.0, {.eligible = true}},
  };
  for (const auto& [elapsed, decision] : cases) EXPECT_EQ(TabSpinnerDelay::decide(elapsed), decision);
}

}  // namespace
}  // namespace vorlix
