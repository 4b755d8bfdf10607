/*
 * Runs the quit decision against fake windows, scripted dialogs and fake running items. The
 * fixture starts with one item of each kind and a core that wants confirmation; a test then
 * changes windows, behaviour or dialog answers and asks to quit. The dialogs note which questions
 * were put and in what order, the pending ids show what was chosen, and the calls of the items
 * show what was stopped. Choosing and stopping are checked apart, since a quit request by itself
 * must stop nothing.
 */
#include "shell/quit/QuitDecision.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/mcp/AgentMCPServerBridge.h"
#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "shell/testing/FakeApplicationWindows.h"
#include "shell/testing/FakeRunningItems.h"
#include "shell/testing/ScriptedQuitDialogs.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Behavior = QuitWithRunningItemsBehavior;
using Ids = std::set<std::string>;

struct Quitting : ::testing::Test {
  Quitting() {
    // Jobs outlive the application and stop only when chosen; the claims
    // and the port forwards stop by default.
    items.background_jobs = {{"job.build", "build", true}};
    items.claims = {"download"};
    items.active_tunnels = {"db"};
  }

  // Replaces the decision held in made with a fresh one that has no pending choice, which also
  // ends any reference returned earlier. Tests about what a second quit does to the first must
  // keep one reference instead of calling this again.
  QuitDecision& decision() {
    made.emplace(QuitDecision::Hooks{
        .windows = windows,
        .dialogs = dialogs,
        .preference = preference,
        .collect = [this] { return RunningItemsInventory::collect(items.services(bridge)); },
        .coreNeedsConfirmQuit = [this] { return core_needs_confirm; },
        .updateInstalling = [this] { return update_installing; },
    });
    return *made;
  }
  // The number is taken before the push, so the first window gets 1 and the second 2.
  void showWindow(bool visible) { windows.shown.push_back({.window = windows.shown.size() + 1, .visible = visible}); }
  Ids pendingIDs() const { return made->pendingQuitStops().value().categoryIDs; }

  // Declaration order matters: the defaults need the folder and the queue, and the bridge and the
  // preference need the defaults.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path() / "defaults", queue};
  AgentMCPServerBridge bridge{folder.path() / "mcp.sock", defaults, queue};
  QuitBehaviorPreference preference{defaults};
  testing::FakeApplicationWindows windows;
  testing::ScriptedQuitDialogs dialogs;
  testing::FakeRunningItems items;
  // True from the start, so a test that sees no "confirm" shows that the question was skipped and
  // not merely unneeded.
  std::optional<bool> core_needs_confirm = true;
  bool update_installing = false;
  // Declared last and so destroyed first, before the windows, dialogs and preference its hooks
  // refer to.
  std::optional<QuitDecision> made;
};

TEST_F(Quitting, WithoutAVisibleWindowOrDuringAnUpdateNothingIsAskedAndAskStopsTheDefaults) {
  const struct {
    std::string name;
    std::function<void(Quitting&)> arrange;
  } cases[] = {
      {"no windows", [](Quitting&) {}},
      {"only hidden windows", [](Quitting& t) { t.showWindow(false), t.showWindow(false); }},
      {"an update installing", [](Quitting& t) { t.showWindow(true), t.update_installing = true; }},
  };
  for (const auto& [name, arrange] : cases) {
    // The cases share one fixture, so what an earlier row arranged has to be taken back first.
    windows.shown.clear();
    update_installing = false;
    dialogs.asked.clear();
    arrange(*this);
    EXPECT_EQ(decision().applicationShouldTerminate(), TerminateReply::now) << name;
    EXPECT_THAT(dialogs.asked, IsEmpty()) << name;
    // The claims appear as "awake" and the tunnels as "portForwards". The background job is
    // missing because it is not flagged to stop by default.
    EXPECT_EQ(pendingIDs(), (Ids{"awake", "portForwards"})) << name;
  }
}

TEST_F(Quitting, AVisibleWindowAsksToConfirmOnlyWhileTheCoreRunsAProgram) {
  showWindow(true);
  // The empty optional stands for a core that gives no answer and must act like false: no
  // confirmation, but the running items are still asked about.
  for (const std::optional<bool> needs : {std::optional(false), std::optional<bool>()}) {
    core_needs_confirm = needs;
    dialogs.asked.clear();
    EXPECT_EQ(decision().applicationShouldTerminate(), TerminateReply::now);
    EXPECT_THAT(dialogs.asked, ElementsAre("running items"));
  }
  core_needs_confirm = true;
  dialogs.asked.clear();
  EXPECT_EQ(decision().applicationShouldTerminate(), TerminateReply::now);
  // The confirmation has to come first; the items are asked about only once it is accepted.
  EXPECT_THAT(dialogs.asked, ElementsAre("confirm", "running items"));
}

TEST_F(Quitting, NothingRunningShowsNoDialogWhateverTheBehaviour) {
  showWindow(true);
  items.background_jobs.clear();
  items.claims.clear();
  items.active_tunnels.clear();
  for (const Behavior behavior : {Behavior::ask, Behavior::stopAll, Behavior::leaveRunning}) {
    preference.setBehavior(behavior);
    dialogs.asked.clear();
    EXPECT_EQ(decision().applicationShouldTerminate(), TerminateReply::now);
    // The core still wants its confirmation. Only the second dialog falls away, because an
    // inventory without categories is settled before the behaviour is looked at.
    EXPECT_THAT(dialogs.asked, ElementsAre("confirm"));
    EXPECT_THAT(pendingIDs(), IsEmpty());
  }
}

