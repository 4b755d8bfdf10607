/*
 * Covers the life of a window's split tree: which panes a controller takes in, how splits, closes
 * and undo change the tree, and how focus, colour scheme and configuration reach the panes.
 * Controllers are real, with core surfaces behind their panes, while the window view, the desktop
 * and the user's answers are fakes. Focus travels from the controller to a pane's port and back
 * into the controller, and much of that happens on a later turn, so tests drain the queue before
 * they check it. Undo managers are installed per test and taken out again at its end.
 */
#include "terminal/windows/BaseTerminalController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/ScopedVariables.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakeDesktopAppearance.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/RecordedBroadcastMembership.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;

// The widget of a pane that reports its focus to the controller, as the
// root view does.
class ReportingFocusPort final : public FocusPort {
 public:
  ReportingFocusPort(BaseTerminalController& controller, std::weak_ptr<SurfaceViewModel> pane)
      : controller_(controller), pane_(std::move(pane)) {}

  // Claims a window so that a request for the focus can go ahead at once instead of waiting for
  // the pane to be placed in one.
  bool hasWindow() const override { return true; }
  // Closes the loop within the same call: the request to focus comes back as the report that the
  // pane has it. A pane that is already gone is reported as null, which is no focus.
  void makeFirstResponder() override { controller_.focusedSurfaceDidChange(pane_.lock()); }
  void resignFirstResponder() override {}

 private:
  BaseTerminalController& controller_;
  // Weak, because the pane owns this port through focusPort. A strong pointer back would keep both
  // alive for good, and the tests check that closed windows let go.
  std::weak_ptr<SurfaceViewModel> pane_;
};

// Gives a port to those panes that have none yet, so it can be called again after a split to reach
// the new pane without replacing the others.
void reportFocus(BaseTerminalController& controller) {
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller.surfaceTree.get()) {
    if (!pane->focusPort) pane->focusPort = std::make_shared<ReportingFocusPort>(controller, pane);
  }
}

// Two panes side by side: of the configured command, or, `asking`, of
// /bin/sh, which always asks before it closes (a shell that reports its
// prompt does not once it is there, which is a race).
SurfaceTree twoPanes(const TerminalWindows& windows, bool asking = false) {
  // Called once for each leaf, so the two sides get separate panes and never share one.
  const auto pane = [&] { return asking ? testing::makeShellPane(*windows.app) : windows.pane(); };
  return SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5, SurfaceTree::Node::makeLeaf(pane()),
                                                  SurfaceTree::Node::makeLeaf(pane())),
                     nullptr);
}

TEST(BaseTerminalController, KeepsAGivenTreeAndMakesOnePaneWithoutOne) {
  TerminalWindows windows;
  const std::shared_ptr<SurfaceViewModel> given = windows.pane();
  const auto kept = windows.open(std::nullopt, SurfaceTree(given), false);
  EXPECT_EQ(kept->surfaceTree.get().surfaceAt(0), given);
  EXPECT_EQ(kept->surfaceTree.get().surfaceAt(1), nullptr);
  // Taking in a tree also points its panes at the controller, which is how a pane reads the state
  // of its window.
  EXPECT_EQ(given->windowContext, kept.get());

  const auto made = windows.open(std::nullopt, std::nullopt, false);
  ASSERT_NE(made->surfaceTree.get().surfaceAt(0), nullptr);
  // The pane made for a missing tree is a working one with its core surface, not an empty
  // placeholder.
  EXPECT_NE(made->surfaceTree.get().surfaceAt(0)->surface(), nullptr);
  EXPECT_EQ(made->surfaceTree.get().surfaceAt(1), nullptr);
}

