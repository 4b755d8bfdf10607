#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "base/UserFolders.h"
#include "base/testing/NotificationRecorder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TabActivity.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::FakeTerminalWindowView;
using testing::NotificationRecorder;
using testing::PostedNotification;
using testing::TerminalWindows;

// Replaces the installed activity source for as long as it lives and gives one settable state for
// whichever controller asks. Tests declare it before they open the window, so it is in place while
// the controller is set up.
class FixedActivity final : public TabActivity {
 public:
  FixedActivity() { TabActivity::install(this); }
  ~FixedActivity() override { TabActivity::install(nullptr); }

  AgentActivityState agentState(const BaseTerminalController&) const override { return state.get(); }
  // The controller argument is ignored: observers all hang on the same published state, so a
  // single set in a test reaches them.
  Connection observeAgentState(const BaseTerminalController&,
                               std::function<void(AgentActivityState)> observer) override {
    return state.changed.connect(std::move(observer));
  }
  void recompute(const BaseTerminalController&) override { ++recomputed; }

  Published<AgentActivityState> state{AgentActivityState::idle};
  // Counts calls since construction, including those made while a window opens, so a test that
  // wants an exact number sets it back to zero first.
  int recomputed = 0;
};

// Both lookups answer from the same project, so the id a test puts in a controller's scope is the
// id the directory reports as current.
class OneProject final : public ProjectDirectory {
 public:
  OneProject() { ProjectDirectory::install(this); }
  ~OneProject() override { ProjectDirectory::install(nullptr); }

  std::optional<UUID> currentProjectId() const override { return project.id; }
  std::optional<TerminalProject> currentProject() const override { return project; }

  TerminalProject project{.id = UUID(), .name = "Atlas"};
};

// A window whose pane's shell has made its first reports, which would
// otherwise land over the title or folder a test gives the pane.
std::shared_ptr<TerminalController> openReported(TerminalWindows& windows) {
  std::shared_ptr<TerminalController> controller = windows.open();
  // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and so cannot be
  // used in a function that returns one.
  EXPECT_TRUE(testing::awaitFirstReports(windows.queue, *controller->focusedSurface()));
  return controller;
}

// How often the window title changed while a pane retitled itself 100 times
// a second for 3 s, and the title it ended on.
struct TitleRun {
  int applies = 0;
  std::string last;
};

// Feeds the pane 300 titles, t0 to t299, 10 ms apart, and watches the window instead of the
// controller, so it counts what was really applied.
TitleRun retitleForThreeSeconds(TerminalWindows& windows, BaseTerminalController& controller) {
  const std::shared_ptr<SurfaceViewModel> pane = controller.focusedSurface();
  const FakeTerminalWindowView& view = *windows.viewOf(controller);
  TitleRun run;
  // Starts from the title already shown, so that one is not counted as a change.
  std::string seen = view.title();
  // Compares with the title of the previous look, so two changes between two looks would count as
  // one. That is why the loop below looks twice in each step.
  const auto count = [&] {
    if (view.title() != seen) ++run.applies;
    seen = view.title();
  };
  for (int i = 0; i < 300; ++i) {
    pane->titleState.title.set("t" + std::to_string(i));
    // This look catches a title applied directly by the set, and the one after the advance catches
    // a title applied by a timer.
    count();
    windows.queue.advance(10ms);
    count();
  }
  // The throttle may still hold back the last title when the loop ends. Two more seconds outlast
  // even the one-second interval of a covered window, and the late apply is counted too.
  windows.queue.advance(2s);
  count();
  run.last = seen;
  return run;
}