TEST_F(Quitting, TheBehaviourChoosesWhatToStopAndStopAllLeavesTheJobs) {
  showWindow(true);
  // Neither of the other behaviours can yield this id, so finding it under ask proves that the
  // dialog's answer was used.
  dialogs.choice = Ids{"backgroundJobs"};
  const struct {
    Behavior behavior;
    Ids chosen;
  } cases[] = {
      {Behavior::ask, {"backgroundJobs"}},
      {Behavior::stopAll, {"awake", "portForwards"}},
      {Behavior::leaveRunning, {}},
  };
  for (const auto& [behavior, chosen] : cases) {
    preference.setBehavior(behavior);
    EXPECT_EQ(decision().applicationShouldTerminate(), TerminateReply::now);
    EXPECT_EQ(pendingIDs(), chosen) << rawValue(behavior);
  }
  // The behaviour is still leaveRunning from the last row. Its empty choice must stop nothing,
  // where a missing choice would have stopped the defaults.
  decision().applicationShouldTerminate();
  made->stopRunningItems();
  EXPECT_THAT(items.calls(), IsEmpty());
  preference.setBehavior(Behavior::stopAll);
  decision().applicationShouldTerminate();
  made->stopRunningItems();
  // The tunnels stop first although "awake" sorts before "portForwards" in the set of ids.
  EXPECT_THAT(items.calls(), ElementsAre("stop tunnels", "release claims"));
}

TEST_F(Quitting, ARequestNobodyCanAnswerDecidesAsWithoutAVisibleWindow) {
  showWindow(true);
  // The window is visible and the core wants confirmation, so the argument alone keeps both
  // questions away.
  EXPECT_EQ(decision().applicationShouldTerminate(false), TerminateReply::now);
  EXPECT_THAT(dialogs.asked, IsEmpty());
  EXPECT_EQ(pendingIDs(), (Ids{"awake", "portForwards"}));
}

TEST_F(Quitting, CancelInTheDialogForgetsTheChoiceAndTheTerminationFallsBackToTheDefaultsButJobs) {
  showWindow(true);
  // Both quits must reach the same object, or there would be no earlier choice for the cancel to
  // drop.
  QuitDecision& quit = decision();
  EXPECT_EQ(quit.applicationShouldTerminate(), TerminateReply::now);
  dialogs.cancels = true;
  EXPECT_EQ(quit.applicationShouldTerminate(), TerminateReply::cancel);
  EXPECT_FALSE(quit.pendingQuitStops());
  // The accepted quit and the cancelled one have only chosen so far; stopping waits for
  // stopRunningItems.
  EXPECT_THAT(items.calls(), IsEmpty());
  quit.stopRunningItems();
  EXPECT_THAT(items.calls(), ElementsAre("stop tunnels", "release claims"));
}

TEST_F(Quitting, TheFallbackLeavesBackgroundJobsRunningEvenWhenFlaggedToStop) {
  std::vector<std::string> stopped;
  const auto category = [&stopped](std::string id) {
    // The id is copied into the stop function, since the parameter is gone by the time a category
    // is stopped.
    return RunningItemsInventory::Category{
        .id = id, .count = 1, .defaultStopOnQuit = true, .stop = [&stopped, id] { stopped.push_back(id); }};
  };
  QuitDecision quit({
      .windows = windows,
      .dialogs = dialogs,
      .preference = preference,
      .collect = [&] { return RunningItemsInventory{{category("backgroundJobs"), category("awake")}}; },
      .coreNeedsConfirmQuit = [] { return std::optional(false); },
  });
  // No quit was prepared, so this takes the fallback, which drops the jobs despite their flag.
  quit.stopRunningItems();
  EXPECT_THAT(stopped, ElementsAre("awake"));
  // Asked when nobody can answer, "ask" takes every flagged category.
  EXPECT_EQ(quit.prepareQuitStops(false), TerminateReply::now);
  // Unlike the fallback, a prepared quit under ask keeps the flagged jobs, so the two paths differ
  // by exactly this id.
  EXPECT_EQ(quit.pendingQuitStops()->categoryIDs, (Ids{"awake", "backgroundJobs"}));
}

TEST_F(Quitting, ACancelledConfirmationLeavesTheEarlierChoice) {
  showWindow(true);
  dialogs.choice = Ids{"awake"};
  QuitDecision& quit = decision();
  EXPECT_EQ(quit.applicationShouldTerminate(), TerminateReply::now);
  dialogs.confirms = false;
  dialogs.asked.clear();
  EXPECT_EQ(quit.applicationShouldTerminate(), TerminateReply::cancel);
  // The refusal ends the request before the running items are asked about, which is why the ids of
  // the first quit survive.
  EXPECT_THAT(dialogs.asked, ElementsAre("confirm"));
  EXPECT_EQ(pendingIDs(), Ids{"awake"});
  quit.stopRunningItems();
  // The fallback would have stopped the tunnels as well; the claims alone show that the kept
  // choice was used.
  EXPECT_THAT(items.calls(), ElementsAre("release claims"));
}

}  // namespace
}  // namespace vorlix
