#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/AppCrashSentinel.h"
#include "base/NotificationCenter.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Controller = std::shared_ptr<TerminalController>;
using testing::FakeTerminalWindowView;
using testing::TerminalWindows;

// The store of projects as the windows change it.
class RecordingDirectory final : public ProjectDirectory {
 public:
  // Installed for as long as it lives. The tests declare it after the TerminalWindows, so it is
  // gone again before those are torn down.
  RecordingDirectory() { install(this); }
  ~RecordingDirectory() override { install(nullptr); }
  RecordingDirectory(const RecordingDirectory&) = delete;
  RecordingDirectory& operator=(const RecordingDirectory&) = delete;

  std::optional<UUID> currentProjectId() const override { return current; }
  std::optional<TerminalProject> currentProject() const override { return current ? project(*current) : std::nullopt; }
  std::optional<TerminalProject> project(const UUID& id) const override {
    const auto found = projects.find(id);
    return found != projects.end() ? std::optional(found->second) : std::nullopt;
  }
  void setCurrentProject(std::optional<UUID> id) override { current = id; }
  // Counts its calls, unlike setCurrentProject, so a test can tell a selection from a plain
  // assignment.
  void selectProject(const UUID& id) override {
    current = id;
    ++selections;
  }
  bool switchWorkspace(const UUID& projectId, const UUID& workspaceId) override {
    // `at` throws for an unknown project, so a switch with a wrong id fails the test instead of
    // adding an entry.
    projects.at(projectId).activeWorkspaceId = workspaceId;
    return true;
  }
  void recordFocusedTab(const UUID& projectId, std::weak_ptr<TerminalController> controller) override {
    lastFocused[projectId] = std::move(controller);
  }

  // A project of two workspaces, the first active.
  TerminalProject& add() {
    TerminalProject project{.id = UUID(), .folderPath = "/p",
                            .workspaces = std::vector<ProjectWorkspace>{{.id = UUID(), .name = "a", .folderPath = "/p/a"},
                                                                        {.id = UUID(), .name = "b", .folderPath = "/p/b"}}};
    project.activeWorkspaceId = (*project.workspaces)[0].id;
    return projects.emplace(project.id, project).first->second;
  }

  std::map<UUID, TerminalProject> projects;
  std::optional<UUID> current;
  int selections = 0;
  // Weak, so recording a tab does not keep its controller alive.
  std::map<UUID, std::weak_ptr<TerminalController>> lastFocused;
};

// A shown window of one pane.
Controller shownWindow(TerminalWindows& windows, std::optional<SurfaceTree> tree = std::nullopt) {
  Controller controller = windows.open(std::nullopt, std::move(tree));
  // The controller saves frames only for visible windows, so the flag has to be set by hand here.
  windows.viewOf(*controller)->visible = true;
  return controller;
}

TEST(TerminalControllerWindowEvents, TheCurrentProjectGoesOnlyWithItsLastWindow) {
  TerminalWindows windows;
  RecordingDirectory directory;
  const UUID p = directory.add().id;
  const UUID q = directory.add().id;
  directory.current = p;
  const Controller first = shownWindow(windows);
  const Controller second = shownWindow(windows);
  const Controller elsewhere = shownWindow(windows);
  first->setProjectScope(p, std::nullopt);
  second->setProjectScope(p, std::nullopt);
  elsewhere->setProjectScope(q, std::nullopt);

  // Its project is Q, not the current one, so closing it must not touch P.
  windows.viewOf(*elsewhere)->close();
  EXPECT_EQ(directory.current, p);
  // The second window still has P, which keeps it current; the close after this one takes the last
  // holder away.
  windows.viewOf(*first)->close();
  EXPECT_EQ(directory.current, p);
  windows.viewOf(*second)->close();
  EXPECT_EQ(directory.current, std::nullopt);
}

// The quit closes every window; the next launch opens the same project.
TEST(TerminalControllerWindowEvents, TheQuitClosesTheLastWindowWithoutReleasingTheCurrentProject) {
  TerminalWindows windows;
  RecordingDirectory directory;
  testing::RecordedAppDelegate application;
  const UUID p = directory.add().id;
  directory.current = p;
  const Controller last = shownWindow(windows);
  last->setProjectScope(p, std::nullopt);
  // Set before the close, because the controller asks at that moment. Without it, closing P's only
  // window would clear the current project, as the test above shows.
  application.terminating = true;
  windows.viewOf(*last)->close();
  EXPECT_EQ(directory.current, p);
}