TEST(BaseTerminalControllerTitle, ThrottlesToTenAppliesASecondInFrontAndOneBehind) {
  struct Case {
    bool visible;
    int least;
    int most;
  };
  // Three seconds at ten a second is about 30 applies, and at one a second about 3. The ranges
  // leave room for where the first and the trailing apply fall.
  for (const Case& test : {Case{true, 28, 31}, Case{false, 3, 4}}) {
    TerminalWindows windows;
    const auto controller = openReported(windows);
    // Set before the pause below, so that the run starts with the throttle already working at the
    // rate for this visibility.
    windows.viewOf(*controller)->occlusionVisible = test.visible;
    // Lets title work left over from opening the window finish, so it neither adds to the count
    // nor shifts the first interval.
    windows.queue.advance(5s);
    const TitleRun run = retitleForThreeSeconds(windows, *controller);
    EXPECT_GE(run.applies, test.least) << test.visible;
    EXPECT_LE(run.applies, test.most) << test.visible;
    // Throttling may drop titles in between but not the last: a pane that falls silent must not
    // leave an old title on its window.
    EXPECT_EQ(run.last, "t299") << test.visible;
  }
}

TEST(BaseTerminalControllerTitle, MarksTheBellWithTheTitleBitAndTheAgentState) {
  struct Case {
    const char* config;
    bool bell;
    AgentActivityState agent;
    const char* expected;
  };
  // The agent's mark comes first, then the bell, then the title, and an idle agent adds nothing.
  // The second row rings with the title feature off and stays plain, while the third has the
  // feature on but no bell.
  const Case cases[] = {
      {"bell-features = title\n", true, AgentActivityState::idle, "🔔 vim"},
      {"bell-features = no-title\n", true, AgentActivityState::idle, "vim"},
      {"bell-features = title\n", false, AgentActivityState::idle, "vim"},
      {"bell-features = title\n", true, AgentActivityState::working, "🟢 🔔 vim"},
      {"", false, AgentActivityState::waitingInput, "✋ vim"},
      {"", false, AgentActivityState::error, "🔴 vim"},
  };
  for (const Case& test : cases) {
    TerminalWindows windows(test.config);
    FixedActivity activity;
    const auto controller = openReported(windows);
    const std::shared_ptr<SurfaceViewModel> pane = controller->focusedSurface();
    pane->titleState.title.set("vim");
    pane->bell.set(test.bell);
    activity.state.set(test.agent);
    // Title, bell and agent state were set one after another; two seconds give the throttle time
    // to apply the combination of all three.
    windows.queue.advance(2s);
    EXPECT_EQ(windows.viewOf(*controller)->title(), test.expected) << test.config << test.bell;
  }
}

TEST(BaseTerminalControllerTitle, AnOverrideIsShownWithTheCurrentMarks) {
  TerminalWindows windows("bell-features = title\n");
  const auto controller = openReported(windows);
  const std::shared_ptr<SurfaceViewModel> pane = controller->focusedSurface();
  pane->titleState.title.set("vim");
  pane->bell.set(true);
  controller->titleOverride = "mine";
  // The title is read straight after this call with the queue untouched, so updateWindowTitle must
  // apply at once and take the bell from the pane as it is now.
  controller->updateWindowTitle();
  EXPECT_EQ(windows.viewOf(*controller)->title(), "🔔 mine");
  // Without the override the pane's own title returns. The queue has not moved since that title
  // was set, so it must come from the pane and not from an earlier throttled apply.
  controller->titleOverride.reset();
  controller->updateWindowTitle();
  EXPECT_EQ(windows.viewOf(*controller)->title(), "🔔 vim");
}

TEST(BaseTerminalControllerTitle, WithoutAFocusedPaneTheTitleFollowsTheLastOneOrIsACloud) {
  TerminalWindows windows;
  const auto focused = openReported(windows);
  const std::shared_ptr<SurfaceViewModel> pane = focused->focusedSurface();
  // The focus goes to nothing, yet the title set next on the old pane must still reach the window:
  // losing the focus does not end the link to the last pane.
  focused->focusedSurfaceDidChange(nullptr);
  pane->titleState.title.set("still here");
  windows.queue.advance(2s);
  EXPECT_EQ(windows.viewOf(*focused)->title(), "still here");

  const auto never = windows.open(std::nullopt, std::nullopt, false);
  never->focusedSurfaceDidChange(nullptr);
  // This controller has had no focused pane to take a title from, so it falls back to the cloud.
  // The computed title is read here instead of a window's.
  EXPECT_EQ(never->lastComputedTitle, "☁️");
}

