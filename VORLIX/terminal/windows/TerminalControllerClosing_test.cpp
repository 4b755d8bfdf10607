/*
 * Checks how terminal tabs and windows close: when a confirmation sheet appears, which steps the
 * undo manager records, and what undo and redo restore. Every test builds a ClosingDesktop, opens
 * windows or a tab group through it, triggers a close on a controller, and then usually settles
 * the queue before counting windows, sheets and undo names. The fixture installs its undo manager
 * and interaction through static hooks, so the tests rely on one desktop being alive at a time.
 * Panes are compared by address, because an undo may bring a tab back under another controller.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::FakeTerminalWindowView;
using Controller = std::shared_ptr<TerminalController>;
using Names = std::vector<std::string>;

// Terminal windows with the application's undo manager and a scripted user.
// A running tab's pane is a shell: its process asks before it goes. An idle
// one has no core surface.
class ClosingDesktop {
 public:
  explicit ClosingDesktop(std::string_view config = "undo-timeout = 30s") : windows(config) {
    // The hook receives the address of a member of this object, which the destructor has to take
    // back.
    BaseTerminalController::installUndoManager(&undo);
    Interaction::install(interaction);
  }
  ~ClosingDesktop() {
    // Members die in reverse order, so `undo` is gone before `windows`. Clearing the steps and the
    // hook first keeps windows torn down later from reaching a destroyed manager.
    undo.removeAllActions();
    BaseTerminalController::installUndoManager(nullptr);
  }
  // The installed pointer names this object's own `undo`, so a copy would not be the desktop that
  // the controllers use.
  ClosingDesktop(const ClosingDesktop&) = delete;
  ClosingDesktop& operator=(const ClosingDesktop&) = delete;

  Controller window(bool running = false) {
    std::shared_ptr<SurfaceViewModel> pane = testing::makeShellPane(*windows.app);
    // The surface model is dropped before the window opens, which leaves no process that could
    // ask.
    if (!running) pane->surfaceModel = nullptr;
    Controller controller = windows.open(std::nullopt, SurfaceTree(pane));
    view(controller).orderFront();
    return controller;
  }
  // One window of `count` tabs, the first selected; the tab at `running`
  // runs a process.
  std::vector<Controller> tabs(std::size_t count, std::optional<std::size_t> running = std::nullopt) {
    std::vector<Controller> made;
    for (std::size_t index = 0; index < count; ++index) {
      // An empty optional equals no index, so without `running` every tab is idle.
      made.push_back(window(running == index));
      // Each tab is attached to the one made just before it, so tab order follows creation: B goes
      // after A, then C after B, giving A, B, C.
      if (index > 0) view(made[index - 1]).addTabbedWindow(view(made[index]), TabOrdering::above);
    }
    // window() ordered each new window to the front as it was made, so the first one has to be
    // brought forward again at the end.
    view(made.front()).orderFront();
    settle();
    return made;
  }
  // Ends the undo manager's turn.
  void settle() { windows.queue.runUntilIdle(); }

  // The lookup result is dereferenced unchecked, so the controller must still have a view on this
  // desktop.
  FakeTerminalWindowView& view(const Controller& controller) const { return *windows.viewOf(*controller); }
  // Every tab is a window of its own here, so a group of three tabs counts as 3.
  std::size_t openWindows() const { return windows.desktop.windowList.size(); }
  // The controllers of the open windows' tabs of `controller`'s group, in
  // tab order.
  std::vector<TerminalController*> groupOf(const TerminalController& controller) const {
    std::vector<TerminalController*> tabs;
    // A closed controller has no window, so callers pass a tab that stayed open or one that was
    // just restored.
    for (const WindowId id : controller.window()->tabGroup()->windows()) {
      const PlatformWindow& window = *windows.desktop.window(id);
      tabs.push_back(dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(window)));
    }
    return tabs;
  }
  TerminalController* selectedOf(const TerminalController& controller) const {
    const PlatformWindow& window = *windows.desktop.window(controller.window()->tabGroup()->selectedWindow());
    return dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(window));
  }

  // Declared first so that it is built before the undo manager and destroyed after it.
  testing::TerminalWindows windows;
  ExpiringUndoManager undo;
  testing::ScriptedInteraction interaction;
};

const SurfaceViewModel* paneOf(const TerminalController& controller) {
  // The root must be a leaf: an empty tree or a split one has no single pane to return. The
  // pointer is borrowed and serves only as an identity.
  return controller.surfaceTree.get().root()->asLeaf()->get();
}

// Of controllers held by any pointer.
template <class Controllers>
std::vector<const SurfaceViewModel*> panesOf(const Controllers& controllers) {
  std::vector<const SurfaceViewModel*> panes;
  for (const auto& controller : controllers) panes.push_back(paneOf(*controller));
  return panes;
}

// Guards the fixture itself: the sheet expectations in the later tests mean something only if a
// running pane really asks for confirmation.
TEST(TerminalControllerClosing, AShellPaneAsksBeforeItGoes) {
  ClosingDesktop desktop;
  const Controller running = desktop.window(true);
  ASSERT_NE(paneOf(*running)->surface(), nullptr);
  EXPECT_TRUE(nimbrel_surface_needs_confirm_quit(paneOf(*running)->surface()));
}

struct SheetCase {
  const char* action;
  // The tab of A, B, C that runs a process, if any; the action is B's.
  std::optional<std::size_t> running;
  // Empty: it closes at once.
  std::string sheet;
  // How many of the three windows remain once the close has gone through, either at once or after
  // the user picks Close.
  std::size_t windowsLeft;
};

TEST(TerminalControllerClosing, TheCloseActionsAskOnlyWhileATabTheyCloseRunsAProcess) {
  // Only the tabs about to close matter. From B, closing the others takes A and C, so a process in
  // either one asks and 1 window is left, while a process in B does not. Closing to the right
  // takes C alone and leaves 2.
  const std::vector<SheetCase> cases{
      {"closeTab:", std::nullopt, "", 2},
      {"closeTab:", 0, "", 2},
      {"closeTab:", 1, "Close Tab?", 2},
      {"closeOtherTabs:", 1, "", 1},
      {"closeOtherTabs:", 0, "Close Other Tabs?", 1},
      {"closeOtherTabs:", 2, "Close Other Tabs?", 1},
      {"closeTabsOnTheRight:", 0, "", 2},
      {"closeTabsOnTheRight:", 1, "", 2},
      {"closeTabsOnTheRight:", 2, "Close Tabs on the Right?", 2},
  };
  for (const SheetCase& test : cases) {
    SCOPED_TRACE(std::string(test.action) + " running " + (test.running ? std::to_string(*test.running) : "none"));
    ClosingDesktop desktop;
    const std::vector<Controller> tabs = desktop.tabs(3, test.running);
    TerminalController& b = *tabs[1];
    ASSERT_TRUE(ControllerActions::perform(b, test.action));
    desktop.settle();
    if (test.sheet.empty()) {
      EXPECT_TRUE(desktop.interaction.sheetsShown().empty());
      EXPECT_EQ(desktop.openWindows(), test.windowsLeft);
      continue;
    }
    ASSERT_EQ(desktop.interaction.sheetsShown().size(), 1U);
    const SheetQuestion sheet = desktop.interaction.sheetsShown().front();
    EXPECT_EQ(sheet.message, test.sheet);
    EXPECT_EQ(sheet.buttons, Names({"Close", "Cancel"}));
    EXPECT_EQ(sheet.window, b.window()->id());
    // The controller keeps the question while its sheet is up and drops it once answered, as the
    // check after Cancel shows.
    EXPECT_EQ(b.alert, sheet);
    // A second request while the sheet is up asks nothing more.
    ControllerActions::perform(b, test.action);
    desktop.settle();
    EXPECT_EQ(desktop.interaction.sheetsShown().size(), 1U);

    // Answers are indexes into the buttons: 1 is Cancel, which keeps all three windows, and 0 is
    // Close.
    desktop.interaction.answerSheet(1);
    desktop.settle();
    EXPECT_EQ(desktop.openWindows(), 3U);
    EXPECT_FALSE(b.alert);
    // Asking again after Cancel shows that the cancelled sheet does not block the next request.
    ControllerActions::perform(b, test.action);
    desktop.settle();
    desktop.interaction.answerSheet(0);
    desktop.settle();
    EXPECT_EQ(desktop.openWindows(), test.windowsLeft);
  }
}

// A tab without siblings is the whole window, so closeTab puts the window's question instead of
// the tab's.
TEST(TerminalControllerClosing, CloseTabOfAWindowAloneAsksToCloseTheWindow) {
  ClosingDesktop desktop;
  const Controller alone = desktop.window(true);
  alone->closeTab();
  desktop.settle();
  ASSERT_EQ(desktop.interaction.sheetsShown().size(), 1U);
  EXPECT_EQ(desktop.interaction.sheetsShown().front().message, "Close Window?");
  EXPECT_EQ(desktop.interaction.sheetsShown().front().informative,
            "All terminal sessions in this window will be terminated.");
}

TEST(TerminalControllerClosing, CloseTabsOnTheRightOfTheLastTabDoesNothing) {
  ClosingDesktop desktop;
  // The first tab runs a process, so a sheet would show up if tabs to the left were counted by
  // mistake.
  const std::vector<Controller> tabs = desktop.tabs(2, 0);
  tabs[1]->closeTabsOnTheRight();
  // The variant that skips the question is covered as well: with nothing to the right it must not
  // register an empty undo step.
  TerminalController::closeTabsOnTheRightImmediately(*tabs[1]);
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 2U);
  EXPECT_TRUE(desktop.interaction.sheetsShown().empty());
  EXPECT_FALSE(desktop.undo.canUndo());
}

TEST(TerminalControllerClosing, UndoingACloseTabPutsTheSamePanesBackWhereTheyWereAndRedoClosesThemAgain) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  TerminalController& b = *tabs[1];
  // Colour, frame and project are set before the close, so they can match afterwards only if the
  // undo step carried them.
  desktop.view(tabs[1]).tabColor = TerminalTabColor::red;
  const Rect frame{{120, 80}, {700, 500}};
  desktop.view(tabs[1]).setFrame(frame, true);
  const UUID project = UUID();
  b.projectScope().projectId.set(project);
  const UUID scope = b.tabScopeId();
  const SurfaceViewModel* const pane = paneOf(b);

  TerminalController::closeTabUndoably(b, true);
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 2U);
  EXPECT_EQ(desktop.undo.undoActionName(), "Close Tab");

  desktop.undo.undo();
  desktop.settle();
  const std::vector<TerminalController*> back = desktop.groupOf(*tabs[0]);
  ASSERT_EQ(back.size(), 3U);
  // Index 1 is B's old place between A and C. The controller here need not be `b`, so the test
  // compares the pane and the restored state.
  const TerminalController& again = *back[1];
  EXPECT_EQ(paneOf(again), pane);
  EXPECT_EQ(again.window()->tabColor, TerminalTabColor::red);
  EXPECT_EQ(again.window()->frame(), frame);
  EXPECT_EQ(again.projectScope().projectId.get(), project);
  EXPECT_EQ(again.tabScopeId(), scope);
  EXPECT_EQ(again.focusedSurface().get(), pane);
  EXPECT_EQ(desktop.undo.redoActionName(), "Close Tab");

  desktop.undo.redo();
  desktop.settle();
  EXPECT_EQ(desktop.groupOf(*tabs[0]).size(), 2U);
  // Redo registers the close again, so the user can go back and forth.
  EXPECT_EQ(desktop.undo.undoActionName(), "Close Tab");
}

TEST(TerminalControllerClosing, AnEmptiedTreeClosesItsTabUndoably) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const SurfaceViewModel* const pane = paneOf(*tabs[1]);

  // The name passed here is not the one recorded: emptying the tree closes the tab, and the step
  // is called "Close Tab".
  tabs[1]->replaceSurfaceTree(SurfaceTree(), nullptr, nullptr, "Close Terminal");
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 1U);
  EXPECT_EQ(desktop.undo.undoActionName(), "Close Tab");

  desktop.undo.undo();
  desktop.settle();
  const std::vector<TerminalController*> back = desktop.groupOf(*tabs[0]);
  ASSERT_EQ(back.size(), 2U);
  // The tree was already empty when the window closed, so the step must have kept the earlier tree
  // for the pane to return.
  EXPECT_EQ(paneOf(*back[1]), pane) << "the tab comes back with its pane";

  desktop.undo.redo();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 1U);
}

TEST(TerminalControllerClosing, AClosedTabWhoseGroupShrankComesBackAtTheEnd) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  const SurfaceViewModel* const last = paneOf(*tabs[2]);
  TerminalController::closeTabUndoably(*tabs[2], true);
  desktop.settle();
  // B closes without leaving a step, so the next undo is still C's. C stood at index 2, but the
  // group now holds only A, so that index lies past the end and C is placed after A.
  desktop.undo.disableUndoRegistration();
  TerminalController::closeTabUndoably(*tabs[1], true);
  desktop.undo.enableUndoRegistration();
  desktop.settle();

  desktop.undo.undo();
  desktop.settle();
  const std::vector<TerminalController*> back = desktop.groupOf(*tabs[0]);
  EXPECT_EQ(panesOf(back), (std::vector<const SurfaceViewModel*>{paneOf(*tabs[0]), last}));
}

// A and D share a project and D is selected. Closing D must select A, although C is its direct
// neighbour.
TEST(TerminalControllerClosing, ClosingAProjectsTabSelectsTheGroupsFirstOtherTabOfThatProject) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(4);
  const UUID project = UUID();
  tabs[0]->projectScope().projectId.set(project);
  tabs[3]->projectScope().projectId.set(project);
  desktop.view(tabs[3]).makeKeyAndOrderFront();
  TerminalController::closeTabUndoably(*tabs[3], true);
  // Checked without settling, so the new selection has to be made within the call itself. The
  // group is reached through B, which stays open.
  EXPECT_EQ(desktop.selectedOf(*tabs[1]), tabs[0].get());
}

TEST(TerminalControllerClosing, AWindowOfThreeTabsComesBackAsOneWindowWithTheKeyTabSelected) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  desktop.view(tabs[1]).makeKeyAndOrderFront();
  // The panes are noted before the close, since they are what identifies the tabs once the window
  // has come back.
  const std::vector<const SurfaceViewModel*> panes = panesOf(tabs);

  // The close is requested on the first tab while the second is key, so the selection after undo
  // must come from the key tab and not from the caller.
  tabs[0]->closeWindow();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 0U);
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Window"}));

  desktop.undo.undo();
  desktop.settle();
  ASSERT_EQ(desktop.openWindows(), 3U);
  // The old controllers are not used to find the restored window; the lookup goes through the
  // first pane, which survived the close.
  const std::shared_ptr<BaseTerminalController> first = BaseTerminalController::controllerForView(*panes[0]);
  const auto* const restored = dynamic_cast<const TerminalController*>(first.get());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(panesOf(desktop.groupOf(*restored)), panes);
  EXPECT_EQ(paneOf(*desktop.selectedOf(*restored)), panes[1]);

  desktop.undo.redo();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 0U);
}

TEST(TerminalControllerClosing, ClosingTheOtherTabsUndoesAsOneStepThatReselectsTheTabThatStayed) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(4);
  const std::vector<const SurfaceViewModel*> panes = panesOf(tabs);
  desktop.view(tabs[1]).makeKeyAndOrderFront();

  tabs[1]->closeOtherTabs();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 1U);
  // Three tabs closed, yet the list holds a single name, so one undo brings them all back.
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Other Tabs"}));

  desktop.undo.undo();
  desktop.settle();
  EXPECT_EQ(panesOf(desktop.groupOf(*tabs[1])), panes);
  // The tab that stayed was never closed, so here even the controller's address must match.
  EXPECT_EQ(desktop.selectedOf(*tabs[1]), tabs[1].get());
  EXPECT_EQ(desktop.undo.redoActionNames(), Names({"Close Other Tabs"}));

  desktop.undo.redo();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 1U);
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Other Tabs"}));
}

TEST(TerminalControllerClosing, TabsClosedTogetherComeBackWithoutARedo) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  // Unlike closeOtherTabs, this call leaves nothing to redo after its undo, though both tabs still
  // return in one step.
  TerminalController::closeTabsUndoably({tabs[1].get(), tabs[2].get()}, "Close Tabs");
  desktop.settle();
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Tabs"}));
  desktop.undo.undo();
  desktop.settle();
  EXPECT_EQ(desktop.groupOf(*tabs[0]).size(), 3U);
  EXPECT_FALSE(desktop.undo.canRedo());
}

TEST(TerminalControllerClosing, CloseAllWindowsAsksOnTheWindowOfTheFirstRunningPaneElseClosesAllAsOneStep) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "the third runs a process" : "nothing runs");
    ClosingDesktop desktop;
    // A braced list is evaluated left to right, so the running window is always open[2]. These are
    // separate windows, not tabs of one group.
    const std::vector<Controller> open{desktop.window(), desktop.window(), desktop.window(running)};
    desktop.settle();
    TerminalController::closeAllWindows();
    desktop.settle();
    if (running) {
      ASSERT_EQ(desktop.interaction.sheetsShown().size(), 1U);
      const SheetQuestion sheet = desktop.interaction.sheetsShown().front();
      EXPECT_EQ(sheet.message, "Close All Windows?");
      EXPECT_EQ(sheet.informative, "All terminal sessions will be terminated.");
      EXPECT_EQ(sheet.buttons, Names({"Close All Windows", "Cancel"}));
      EXPECT_EQ(sheet.window, open[2]->window()->id());
      // This question belongs to no single controller: the sheet hangs on the third window, but
      // that controller's `alert` stays empty.
      EXPECT_FALSE(open[2]->alert);
      EXPECT_EQ(desktop.openWindows(), 3U);
      desktop.interaction.answerSheet(0);
      desktop.settle();
    }
    EXPECT_EQ(desktop.openWindows(), 0U);
    EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close All Windows"}));
    desktop.undo.undo();
    desktop.settle();
    EXPECT_EQ(desktop.openWindows(), 3U);
  }
}

TEST(TerminalControllerClosing, AStepNotUsedWithinTheUndoTimeoutLeavesTheUndoStack) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  TerminalController::closeTabUndoably(*tabs[1], true);
  desktop.settle();
  EXPECT_TRUE(desktop.undo.canUndo());
  // One second past the configured 30, so the step has expired.
  desktop.windows.queue.advance(std::chrono::seconds(31));
  EXPECT_FALSE(desktop.undo.canUndo());
}

TEST(TerminalControllerClosing, WithoutAnUndoTimeoutEveryCloseWorksAndRegistersNothing) {
  ClosingDesktop desktop("undo-timeout = 0");
  const std::vector<Controller> tabs = desktop.tabs(3);
  TerminalController::closeTabUndoably(*tabs[2], true);
  // Called before the queue settles, while C's close is fresh. Only A may remain, and the zero
  // timeout must not keep either close from happening.
  tabs[0]->closeOtherTabs();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 1U);
  tabs[0]->closeWindow();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 0U);
  EXPECT_FALSE(desktop.undo.canUndo());
}

TEST(TerminalControllerClosing, ClosingTheOnlyTabUndoablyClosesTheWindowAsCloseWindow) {
  ClosingDesktop desktop;
  const Controller alone = desktop.window();
  // A close of the only tab is recorded as a window close, so the step is not named "Close Tab".
  TerminalController::closeTabUndoably(*alone, true);
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 0U);
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Window"}));
}

TEST(TerminalControllerClosing, ACloseRequestIsHeardOnlyByTheWindowOfItsPane) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const Controller other = desktop.window();
  // The notification carries a pane, and each window compares it with its own. Of three open
  // windows only the second tab goes, leaving 2; its sibling and the separate window ignore the
  // request.
  NotificationCenter::shared().post(Notifications::closeTab, paneOf(*tabs[1]));
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 2U);
  EXPECT_EQ(tabs[1]->window(), nullptr);
  NotificationCenter::shared().post(Notifications::closeWindow, paneOf(*other));
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 1U);
  EXPECT_NE(tabs[0]->window(), nullptr);
}

TEST(TerminalControllerClosing, CloseWindowAsksOnTheTabThatRunsAProcessAndClosesTheWholeGroup) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2, 1);
  tabs[0]->closeWindow();
  desktop.settle();
  ASSERT_EQ(desktop.interaction.sheetsShown().size(), 1U);
  // The request came from the first tab, but the sheet appears on the tab whose process would be
  // ended.
  EXPECT_EQ(desktop.interaction.sheetsShown().front().window, tabs[1]->window()->id());
  EXPECT_TRUE(tabs[1]->alert);
  EXPECT_FALSE(tabs[0]->alert);
  // The first tab has no alert of its own, so this second request stays silent only if a sheet on
  // any tab of the group is taken into account.
  tabs[0]->closeWindow();
  desktop.settle();
  EXPECT_EQ(desktop.interaction.sheetsShown().size(), 1U);
  desktop.interaction.answerSheet(0);
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 0U);
}

TEST(TerminalControllerClosing, TheFramesCloseButtonClosesTheWindowOnceAndATabsButtonThatTab) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  desktop.view(tabs[1]).performClose();
  // Waiting 150 ms goes beyond the 50 ms during which a close is in progress, so the closes below
  // count as a separate action.
  desktop.windows.queue.advance(std::chrono::milliseconds(150));
  EXPECT_EQ(desktop.openWindows(), 2U);
  EXPECT_EQ(tabs[1]->window(), nullptr);
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Tab"}));

  // Closing every remaining tab in the same turn amounts to closing the window: the two requests
  // become one "Close Window" step. The names are listed newest first.
  desktop.view(tabs[0]).performClose();
  desktop.view(tabs[2]).performClose();
  desktop.settle();
  EXPECT_EQ(desktop.openWindows(), 0U);
  EXPECT_EQ(desktop.undo.undoActionNames(), Names({"Close Window", "Close Tab"}));
}

TEST(TerminalControllerClosing, ACloseIsInProgressForFiftyMilliseconds) {
  ClosingDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  TerminalController::closeTabUndoably(*tabs[1], true);
  // The flag is static, so it is shared by all controllers. It must still hold at 49 ms and be
  // cleared at exactly 50 ms.
  EXPECT_TRUE(TerminalController::closeInProgress);
  desktop.windows.queue.advance(std::chrono::milliseconds(49));
  EXPECT_TRUE(TerminalController::closeInProgress);
  desktop.windows.queue.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(TerminalController::closeInProgress);
}

}  // namespace
}  // namespace vorlix