TEST(TerminalControllerWindowEvents, AClosingWindowLeavesTheCascadePointAtTheKeyWindowsCorner) {
  TerminalWindows windows;
  const Controller key = shownWindow(windows);
  const Controller background = shownWindow(windows);
  const Controller another = shownWindow(windows);
  FakeTerminalWindowView& keyView = *windows.viewOf(*key);
  keyView.windowFrame = {{100, 200}, {640, 480}};
  windows.desktop.key = &keyView;

  // Zeroed so that any new value shows up in the checks below.
  TerminalController::lastCascadePoint = {};
  windows.viewOf(*background)->close();
  // The key window is asked once, with a zero point. Asking may move it, hence the check that its
  // frame is back.
  EXPECT_EQ(keyView.cascadePoints, std::vector<Point>{Point{}});
  EXPECT_NE(TerminalController::lastCascadePoint, Point{});
  EXPECT_EQ(keyView.windowFrame, (Rect{{100, 200}, {640, 480}}));

  windows.viewOf(*key)->close();
  // The closing window is the key one now, so the point comes from its own frame: x is 100 and the
  // top is 200 + 480 = 680. It is not asked again, so the count of requests stays at one.
  EXPECT_EQ(TerminalController::lastCascadePoint, (Point{100, 680}));
  EXPECT_EQ(keyView.cascadePoints.size(), 1U);

  // Without a key window the point stays.
  windows.desktop.key = nullptr;
  windows.viewOf(*another)->close();
  EXPECT_EQ(TerminalController::lastCascadePoint, (Point{100, 680}));
}

// Three panes side by side: (a | b) | c, unevenly divided.
SurfaceTree unevenTree(const TerminalWindows& windows) {
  using Node = SurfaceTree::Node;
  const auto leaf = [&] { return Node::makeLeaf(windows.pane()); };
  // A ratio is the left side's share: the pair gets 0.3 of the width, and within it the first pane
  // gets 0.8, so the panes take 0.24, 0.06 and 0.7.
  return {Node::makeSplit(SplitDirection::horizontal, 0.3,
                          Node::makeSplit(SplitDirection::horizontal, 0.8, leaf(), leaf()), leaf()),
          nullptr};
}

// Returns the outer ratio, then the inner one. The root and its left child must both be splits, as
// unevenTree builds them.
std::pair<double, double> ratiosOf(const TerminalController& controller) {
  const auto& outer = *controller.surfaceTree.get().root()->asSplit();
  return {outer.ratio, outer.left->asSplit()->ratio};
}