TEST(BaseTerminalControllerTitle, FocusingTheFocusedPaneAgainPostsNothing) {
  TerminalWindows windows;
  FixedActivity activity;
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->focusedSurface();
  // Made after the window is open, so the notification for its first focus is not among those
  // recorded.
  const NotificationRecorder recorder({BaseTerminalController::focusedSurfaceChanged});
  // Drops whatever opening the window counted. The single recompute expected at the end then
  // covers both focus calls below, so the repeated one must add none.
  activity.recomputed = 0;
  controller->focusedSurfaceDidChange(first);
  EXPECT_TRUE(recorder.posted().empty());
  controller->focusedSurfaceDidChange(windows.pane());
  EXPECT_EQ(recorder.posted().size(), 1u);
  EXPECT_EQ(activity.recomputed, 1);
}

TEST(BaseTerminalControllerTitle, AHiddenProxyIconShowsNoFolder) {
  for (const bool hidden : {false, true}) {
    TerminalWindows windows(hidden ? "macos-titlebar-proxy-icon = hidden\n" : "");
    const auto controller = openReported(windows);
    controller->focusedSurface()->pwd.set("/tmp");
    // The change arrives as a file URL, while the window is expected to hold the plain path. With
    // the icon hidden it holds no path at all, not an empty one.
    controller->pwdDidChange("file:///tmp");
    EXPECT_EQ(windows.viewOf(*controller)->representedPath, hidden ? std::nullopt : std::optional<std::string>("/tmp"));
  }
}

TEST(BaseTerminalControllerTitle, TheTooltipNamesTheProjectAndTheFolderUnderTheHome) {
  const std::optional<std::filesystem::path> home = homeFolder(Environment::process());
  ASSERT_TRUE(home);
  struct Case {
    bool project;
    bool folder;
    const char* expected;
  };
  // Either part can stand alone, a dash joins them when both are there, and with neither the
  // tooltip is an empty string. The folder's home prefix is shortened to a tilde.
  for (const Case& test : {Case{true, false, "Atlas"}, Case{false, true, "~/src"},
                           Case{true, true, "Atlas — ~/src"}, Case{false, false, ""}}) {
    TerminalWindows windows;
    OneProject projects;
    const auto controller = openReported(windows);
    if (test.project) controller->projectScope().projectId.set(projects.project.id);
    // Must come after the shell's first reports, which could otherwise put a folder back. The null
    // matters for the rows without one, as it clears what the shell has reported.
    controller->focusedSurface()->pwd.set(test.folder ? std::optional((*home / "src").string()) : std::nullopt);
    // Null is passed even in the rows that have a folder, so the folder in the tooltip has to come
    // from the pane's pwd and not from this argument.
    controller->pwdDidChange(std::nullopt);
    windows.queue.runUntilIdle();
    EXPECT_EQ(windows.viewOf(*controller)->tabToolTip, test.expected) << test.project << test.folder;
  }
}

TEST(BaseTerminalControllerFocus, FocusingAPaneRaisesItsWindowAndAnotherWindowsPaneDoesNothing) {
  TerminalWindows windows;
  const auto first = windows.open();
  const auto second = windows.open();
  windows.queue.runUntilIdle();
  FakeTerminalWindowView& view = *windows.viewOf(*first);
  // Makes the application inactive, so that the last check can tell whether raising the window
  // also activated it.
  windows.desktop.active = false;
  const int keysBefore = view.makeKeys;

  first->focusSurface(second->focusedSurface());
  windows.queue.runUntilIdle();
  EXPECT_EQ(view.makeKeys, keysBefore);
  EXPECT_FALSE(windows.desktop.isActive());

  // Already focused: the window still comes forward, on a later turn.
  first->focusSurface(first->focusedSurface());
  EXPECT_EQ(view.makeKeys, keysBefore);
  windows.queue.runUntilIdle();
  EXPECT_EQ(view.makeKeys, keysBefore + 1);
  EXPECT_TRUE(windows.desktop.isActive());
}