// Construction reports its tree as a change from the empty one: posted, and
// a one-pane window leaves the broadcasting set at once.
TEST(BaseTerminalController, ATreeOfFewerThanTwoPanesStopsTheBroadcast) {
  TerminalWindows windows;
  testing::RecordedBroadcastMembership membership;
  testing::NotificationRecorder posted({BaseTerminalController::surfaceTreeChanged});
  const auto controller = windows.open(std::nullopt, twoPanes(windows), false);
  // One post, although the window opened with its tree already given: going from the empty tree to
  // the first one counts as a change.
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].sender, controller.get());

  membership.setBroadcasting(*controller, true);
  // Replacing two panes with two others keeps the broadcast on. What ends it is the number of
  // panes, not the change itself.
  controller->setSurfaceTree(twoPanes(windows));
  EXPECT_TRUE(membership.isBroadcasting(*controller));
  controller->setSurfaceTree(SurfaceTree(windows.pane()));
  EXPECT_FALSE(membership.isBroadcasting(*controller));
  // Switched on again by hand, because the one-pane tree has just ended it and the empty tree has
  // to be shown to end it too.
  membership.setBroadcasting(*controller, true);
  controller->setSurfaceTree(SurfaceTree());
  EXPECT_FALSE(membership.isBroadcasting(*controller));
  // One post from construction and one from each of the three trees set since.
  EXPECT_EQ(posted.posted().size(), 4u);
}

TEST(BaseTerminalController, AnEmptyTreeClearsTheFocusAndGivesThePanesBack) {
  TerminalWindows windows;
  const auto controller = windows.open(std::nullopt, std::nullopt, false);
  // Holding the pane lets the test read its context after the tree has dropped it.
  const std::shared_ptr<SurfaceViewModel> pane = controller->surfaceTree.get().surfaceAt(0);
  controller->focusedSurfaceDidChange(pane);
  EXPECT_EQ(controller->focusedSurface(), pane);
  controller->setSurfaceTree(SurfaceTree());
  EXPECT_EQ(controller->focusedSurface(), nullptr);
  EXPECT_EQ(pane->windowContext, &WindowContext::standIn());
}

TEST(BaseTerminalController, ASplitOfAnotherWindowsPaneMakesNothing) {
  TerminalWindows windows;
  const auto one = windows.open(std::nullopt, std::nullopt, false);
  const auto other = windows.open(std::nullopt, std::nullopt, false);
  // A copy, so the comparison below is with the tree as it was and not with whatever the
  // controller holds by then.
  const SurfaceTree before = one->surfaceTree.get();
  // The pane to split must be in this controller's own tree. Another window's pane gives null and
  // leaves the tree equal to the copy.
  EXPECT_EQ(one->newSplit(*other->surfaceTree.get().surfaceAt(0), SplitInsertDirection::right), nullptr);
  EXPECT_EQ(one->surfaceTree.get(), before);
}

TEST(BaseTerminalController, ASplitClearsTheZoom) {
  TerminalWindows windows;
  const SurfaceTree split = twoPanes(windows);
  // The same split, with pane 0 zoomed over it. The pane split below is the other one, so the zoom
  // has to go even when it is not on the pane being split.
  const SurfaceTree zoomed(split.root(), SurfaceTree::Node::makeLeaf(split.surfaceAt(0)));
  const auto controller = windows.open(std::nullopt, zoomed, false);
  const std::shared_ptr<SurfaceViewModel> added =
      controller->newSplit(*split.surfaceAt(1), SplitInsertDirection::down);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(controller->surfaceTree.get().zoomed(), nullptr);
  // Splitting pane 1 downwards puts the new pane after it, so the leaves read 0, 1 and then the
  // added one.
  EXPECT_EQ(controller->surfaceTree.get().surfaceAt(2), added);
  EXPECT_EQ(added->windowContext, controller.get());
}

