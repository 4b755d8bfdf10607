/*
 * Checks how a controller answers its window: whether it may close, what the close cleans up, how
 * focus follows the key state, and which frame is remembered. Window events are either sent by
 * calling the delegate methods directly or come from closing the fake view. A scripted interaction
 * stands in for the user, so a confirmation runs in steps: ask, drain the queue until the sheet is
 * shown, answer by button index, then drain again until the waiting coroutine has acted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/testing/NotificationRecorder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/CountingFocusPort.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::CountingFocusPort;
using testing::FakeTerminalWindowView;
using testing::NotificationRecorder;
using testing::TerminalWindows;

// A pane that runs a shell asks before it goes; one without its core
// surface never does.
std::shared_ptr<TerminalController> openWindow(TerminalWindows& windows, bool running) {
  std::shared_ptr<SurfaceViewModel> pane = testing::makeShellPane(*windows.app);
  // With no surface model the pane has no core surface, and shouldCloseWindow asks the core about
  // a pane only if it has one.
  if (!running) pane->surfaceModel = nullptr;
  const auto controller = windows.open(std::nullopt, SurfaceTree(pane));
  windows.viewOf(*controller)->orderFront();
  return controller;
}

TEST(BaseTerminalControllerWindowDelegate, AWindowWithoutARunningProcessClosesWithoutASheet) {
  TerminalWindows windows;
  testing::ScriptedInteraction interaction;
  // Installed before anything asks, since the confirmation looks up the shared interaction when
  // its coroutine runs.
  Interaction::install(interaction);
  const auto controller = openWindow(windows, false);
  EXPECT_TRUE(controller->shouldCloseWindow());
  EXPECT_TRUE(interaction.sheetsShown().empty());
}

TEST(BaseTerminalControllerWindowDelegate, ARunningProcessAsksOnceAndCloseClosesWithoutAskingAgain) {
  TerminalWindows windows;
  testing::ScriptedInteraction interaction;
  Interaction::install(interaction);
  const auto controller = openWindow(windows, true);
  FakeTerminalWindowView& view = *windows.viewOf(*controller);

  EXPECT_FALSE(controller->shouldCloseWindow());
  // The first call stored its question in alert. While that is set the answer stays no and no
  // second coroutine is started, hence the single sheet below.
  EXPECT_FALSE(controller->shouldCloseWindow());
  windows.queue.runUntilIdle();
  ASSERT_EQ(interaction.sheetsShown().size(), 1u);
  // A copy, because an answered sheet leaves the list, and its fields are compared as a whole
  // here.
  const SheetQuestion asked = interaction.sheetsShown().front();
  EXPECT_EQ(asked.message, "Close Terminal?");
  EXPECT_EQ(asked.informative,
            "The terminal still has a running process. If you close the terminal the process will be killed.");
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Close", "Cancel"}));
  EXPECT_EQ(asked.window, view.id());

  // Answers are indices into the buttons: 1 is Cancel, which clears alert and leaves the window
  // open, and 0 is Close.
  ASSERT_TRUE(interaction.answerSheet(1));
  windows.queue.runUntilIdle();
  EXPECT_FALSE(controller->alert);
  EXPECT_EQ(view.closes, 0);

  // Asks anew, which works because the cancelled round reset alert. Had it stayed set, this window
  // could no longer show a sheet.
  EXPECT_FALSE(controller->shouldCloseWindow());
  windows.queue.runUntilIdle();
  ASSERT_TRUE(interaction.answerSheet(0));
  windows.queue.runUntilIdle();
  // One close and no further sheet: the coroutine closes the window itself and does not go through
  // shouldCloseWindow again.
  EXPECT_EQ(view.closes, 1);
  EXPECT_TRUE(interaction.sheetsShown().empty());
  // windowWillClose drops the controller's window, although the test still holds the controller.
  EXPECT_EQ(controller->window(), nullptr);
}

TEST(BaseTerminalControllerWindowDelegate, ClosingARingingWindowClearsItsBellOnce) {
  for (const bool ringing : {false, true}) {
    TerminalWindows windows;
    const auto controller = windows.open();
    controller->focusedSurface()->bell.set(ringing);
    // Lets the pane's ring reach the controller and be posted before the recorder starts, so what
    // it holds comes from the close alone.
    windows.queue.runUntilIdle();
    const NotificationRecorder recorder({BaseTerminalController::bellDidChange});
    windows.viewOf(*controller)->close();
    windows.queue.runUntilIdle();
    EXPECT_FALSE(controller->bell.get());
    // A silent window posts nothing on closing. The check is an ASSERT because front() below needs
    // an entry to exist.
    ASSERT_EQ(recorder.posted().size(), ringing ? 1u : 0u);
    if (ringing) {
      EXPECT_EQ(recorder.posted().front().sender, static_cast<const BaseTerminalController*>(controller.get()));
      EXPECT_EQ(recorder.posted().front().userInfo.get<bool>(BaseTerminalController::hasBell), false);
    }
  }
}

TEST(BaseTerminalControllerWindowDelegate, TheWindowsUndoStepsLeaveWithIt) {
  // The timeout is long enough that a step missing below was removed by the close and did not
  // expire.
  TerminalWindows windows("undo-timeout = 30s");
  ExpiringUndoManager undo;
  BaseTerminalController::installUndoManager(&undo);
  const auto closing = windows.open();
  const auto staying = windows.open();
  windows.queue.runUntilIdle();
  ASSERT_NE(closing->newSplit(*closing->focusedSurface(), SplitInsertDirection::right), nullptr);
  windows.queue.runUntilIdle();
  ASSERT_NE(staying->newSplit(*staying->focusedSurface(), SplitInsertDirection::down), nullptr);
  windows.queue.runUntilIdle();
  ASSERT_EQ(undo.undoActionNames().size(), 2u);

  // Removal goes by target: the closing controller's step leaves, and the one registered for the
  // other window stays and can still be undone.
  windows.viewOf(*closing)->close();
  EXPECT_EQ(undo.undoActionNames(), std::vector<std::string>{"New Split"});
  undo.undo();
  EXPECT_EQ(staying->surfaceTree.get().root()->leaves().size(), 1u);
  undo.removeAllActions();
  // The manager is a local that is destroyed before the windows, so the installed pointer is
  // cleared while it is still valid.
  BaseTerminalController::installUndoManager(nullptr);
}

TEST(BaseTerminalControllerWindowDelegate, BecomingKeyWithTheFocusNowhereGivesItBackToTheFocusedPane) {
  for (const bool focusedView : {true, false}) {
    TerminalWindows windows;
    const auto controller = windows.open();
    windows.queue.runUntilIdle();
    auto port = std::make_shared<CountingFocusPort>();
    controller->focusedSurface()->focusPort = port;
    FakeTerminalWindowView& view = *windows.viewOf(*controller);
    view.focusedView = focusedView;
    // Takes the focus from the pane first, so that finding it focused at the end is the work of
    // windowDidBecomeKey.
    controller->windowDidResignKey();
    // The fake's key flag has to be set by hand before the posted sync runs, as that sync gives
    // the focus only to a pane in a key window.
    view.key = true;
    controller->windowDidBecomeKey();
    EXPECT_EQ(port->focused, 0) << "never at once";
    EXPECT_FALSE(controller->focusedSurface()->focused) << focusedView;
    windows.queue.advance(1s);
    // The widget is asked to take the focus only if no view in the window has it. The pane's own
    // focused flag comes back in both cases, because the sync is posted regardless.
    EXPECT_EQ(port->focused, focusedView ? 0 : 1) << focusedView;
    EXPECT_TRUE(controller->focusedSurface()->focused) << focusedView;
    controller->focusedSurface()->focusPort = nullptr;
  }
}

TEST(BaseTerminalControllerWindowDelegate, ResigningKeyUnfocusesEveryPaneAtOnce) {
  TerminalWindows windows;
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  view.key = true;
  controller->syncFocusToSurfaceTree();
  ASSERT_TRUE(controller->focusedSurface()->focused);
  view.key = false;
  controller->windowDidResignKey();
  // The queue is not drained here: resigning key syncs directly, while becoming key posts its sync
  // for a later turn.
  EXPECT_FALSE(controller->focusedSurface()->focused);
}

TEST(BaseTerminalControllerWindowDelegate, MovesRememberTheFrameAndItsScreenButNotOffEveryScreen) {
  TerminalWindows windows;
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  view.windowFrame = {{100, 50}, {640, 480}};
  controller->windowDidMove();
  ASSERT_TRUE(controller->savedFrame);
  EXPECT_EQ(controller->savedFrame->window, view.windowFrame);
  EXPECT_EQ(controller->savedFrame->screen, windows.desktop.screenList.front().visibleFrame);

  // Off every screen there is no visible frame to store, so saveFrame leaves nothing, not even the
  // frame remembered from the move above.
  view.onScreen.reset();
  controller->windowDidResize();
  EXPECT_FALSE(controller->savedFrame);
}

}  // namespace
}  // namespace vorlix