SurfaceTree twoPanes(const TerminalWindows& windows) {
  return SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                  SurfaceTree::Node::makeLeaf(windows.pane()),
                                                  SurfaceTree::Node::makeLeaf(windows.pane())),
                     nullptr);
}

// Reduces the recorded notes to their bell values in posting order, so a case can compare the
// whole sequence. A note without the value reads as false.
std::vector<bool> postedBells(const NotificationRecorder& recorder) {
  std::vector<bool> values;
  for (const PostedNotification& note : recorder.posted()) {
    values.push_back(note.userInfo.get<bool>(BaseTerminalController::hasBell).value_or(false));
  }
  return values;
}

TEST(BaseTerminalControllerBell, TheWindowRingsWhileAnyPaneDoesAndPostsEachChangeOnce) {
  struct Step {
    std::size_t pane;
    bool rings;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool bell;
    // The values posted, in order. A second pane that starts ringing, or one of two that stops,
    // leaves the window's state as it was and adds no entry.
    std::vector<bool> posted;
  };
  const Case cases[] = {
      {"one rings", {{0, true}}, true, {true}},
      {"both ring", {{0, true}, {1, true}}, true, {true}},
      {"both ring, one stops", {{0, true}, {1, true}, {0, false}}, true, {true}},
      {"both ring, both stop", {{0, true}, {1, true}, {0, false}, {1, false}}, false, {true, false}},
      {"one rings and stops in one turn", {{1, true}, {1, false}}, false, {true, false}},
  };
  for (const Case& test : cases) {
    TerminalWindows windows;
    const auto controller = windows.open(std::nullopt, twoPanes(windows));
    windows.queue.runUntilIdle();
    const NotificationRecorder recorder({BaseTerminalController::bellDidChange});
    // The steps run without draining the queue between them. In the last case the pane rings and
    // stops within one turn, and both changes must still be posted instead of cancelling out.
    for (const Step& step : test.steps) controller->surfaceTree.get().surfaceAt(step.pane)->bell.set(step.rings);
    windows.queue.runUntilIdle();
    EXPECT_EQ(controller->bell.get(), test.bell) << test.name;
    EXPECT_EQ(postedBells(recorder), test.posted) << test.name;
  }
}

TEST(BaseTerminalControllerBell, ClosingTheOnlyRingingPaneClearsTheBell) {
  TerminalWindows windows;
  const auto controller = windows.open(std::nullopt, twoPanes(windows));
  // Holding the pane keeps it alive and still ringing after it leaves the tree, so the bell has to
  // clear because of the tree change and not because the pane stopped.
  const std::shared_ptr<SurfaceViewModel> ringing = controller->surfaceTree.get().surfaceAt(1);
  ringing->bell.set(true);
  windows.queue.runUntilIdle();
  ASSERT_TRUE(controller->bell.get());
  // Begins after the ring has been posted and checked, so the one value expected below is the
  // change back to false.
  const NotificationRecorder recorder({BaseTerminalController::bellDidChange});
  const SurfaceTree& tree = controller->surfaceTree.get();
  controller->setSurfaceTree(tree.remove(*tree.root()->contains(*ringing)));
  windows.queue.runUntilIdle();
  EXPECT_FALSE(controller->bell.get());
  EXPECT_EQ(postedBells(recorder), std::vector<bool>{false});
}

}  // namespace
}  // namespace vorlix