TEST(BaseTerminalController, UndoAndRedoOfANewSplitAlternateWithTheirFocus) {
  TerminalWindows windows;
  ExpiringUndoManager undo;
  BaseTerminalController::installUndoManager(&undo);
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  EXPECT_EQ(controller->focusedSurface(), first);
  // The first pane needs its port before the split, because an undo gives the focus back through
  // it.
  reportFocus(*controller);
  const std::shared_ptr<SurfaceViewModel> added = controller->newSplit(*first, SplitInsertDirection::right);
  ASSERT_NE(added, nullptr);
  // Again for the pane the split has just added, before the queue runs the request that focuses
  // it.
  reportFocus(*controller);
  windows.queue.runUntilIdle();
  // The tree an exact redo must restore, with the same panes in it and not new ones of the same
  // shape.
  const SurfaceTree split = controller->surfaceTree.get();
  EXPECT_EQ(controller->focusedSurface(), added);
  EXPECT_EQ(undo.undoActionName(), "New Split");

  // Several rounds, because an undo has to register the redo and a redo the next undo. A chain
  // that breaks after one pass would get through a single round.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    undo.undo();
    // The tree and the focus are both read after the drain, as the focus request is carried out on
    // a later turn.
    windows.queue.runUntilIdle();
    EXPECT_EQ(controller->surfaceTree.get(), SurfaceTree(first));
    EXPECT_EQ(controller->focusedSurface(), first);
    EXPECT_EQ(undo.redoActionName(), "New Split");
    undo.redo();
    windows.queue.runUntilIdle();
    EXPECT_EQ(controller->surfaceTree.get(), split);
    EXPECT_EQ(controller->focusedSurface(), added);
    EXPECT_EQ(undo.undoActionName(), "New Split");
  }
  // The manager is a local, so it is taken out before the end of the scope destroys it.
  BaseTerminalController::installUndoManager(nullptr);
}

TEST(BaseTerminalController, AnUndoTimeoutOfZeroRegistersNothing) {
  TerminalWindows windows("undo-timeout = 0\n");
  ExpiringUndoManager undo;
  BaseTerminalController::installUndoManager(&undo);
  const auto controller = windows.open(std::nullopt, std::nullopt, false);
  // The split itself must work as usual: a timeout of zero switches off the recording, not the
  // action.
  ASSERT_NE(controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::left), nullptr);
  EXPECT_EQ(controller->surfaceTree.get().surfaceAt(1) != nullptr, true);
  EXPECT_FALSE(undo.canUndo());
  BaseTerminalController::installUndoManager(nullptr);
}

TEST(BaseTerminalController, ReleaseRemovesItsUndoSteps) {
  TerminalWindows windows;
  ExpiringUndoManager undo;
  BaseTerminalController::installUndoManager(&undo);
  auto controller = windows.open(std::nullopt, std::nullopt, false);
  ASSERT_NE(controller->newSplit(*controller->surfaceTree.get().surfaceAt(0), SplitInsertDirection::up), nullptr);
  windows.queue.runUntilIdle();
  EXPECT_TRUE(undo.canUndo());
  // Letting go of the controller must be enough to clear its steps. A step that owned the
  // controller would keep it alive here, and canUndo would stay true.
  controller.reset();
  EXPECT_FALSE(undo.canUndo());
  BaseTerminalController::installUndoManager(nullptr);
}

// A desktop that reports its look only after the panes started still
// reaches them; the same look again gives them nothing.
TEST(BaseTerminalController, ThePanesFollowTheApplicationsLook) {
  testing::FakeDesktopAppearance desktop;
  TerminalWindows windows;
  const auto controller = windows.open();
  EXPECT_EQ(controller->appliedColorScheme, NIMBREL_COLOR_SCHEME_LIGHT);
  desktop.setColorScheme(DesktopColorScheme::dark);
  EXPECT_EQ(controller->appliedColorScheme, NIMBREL_COLOR_SCHEME_DARK);
  // Cleared by hand so that a repeat can be noticed: if the same look were applied again the value
  // would come back, and it has to stay empty.
  controller->appliedColorScheme.reset();
  desktop.setColorScheme(DesktopColorScheme::dark);
  EXPECT_EQ(controller->appliedColorScheme, std::nullopt);
  desktop.setColorScheme(DesktopColorScheme::light);
  EXPECT_EQ(controller->appliedColorScheme, NIMBREL_COLOR_SCHEME_LIGHT);
}