TEST(TerminalControllerWindowEvents, AnUnlockedLayoutIsEqualizedOnceAfterTheLastResize) {
  TerminalWindows windows;
  const Controller controller = shownWindow(windows, unevenTree(windows));
  int treeChanges = 0;
  NotificationBag bag;
  bag.observe(BaseTerminalController::surfaceTreeChanged, controller.get(),
              [&](const Notification&) { ++treeChanges; });

  // A new controller starts locked, so the first resize must leave the ratios alone however long
  // the queue runs.
  ASSERT_TRUE(controller->splitLayoutLocked);
  controller->windowDidResize();
  windows.queue.advance(1s);
  EXPECT_EQ(ratiosOf(*controller), std::pair(0.3, 0.8));

  controller->splitLayoutLocked = false;
  // Resizes come at 0, 100 and 200 ms, closer together than the delay, so each one replaces the
  // reflow still waiting.
  for (int resize = 0; resize < 3; ++resize) {
    controller->windowDidResize();
    windows.queue.advance(100ms);
  }
  // The loop ends 100 ms after the last resize. Another 40 ms makes 140 and nothing has happened
  // yet; 10 more make 150 and the tree changes once.
  windows.queue.advance(40ms);
  EXPECT_EQ(treeChanges, 0);
  windows.queue.advance(10ms);
  EXPECT_EQ(treeChanges, 1);
  const auto [outer, inner] = ratiosOf(*controller);
  // Two of the three panes are on the left, so the outer split gives that side 2/3 and the inner
  // one halves it.
  EXPECT_DOUBLE_EQ(outer, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(inner, 0.5);
  // Reflows that were cancelled must not turn up late as further changes.
  windows.queue.advance(1s);
  EXPECT_EQ(treeChanges, 1);

  const Controller alone = shownWindow(windows);
  alone->splitLayoutLocked = false;
  // The root is compared by pointer, so even an equal tree set in its place would be noticed.
  const SurfaceTree::NodePtr root = alone->surfaceTree.get().root();
  alone->windowDidResize();
  windows.queue.advance(1s);
  EXPECT_EQ(alone->surfaceTree.get().root(), root);
}

TEST(TerminalControllerWindowEvents, AMovedOrResizedShownWindowIsTheNextWindowsFrame) {
  TerminalWindows windows;
  Defaults& defaults = windows.defaults;
  // Opened without being shown, so that the first move can prove a hidden window saves nothing.
  const Controller controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  view.windowFrame = {{40, 60}, {700, 500}};

  controller->windowDidMove();
  EXPECT_EQ(defaults.object("NSWindowLastPosition"), std::nullopt);
  view.visible = true;
  // All three events go through the same saving step. The key is removed before each one, so a
  // value left by the event before cannot pass for a new one.
  for (void (TerminalController::*event)() : {&TerminalController::windowDidMove, &TerminalController::windowDidResize,
                                              &TerminalController::windowDidBecomeMain}) {
    defaults.remove("NSWindowLastPosition");
    (controller.get()->*event)();
    // Stored as x, y, width and height.
    EXPECT_EQ(defaults.arrayValue("NSWindowLastPosition"), (DefaultsValue::Array{40.0, 60.0, 700.0, 500.0}));
  }
}

// Counts the marks and keeps the window ids in the order they were offered, installed for as long
// as it lives.
class RecordedSentinel final : public AppCrashSentinel {
 public:
  RecordedSentinel() { install(this); }
  ~RecordedSentinel() override { install(nullptr); }
  RecordedSentinel(const RecordedSentinel&) = delete;
  RecordedSentinel& operator=(const RecordedSentinel&) = delete;

  void markReachedUsableWindow() override { ++marks; }
  void presentSafeModeNoticeIfNeeded(WindowId window) override { offered.push_back(window); }

  int marks = 0;
  std::vector<WindowId> offered;
};

TEST(TerminalControllerWindowEvents, TheFirstKeyWindowMarksTheLaunchUsableAndEachIsOfferedTheNotice) {
  TerminalWindows windows;
  const RecordedSentinel sentinel;
  // Static, so a test that ran earlier in the same process may have set it already.
  TerminalController::reachedUsableWindow = false;
  const Controller first = shownWindow(windows);
  const Controller second = shownWindow(windows);
  first->windowDidBecomeKey();
  second->windowDidBecomeKey();
  first->windowDidBecomeKey();
  EXPECT_TRUE(TerminalController::reachedUsableWindow);
  // Three key events over two windows make one mark but three offers, the first window's twice.
  EXPECT_EQ(sentinel.marks, 1);
  EXPECT_EQ(sentinel.offered, (std::vector{first->window()->id(), second->window()->id(), first->window()->id()}));
}

TEST(TerminalControllerWindowEvents, BecomingMainPullsTheRailUnlessAClosedWindowHandedItOver) {
  struct Case {
    const char* name;
    bool currentShownElsewhere;
    bool closeInProgress;
    bool noCurrent;
    bool becomesCurrent;
  };
  // The rail stays put in a single case: a close is in progress and another window still shows the
  // current project. The last row has a close in progress too, but with no current project there
  // is nothing to protect.
  const Case cases[] = {
      {"clicked into while the current project shows", true, false, false, true},
      {"made main by a close while the current project shows", true, true, false, false},
      {"made main by a close of the current project's last window", false, true, false, true},
      {"no current project", false, true, true, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TerminalWindows windows;
    RecordingDirectory directory;
    const UUID p = directory.add().id;
    const UUID q = directory.add().id;
    directory.current = row.noCurrent ? std::nullopt : std::optional(q);
    const Controller inP = shownWindow(windows);
    inP->setProjectScope(p, std::nullopt);
    const Controller inQ = shownWindow(windows);
    // When the row says no, this window stays without a project, so nobody shows Q although it is
    // current.
    if (row.currentShownElsewhere) inQ->setProjectScope(q, std::nullopt);
    TerminalController::closeInProgress = row.closeInProgress;

    inP->windowDidBecomeMain();
    // Put back before the checks, so the static flag does not leak into the next row or another
    // test.
    TerminalController::closeInProgress = false;
    EXPECT_EQ(directory.current == p, row.becomesCurrent);
    // The last main window and the project's focused tab are recorded even in the row where the
    // rail does not follow.
    EXPECT_EQ(TerminalController::lastMain.lock(), inP);
    EXPECT_EQ(directory.lastFocused[p].lock(), inP);
  }
}

TEST(TerminalControllerWindowEvents, BecomingMainSwitchesTheWorkspaceUnlessAClosedWindowHandedItOver) {
  struct Case {
    const char* name;
    bool activeShownElsewhere;
    bool closeInProgress;
    bool listed;
    bool switches;
  };
  // As with projects, a close keeps the active workspace while another window shows it. The last
  // row has no close in progress, so only the missing entry in the project's list can stop the
  // switch.
  const Case cases[] = {
      {"clicked into while the active workspace shows", true, false, true, true},
      {"made main by a close while the active workspace shows", true, true, true, false},
      {"made main by a close of the active workspace's last window", false, true, true, true},
      {"a workspace the project no longer lists", false, false, false, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TerminalWindows windows;
    RecordingDirectory directory;
    TerminalProject& project = directory.add();
    // Copied, because `project` refers to the directory's own entry, which the switch changes.
    const UUID active = *project.activeWorkspaceId;
    // A fresh id is not among the two listed workspaces.
    const UUID other = row.listed ? (*project.workspaces)[1].id : UUID();
    // The window's project is already current, so only the workspace can change; the count of
    // selections at the end confirms it.
    directory.current = project.id;
    const Controller inOther = shownWindow(windows);
    inOther->setProjectScope(project.id, other);
    const Controller inActive = shownWindow(windows);
    if (row.activeShownElsewhere) inActive->setProjectScope(project.id, active);
    TerminalController::closeInProgress = row.closeInProgress;

    inOther->windowDidBecomeMain();
    TerminalController::closeInProgress = false;
    EXPECT_EQ(directory.projects.at(project.id).activeWorkspaceId, row.switches ? other : active);
    EXPECT_EQ(directory.selections, 0);
  }
}

// Notes each project id the controller passes on. The vector belongs to the test and must outlive
// the controller that owns this layout.
class RecordedSidebarLayout final : public TerminalController::SidebarLayout {
 public:
  explicit RecordedSidebarLayout(std::vector<std::optional<UUID>>& told) : told_(told) {}
  double sidebarWidth() const override { return 0; }
  double rightSidebarWidth() const override { return 0; }
  void setProjectId(std::optional<UUID> projectId) override { told_.push_back(projectId); }

 private:
  std::vector<std::optional<UUID>>& told_;
};

TEST(TerminalControllerWindowEvents, TheContextMenuMovesATabIntoAProjectOrOutOfEveryOne) {
  TerminalWindows windows;
  RecordingDirectory directory;
  const TerminalProject project = directory.add();
  std::vector<std::optional<UUID>> sidebarTold;
  // The maker is installed just while the one window opens. It captures a local vector by
  // reference, so it must not stay behind for later tests.
  TerminalController::installSidebarLayoutMaker(
      [&](TerminalController&) { return std::make_unique<RecordedSidebarLayout>(sidebarTold); });
  const Controller controller = shownWindow(windows);
  TerminalController::installSidebarLayoutMaker(nullptr);

  struct Case {
    const char* name;
    MenuRepresentedObject represented;
    std::optional<UUID> projectId;
    std::optional<UUID> workspaceId;
  };
  // Only an id the directory knows leads into a project. An unknown id and the same id held as
  // text both take the tab out, the latter because the controller looks for a UUID and does not
  // parse strings.
  const Case cases[] = {
      {"a project", project.id, project.id, project.activeWorkspaceId},
      {"a project that is gone", UUID(), std::nullopt, std::nullopt},
      {"a project's id as text", project.id.string(), std::nullopt, std::nullopt},
      {"nothing", std::monostate{}, std::nullopt, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Starts from some other project and workspace, so that an empty result is a real change. The
    // sidebar's record is cleared next, leaving just what the action itself reports.
    controller->setProjectScope(UUID(), UUID());
    sidebarTold.clear();
    ASSERT_TRUE(ControllerActions::perform(*controller, "moveTabToProjectFromContextMenu:", row.represented));
    EXPECT_EQ(controller->projectScope().projectId.get(), row.projectId);
    EXPECT_EQ(controller->projectScope().workspaceId.get(), row.workspaceId);
    // One entry: the sidebar is told once per move, with an empty id when the tab leaves its
    // project.
    EXPECT_EQ(sidebarTold, std::vector{row.projectId});
  }
  // A menu item that represents nothing takes the tab out too.
  controller->setProjectScope(project.id, std::nullopt);
  ASSERT_TRUE(ControllerActions::perform(*controller, "moveTabToProjectFromContextMenu:"));
  EXPECT_EQ(controller->projectScope().projectId.get(), std::nullopt);
}

}  // namespace
}  // namespace vorlix
