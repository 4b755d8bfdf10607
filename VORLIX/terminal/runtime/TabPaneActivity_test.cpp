/*
 * Checks the pure half of the pane activity with hand-made values: summarize and
 * chooseManifestPane get lists of plain structs, and the two copying functions get a snapshot or a
 * runtime built on the spot. No controller or registry takes part, and nothing has to be run on a
 * queue. The tables name each case and print the name on failure, so a new rule can be covered by
 * adding a row.
 */
#include "terminal/runtime/TabPaneActivity.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "terminal/manifest/SurfaceManifestSnapshot.h"
#include "terminal/runtime/TabRuntime.h"

namespace vorlix {
namespace {

using Agent = AgentActivityState;
using PaneState = TabPaneActivity::PaneState;
using ManifestPane = TabPaneActivity::ManifestPane;

// The other fields keep their defaults, so such a pane has no command, flags or exit code that
// could affect the result.
PaneState agent(Agent state, std::optional<std::string> reason = std::nullopt) {
  return {.agentState = state, .agentReason = std::move(reason)};
}

TEST(TabPaneActivitySummarize, NoPanesIsTheEmptySummary) {
  // The focus of 0 lies outside an empty list; summarize returns before it would take the front of
  // the visiting order.
  EXPECT_EQ(TabPaneActivity::summarize({}, 0), TabPaneActivity::Summary{});
}

TEST(TabPaneActivitySummarize, StrongestAgentStateAndItsReason) {
  struct Case {
    const char* name;
    std::vector<PaneState> states;
    std::optional<std::size_t> focused;
    Agent state;
    std::optional<std::string> reason;
  };
  // The texts follow from the count of other active panes. In the row with working, waiting and
  // error, the winner moves from index 0 to 1 to 2, the two others are counted, and the missing
  // reason is replaced by the general text. The tie with focus 1 is visited as 1, 0, and the equal
  // state at 0 does not displace the winner. The all-idle row shows that a stale reason is not
  // carried over.
  const std::vector<Case> cases = {
      {"one pane, focused", {agent(Agent::working, "Build")}, 0, Agent::working, "Build"},
      {"one pane, unfocused", {agent(Agent::working, "Build")}, std::nullopt, Agent::working, "Build"},
      {"one pane without reason", {agent(Agent::waitingInput)}, 0, Agent::waitingInput, std::nullopt},
      {"focused idle, other working",
       {agent(Agent::idle), agent(Agent::working, "Tests")},
       0,
       Agent::working,
       "Tests (in another pane)"},
      {"both working, first focused",
       {agent(Agent::working, "A"), agent(Agent::working, "B")},
       0,
       Agent::working,
       "A \u2014 and 1 more pane active"},
      {"focused loses to a later error without reason",
       {agent(Agent::working, "A"), agent(Agent::waitingInput, "B"), agent(Agent::error)},
       0,
       Agent::error,
       "Agent activity \u2014 and 2 more panes active"},
      {"two errors, none focused: the first wins",
       {agent(Agent::error, "first"), agent(Agent::error, "second")},
       std::nullopt,
       Agent::error,
       "first \u2014 and 1 more pane active"},
      {"a tie goes to the focused pane",
       {agent(Agent::error, "first"), agent(Agent::error, "second")},
       1,
       Agent::error,
       "second \u2014 and 1 more pane active"},
      {"focused alone active keeps its reason",
       {agent(Agent::idle), agent(Agent::working, "Only")},
       1,
       Agent::working,
       "Only"},
      {"a focus past the end is no focus",
       {agent(Agent::idle), agent(Agent::working, "Tests")},
       5,
       Agent::working,
       "Tests (in another pane)"},
      {"all idle", {agent(Agent::idle, "stale"), agent(Agent::idle)}, 0, Agent::idle, std::nullopt},
  };
  for (const Case& c : cases) {
    const TabPaneActivity::Summary summary = TabPaneActivity::summarize(c.states, c.focused);
    EXPECT_EQ(summary.agentState, c.state) << c.name;
    EXPECT_EQ(summary.agentReason, c.reason) << c.name;
    // The pane count includes idle panes, unlike the number in the reason text.
    EXPECT_EQ(summary.paneCount, static_cast<int>(c.states.size())) << c.name;
  }
}

TEST(TabPaneActivitySummarize, RunningSinceIsTheEarliestPlainCommand) {
  const Date early = Date::fromSecondsSince1970(1000);
  const Date late = Date::fromSecondsSince1970(2000);
  // This pane and the next start earlier than the plain one, so wrongly counting either would
  // change the expected time.
  const PaneState agentRunning{.agentState = Agent::working, .foregroundStartedAt = early};
  const PaneState interactive{.foregroundStartedAt = early, .looksInteractiveIdle = true};
  const PaneState plain{.foregroundStartedAt = late};
  EXPECT_EQ(TabPaneActivity::summarize({agentRunning, interactive}, 0).runningSince, std::nullopt);
  // Gives 2000, although two panes started at 1000: one has a working agent and the other waits
  // for keys.
  EXPECT_EQ(TabPaneActivity::summarize({agentRunning, plain, interactive}, 0).runningSince, late);
  // The earlier start wins from the second position too, so neither list order nor focus decides.
  EXPECT_EQ(TabPaneActivity::summarize({plain, PaneState{.foregroundStartedAt = early}}, 0).runningSince, early);
}

TEST(TabPaneActivitySummarize, FlagsOfAnyPaneAndFirstFailureFromTheFocusedPane) {
  const auto exited = [](std::int32_t code) { return PaneState{.lastExitCode = code}; };
  // The focused pane is visited first, but its code of 0 is no failure and the search goes on.
  EXPECT_EQ(TabPaneActivity::summarize({exited(0), exited(2)}, 0).failedExitCode, 2);
  // Visited as 1, 0, so the focused pane's code 1 is met before the 2. Without a focus, as in the
  // next line, the list order decides.
  EXPECT_EQ(TabPaneActivity::summarize({exited(2), exited(1)}, 1).failedExitCode, 1);
  EXPECT_EQ(TabPaneActivity::summarize({exited(3), exited(1)}, std::nullopt).failedExitCode, 3);
  EXPECT_EQ(TabPaneActivity::summarize({exited(0), PaneState{}}, 0).failedExitCode, std::nullopt);

  const TabPaneActivity::Summary flags =
      TabPaneActivity::summarize({PaneState{.hasUnreadOutput = true}, PaneState{}, PaneState{.isDirty = true}}, 1);
  EXPECT_TRUE(flags.hasUnreadOutput);
  EXPECT_TRUE(flags.isDirty);
  EXPECT_FALSE(TabPaneActivity::summarize({PaneState{}}, 0).isDirty);
}

TEST(TabPaneActivityManifest, ChoosesFlagThenLiveProgressThenRenderable) {
  // The cases rely on default-made ids being different from one another.
  const UUID a, b, c;
  struct Case {
    const char* name;
    std::vector<ManifestPane> panes;
    std::optional<std::size_t> focused;
    std::optional<UUID> chosen;
  };
  // Each of the first two rows puts the weaker criterion on the focused pane, so a choice that
  // looked at the focus first would fail them. With two flags and focus 2 the visiting order is 2,
  // 0, 1, which reaches c before a.
  const std::vector<Case> cases = {
      {"flagged background beats focused progress",
       {{.surfaceId = a, .hasLiveProgress = true, .renderable = true}, {.surfaceId = b, .flagged = true}},
       0,
       b},
      {"progress beats renderable",
       {{.surfaceId = a, .renderable = true}, {.surfaceId = b, .hasLiveProgress = true}},
       0,
       b},
      {"renderable focused pane wins", {{.surfaceId = a, .renderable = true}, {.surfaceId = b, .renderable = true}}, 1, b},
      {"without focus the first", {{.surfaceId = a, .renderable = true}, {.surfaceId = b, .renderable = true}}, {}, a},
      {"two flags: the focused one", {{.surfaceId = a, .flagged = true}, {.surfaceId = b}, {.surfaceId = c, .flagged = true}}, 2, c},
      {"nothing to show", {{.surfaceId = a}, {.surfaceId = b}}, 0, std::nullopt},
      {"no panes", {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabPaneActivity::chooseManifestPane(c.panes, c.focused), c.chosen) << c.name;
  }
}

TEST(TabPaneActivityManifest, ProgressIsLiveForFiveMinutesAfterItsWrite) {
  const Date now = Date::fromSecondsSince1970(1'000'000);
  SurfaceManifestSnapshot snapshot{.surfaceId = UUID()};
  // An untouched snapshot carries over its id and no flag; the whole struct is compared, so an
  // unexpected true would show.
  EXPECT_EQ(TabPaneActivity::manifestPane(snapshot, now), (ManifestPane{.surfaceId = snapshot.surfaceId}));

  snapshot.values.emplace("progress", AgentJSONValue::number(40));
  EXPECT_TRUE(TabPaneActivity::manifestPane(snapshot, now).hasLiveProgress) << "no write time is live";
  // 300 seconds old is the last age that still counts, and 301 below is the first that does not.
  // Both times are derived from the same `now`, so the real clock plays no part.
  snapshot.writtenAt.emplace("progress", Date::fromSecondsSince1970(now.secondsSince1970() - 300));
  EXPECT_TRUE(TabPaneActivity::manifestPane(snapshot, now).hasLiveProgress);
  EXPECT_TRUE(TabPaneActivity::manifestPane(snapshot, now).renderable);
  snapshot.writtenAt["progress"] = Date::fromSecondsSince1970(now.secondsSince1970() - 301);
  EXPECT_FALSE(TabPaneActivity::manifestPane(snapshot, now).hasLiveProgress);

  snapshot.values["progress"] = AgentJSONValue::string("half");
  // Clearing the write times rules out age as the cause: a number without a write time was live
  // above, so the text value alone makes this false.
  snapshot.writtenAt.clear();
  EXPECT_FALSE(TabPaneActivity::manifestPane(snapshot, now).hasLiveProgress) << "text is no progress";

  // The flag is read independently of progress, which is absent at this point.
  snapshot.attention.flagReason = "look";
  EXPECT_TRUE(TabPaneActivity::manifestPane(snapshot, now).flagged);
}

TEST(TabPaneActivityPaneState, CopiesTheRuntimesSevenValues) {
  // Declared before the runtime, so it is destroyed after it.
  const testing::ManualMainQueue queue;
  TabRuntime runtime(100, UUID());
  // The seven values that are copied are all set to something other than the PaneState default, so
  // one left out of the copy would fail the comparison.
  runtime.agentActivityState.set(Agent::waitingInput);
  runtime.agentActivityReason.set("asks");
  runtime.foregroundStartedAt.set(Date::fromSecondsSince1970(5));
  runtime.foregroundLooksInteractiveIdle.set(true);
  runtime.hasUnreadOutput.set(true);
  runtime.isDirty.set(true);
  runtime.lastExitCode.set(7);
  // The branch has no field in PaneState, so setting it must make no difference.
  runtime.gitBranch.set("main");
  EXPECT_EQ(TabPaneActivity::paneState(runtime),
            (PaneState{Agent::waitingInput, "asks", Date::fromSecondsSince1970(5), true, true, true, 7}));
}

}  // namespace
}  // namespace vorlix