TEST(BaseTerminalController, DerivedConfigFallsBackByWhatIsMissing) {
  testing::LoadedConfig defaults("");
  testing::LoadedConfig set("maximize = true\nwindow-step-resize = true\nbackground-opacity = 0.5\n"
                            "focus-follows-mouse = true\nwindow-position-x = 10\nwindow-position-y = 20\n");
  struct Case {
    const char* name;
    BaseTerminalController::DerivedConfig derived;
    bool windowStepResize;
    bool maximize;
    bool focusFollowsMouse;
    double backgroundOpacity;
    std::optional<std::int16_t> windowPositionX;
  };
  // A Config without a handle and no Config at all differ: the first turns on windowStepResize and
  // maximize, the second leaves them off. The core's own defaults agree with the second in the
  // fields checked.
  const Case cases[] = {
      // A wrapper without a handle reads what a window without a core wants.
      {"no handle", BaseTerminalController::DerivedConfig(Config()), true, true, false, 1.0, std::nullopt},
      {"no configuration", BaseTerminalController::DerivedConfig(), false, false, false, 1.0, std::nullopt},
      {"the core's defaults", BaseTerminalController::DerivedConfig(defaults.config()), false, false, false, 1.0,
       std::nullopt},
      {"keys set", BaseTerminalController::DerivedConfig(set.config()), true, true, true, 0.5, 10},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.derived.windowStepResize, row.windowStepResize);
    EXPECT_EQ(row.derived.maximize, row.maximize);
    EXPECT_EQ(row.derived.focusFollowsMouse, row.focusFollowsMouse);
    EXPECT_EQ(row.derived.backgroundOpacity, row.backgroundOpacity);
    EXPECT_EQ(row.derived.windowPositionX, row.windowPositionX);
    // No row sets this key, so the type's default is expected throughout, even where the other
    // keys are set.
    EXPECT_EQ(row.derived.splitPreserveZoom, Config::SplitPreserveZoom{});
  }
}

TEST(BaseTerminalController, TheUpdateOverlayShowsOnlyWithoutDecorations) {
  for (const bool decorated : {true, false}) {
    SCOPED_TRACE(decorated);
    TerminalWindows windows;
    // The hook gets the fake view while the window is being opened, so the controller already
    // meets the decoration setting under test.
    windows.prepare = [decorated](testing::FakeTerminalWindowView& view) { view.decorated = decorated; };
    const auto controller = windows.open();
    EXPECT_EQ(controller->updateOverlayIsVisible.get(), !decorated);
  }
}

// Until splits close on their own, a pane's close takes it out of the
// tree (asking first while its process is alive), the focus goes to its
// neighbour, and the window closes with its last pane: its holder lets the
// controller go, and nothing of it is left in the panes.
TEST(BaseTerminalController, AClosedPaneLeavesTheTreeAndTheLastOneClosesTheWindow) {
  TerminalWindows windows;
  testing::ScriptedInteraction interaction;
  Interaction::install(interaction);
  // Panes of the asking kind, since the window's own question at the end depends on a process that
  // still wants confirmation.
  const SurfaceTree split = twoPanes(windows, true);
  // Kept weak so the test does not hold the controller itself, which is what lets the expired()
  // checks say whether its holder let go. The lock() calls below hold it just for one expression.
  std::weak_ptr<TerminalController> controller = windows.open(std::nullopt, split);
  const std::shared_ptr<SurfaceViewModel> left = split.surfaceAt(0);
  const std::shared_ptr<SurfaceViewModel> right = split.surfaceAt(1);
  testing::FakeTerminalWindowView* const view = windows.viewOf(*controller.lock());
  ASSERT_NE(view, nullptr);
  reportFocus(*controller.lock());
  // The focus starts on the pane that will close, so the later check on the right one shows that
  // it really moved.
  controller.lock()->focusedSurfaceDidChange(left);

  // Posts the close request with the pane as sender and drains the queue, so the sheet, if there
  // is one, is showing when it returns.
  const auto close = [&windows](const std::shared_ptr<SurfaceViewModel>& pane, bool processAlive) {
    NotificationCenter::shared().post(Notifications::closeSurface, pane.get(),
                                      {{std::string(UserInfoKeys::processAlive), processAlive}});
    windows.queue.runUntilIdle();
  };
  close(left, true);
  ASSERT_EQ(interaction.sheetsShown().size(), 1u);
  EXPECT_EQ(interaction.sheetsShown()[0].message, "Close Terminal?");
  // Cancel: the tree must still equal the original, with both panes in place.
  ASSERT_TRUE(interaction.answerSheet(1));
  windows.queue.runUntilIdle();
  EXPECT_EQ(controller.lock()->surfaceTree.get(), split);

  close(left, true);
  // Close: the left pane leaves, the remaining leaf becomes the whole tree, and the window stays
  // open because it still has a pane.
  ASSERT_TRUE(interaction.answerSheet(0));
  windows.queue.runUntilIdle();
  ASSERT_FALSE(controller.expired());
  EXPECT_EQ(controller.lock()->surfaceTree.get(), SurfaceTree(right));
  EXPECT_EQ(controller.lock()->focusedSurface(), right);
  EXPECT_EQ(left->windowContext, &WindowContext::standIn());
  EXPECT_EQ(view->closes, 0);

  // The last pane's close is the window's, which asks on its own.
  close(right, false);
  // Answered sheets are gone from the list, so this one is new. It came although the pane was
  // reported as not alive, and its message tells it from a pane's question.
  ASSERT_EQ(interaction.sheetsShown().size(), 1u);
  EXPECT_EQ(interaction.sheetsShown()[0].message, "Close Window?");
  ASSERT_TRUE(interaction.answerSheet(0));
  windows.queue.runUntilIdle();
  EXPECT_EQ(view->closes, 1);
  // Nothing may still own the controller once the window has closed: neither the right pane, which
  // the test holds, nor the finished sheet.
  EXPECT_TRUE(controller.expired());
  EXPECT_EQ(right->windowContext, &WindowContext::standIn());
  EXPECT_TRUE(windows.desktop.windows().empty());
}

TEST(BaseTerminalController, PanesReadTheirWindowThroughTheController) {
  TerminalWindows windows("focus-follows-mouse = true\n");
  const SurfaceTree split = twoPanes(windows);
  const auto controller = windows.open(std::nullopt, split);
  testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
  // The test reads through the context a pane holds, the way a pane does, and changes the
  // controller or the view behind it.
  const WindowContext& context = *split.surfaceAt(0)->windowContext;
  ASSERT_EQ(&context, controller.get());

  EXPECT_TRUE(context.focusFollowsMouse());
  EXPECT_FALSE(context.commandPaletteIsShowing());
  // The base class is named because the context has a member of the same name, a function, and the
  // plain name would be ambiguous.
  controller->TerminalViewModel::commandPaletteIsShowing.set(true);
  EXPECT_TRUE(context.commandPaletteIsShowing());
  EXPECT_TRUE(context.splitTreeIsSplit());

  EXPECT_EQ(context.focusedSurface(), nullptr);
  // Directions count from the focused pane, so before one is reported there is no target, even
  // with two panes side by side.
  EXPECT_FALSE(context.hasFocusTarget(SplitFocusDirection::right));
  controller->focusedSurfaceDidChange(split.surfaceAt(0));
  // From the left pane there is a target to the right and none to the left, and next also finds
  // the right one.
  EXPECT_TRUE(context.hasFocusTarget(SplitFocusDirection::right));
  EXPECT_FALSE(context.hasFocusTarget(SplitFocusDirection::left));
  EXPECT_TRUE(context.hasFocusTarget(SplitFocusDirection::next));

  EXPECT_EQ(context.floating(), false);
  context.setFloating(true);
  EXPECT_EQ(view.windowLevel, WindowLevel::floating);
  EXPECT_EQ(context.floating(), true);

  EXPECT_EQ(context.tabCount(), 1u);
  // A window in no tab group counts as one tab, and that tab is the selected one.
  EXPECT_TRUE(context.isSelectedInTabGroup());
  testing::FakePlatformWindow neighbour;
  TabGroup group(neighbour.id());
  // Joining the neighbour's group makes two tabs but does not select the one that joined, so this
  // window is no longer the selected tab.
  ASSERT_TRUE(group.add(view.id(), TabOrdering::above, neighbour.id()));
  EXPECT_EQ(context.tabCount(), 2u);
  EXPECT_FALSE(context.isSelectedInTabGroup());

  EXPECT_FALSE(context.isKeyWindow());
  context.makeKeyAndOrderFront();
  EXPECT_TRUE(context.isKeyWindow());
  EXPECT_TRUE(context.isVisible());
}

// Keyboard focus is the focused pane's only while its window is key.
TEST(BaseTerminalController, OnlyTheFocusedPaneOfTheKeyWindowHasTheFocus) {
  TerminalWindows windows;
  const SurfaceTree split = twoPanes(windows);
  const auto controller = windows.open(std::nullopt, split);
  testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
  controller->focusedSurfaceDidChange(split.surfaceAt(1));
  EXPECT_FALSE(split.surfaceAt(0)->focused);
  EXPECT_FALSE(split.surfaceAt(1)->focused);
  // Setting the flag on the fake tells the controller nothing by itself, so the same pane is
  // reported again below. That repeat must still sync the focus to the panes.
  view.key = true;
  controller->focusedSurfaceDidChange(split.surfaceAt(1));
  EXPECT_FALSE(split.surfaceAt(0)->focused);
  EXPECT_TRUE(split.surfaceAt(1)->focused);
  // Pane 0 holds the window's keyboard focus while the controller still has pane 1 as its focused
  // one. Where the two disagree, pane 1 must not count as focused.
  view.firstResponder = split.surfaceAt(0).get();
  controller->syncFocusToSurfaceTree();
  EXPECT_FALSE(split.surfaceAt(1)->focused);
}

TEST(BaseTerminalController, APaneIsFoundInTheTreeThatHoldsIt) {
  TerminalWindows windows;
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> pane = controller->surfaceTree.get().surfaceAt(0);
  EXPECT_EQ(BaseTerminalController::controllerForView(*pane), controller);
  // A pane that reads another context is still found by its window.
  pane->windowContext = &WindowContext::standIn();
  EXPECT_EQ(BaseTerminalController::controllerForView(*pane), controller);
  // A pane that sits in no controller's tree gives null.
  EXPECT_EQ(BaseTerminalController::controllerForView(*windows.pane()), nullptr);
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// A window without a core has nothing to show: the process stops.
TEST(BaseTerminalControllerDeathTest, AnAppWithoutItsCoreStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs the test again and dies holding its folder: its
  // temporaries are made in this one, which this process removes.
  const testing::TemporaryFolder temporaries;
  // Declared after the folder, so the variable is put back before the folder it names is removed.
  const testing::ScopedVariables inTemporaries({{"TMPDIR", temporaries.path().string()}});
  // The block runs in the child process alone. The death counts only if the child's error output
  // matches the message given at the end.
  EXPECT_DEATH(
      {
        testing::ManualMainQueue queue;
        const testing::TemporaryFolder folder;
        const std::shared_ptr<App> app = testing::makeApp(folder, "");
        app->app.set(nullptr);
        static_cast<void>(TerminalController::create(app));
      },
      "Nimbrel core failed to load; cannot construct a terminal window");
}

}  // namespace
}  // namespace vorlix
