#include "terminal/quick/QuickTerminalController.h"

#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/NotificationCenter.h"
#include "base/testing/NotificationRecorder.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/testing/QuickTerminals.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Position = QuickTerminalPosition;

// A quick terminal of the test's configuration and position.
class QuickTerminal : public testing::QuickTerminals {
 public:
  explicit QuickTerminal(std::string_view config = "", Position position = Position::top,
                         std::optional<QuickTerminalRestorableState> restoring = std::nullopt)
      : QuickTerminals(config) {
    // Only the controller is made here; its window and panes wait for the first show.
    make(position, std::move(restoring));
  }
};

using testing::type;

// Follows one full cycle and looks at the state between the steps, where the order of ordering in,
// sliding and ordering out shows.
TEST(QuickTerminalController, AShowSlidesDownFromTheTopAndAHideSlidesBackAndOrdersOut) {
  QuickTerminal quick;
  testing::NotificationRecorder posted({QuickTerminalController::didChangeVisibility});
  quick.controller->toggle();
  ASSERT_NE(quick.view, nullptr);
  EXPECT_TRUE(quick.controller->visible());
  // One post, although loading the window calls show() from within show().
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].sender, quick.controller.get());
  EXPECT_EQ(quick.view->contents, 1);
  ASSERT_NE(quick.onlyPane(), nullptr);
  // It starts above the screen, transparent, and slides to rest below its top.
  EXPECT_EQ(quick.view->windowFrame, (Rect{{0, 1000}, {1600, 400}}));
  EXPECT_EQ(quick.view->alpha, 0);
  EXPECT_EQ(quick.view->windowLevel, WindowLevel::floating);
  ASSERT_TRUE(quick.view->running);
  EXPECT_EQ(quick.view->running->frame, (Rect{{0, 600}, {1600, 400}}));
  EXPECT_DOUBLE_EQ(quick.view->running->duration.count(), 0.2);
  // Ordering the window front is posted by the show, so it takes effect only once the queue runs.
  quick.windows.queue.runUntilIdle();
  EXPECT_TRUE(quick.view->visible);
  quick.view->finishAnimation();
  // The end of the slide posts its work too; this second run is what gives the window the
  // keyboard.
  quick.windows.queue.runUntilIdle();
  EXPECT_EQ(quick.view->alpha, 1);
  EXPECT_TRUE(quick.view->key);

  quick.controller->toggle();
  EXPECT_FALSE(quick.controller->visible());
  EXPECT_EQ(posted.posted().size(), 2u);
  ASSERT_TRUE(quick.view->running);
  EXPECT_EQ(quick.view->running->frame, (Rect{{0, 1000}, {1600, 400}}));
  EXPECT_EQ(quick.view->running->alpha, 0);
  EXPECT_EQ(quick.view->orderOuts, 0);
  // No queue run is needed after this: the end of a slide out orders the window out directly.
  quick.view->finishAnimation();
  EXPECT_EQ(quick.view->orderOuts, 1);
  EXPECT_FALSE(quick.view->visible);
  // The pane stays for the next show.
  EXPECT_NE(quick.onlyPane(), nullptr);
}

// The first hide comes before the queue has run, so the pending request to order the window front
// must notice that it is no longer wanted.
TEST(QuickTerminalController, AToggleDuringASlideTakesEffectAtOnce) {
  QuickTerminal quick;
  quick.controller->show();
  quick.controller->toggle();
  EXPECT_FALSE(quick.controller->visible());
  quick.windows.queue.runUntilIdle();
  // Sliding out, then back in before the slide ended: it stays shown.
  quick.controller->toggle();
  EXPECT_TRUE(quick.controller->visible());
  quick.windows.queue.runUntilIdle();
  quick.view->finishAnimation();
  quick.windows.queue.runUntilIdle();
  EXPECT_TRUE(quick.view->visible);
  EXPECT_EQ(quick.view->windowFrame, (Rect{{0, 600}, {1600, 400}}));
}

// The window is shown fully each time, so that it has the keyboard to lose; resignKey() then
// stands for another window taking it.
TEST(QuickTerminalController, LosingTheKeyboardHidesItUnlessASheetIsAttachedOrAutohideIsOff) {
  struct Case {
    const char* what;
    std::string_view config;
    bool sheet;
    bool staysShown;
  };
  const Case cases[] = {
      {"autohide", "", false, false},
      {"a sheet attached", "", true, true},
      {"autohide off", "quick-terminal-autohide = false", false, true},
  };
  for (const Case& test : cases) {
    QuickTerminal quick(test.config);
    quick.showFully();
    quick.view->attachedSheet = test.sheet;
    quick.view->resignKey();
    EXPECT_EQ(quick.controller->visible(), test.staysShown) << test.what;
  }
}

TEST(QuickTerminalController, ItsFirstPaneCarriesTheQuickTerminalsEnvironment) {
  QuickTerminal quick("command = /bin/sh");
  quick.showFully();
  // The typed line holds the variable's name and not its value, so "QT=1" can appear only if the
  // shell expanded it.
  type(*quick.onlyPane(), "echo QT=$NIMBREL_QUICK_TERMINAL\r");
  EXPECT_TRUE(quick.paneShows("QT=1"));
}

// Covers both ends of the last pane: closed while its shell runs, it is kept and only hidden;
// after the shell exits, it leaves the tree and the next show makes another.
TEST(QuickTerminalController, ClosingTheLastRunningPaneHidesItAndAnExitedOneLeavesForAFreshOne) {
  // A shell that ends at once is no failure to start here.
  QuickTerminal quick("command = /bin/sh\nabnormal-command-exit-runtime = 0");
  quick.showFully();
  const std::shared_ptr<SurfaceViewModel> first = quick.onlyPane();
  ASSERT_NE(first->surface(), nullptr);
  const auto close = [&](const std::shared_ptr<SurfaceViewModel>& pane) {
    NotificationCenter::shared().post(Notifications::closeSurface, pane.get(),
                                      {{std::string(UserInfoKeys::processAlive), true}});
    quick.windows.queue.runUntilIdle();
  };
  close(first);
  EXPECT_FALSE(quick.controller->visible());
  // The same pane object is still there, with its process running, as the next check confirms.
  EXPECT_EQ(quick.onlyPane(), first);
  EXPECT_FALSE(nimbrel_surface_process_exited(first->surface()));

  quick.showFully();
  // Running for a while: an exit within the millisecond the shell started
  // in would count as a failure to start even here.
  type(*first, "echo up-$((6*7))\r");
  // The typed text contains the sum and not its result, so finding 42 proves that the shell is up
  // and has run a command.
  ASSERT_TRUE(quick.paneShows("up-42"));
  type(*first, "exit\r");
  // The exit reaches the controller some time later, so the queue is run until the tree empties.
  // That also hides the window, without a call to hide().
  ASSERT_TRUE(quick.windows.queue.runUntil([&] { return quick.controller->surfaceTree.get().isEmpty(); }))
      << "the exited shell's pane is still there: " << testing::viewportText(first->surface())
      << nimbrel_surface_process_exited(first->surface());
  EXPECT_FALSE(quick.controller->visible());
  quick.showFully();
  ASSERT_NE(quick.onlyPane(), nullptr);
  // `first` still holds the old pane, so its address cannot be reused and a different pointer
  // means a different pane.
  EXPECT_NE(quick.onlyPane(), first);
  type(*quick.onlyPane(), "echo QT=$NIMBREL_QUICK_TERMINAL\r");
  EXPECT_TRUE(quick.paneShows("QT=1"));
}

// The sender belongs to another window, which shows that this request is not filtered by pane.
TEST(QuickTerminalController, TheCoresCloseWindowRequestFromAnyPaneHidesIt) {
  QuickTerminal quick;
  quick.showFully();
  const std::shared_ptr<SurfaceViewModel> elsewhere = quick.windows.pane();
  NotificationCenter::shared().post(Notifications::closeWindow, elsewhere.get());
  EXPECT_FALSE(quick.controller->visible());
  EXPECT_NE(quick.onlyPane(), nullptr);
}

// A foreign pane's request comes first and must raise no sheet; only then does the terminal's own
// pane ask.
TEST(QuickTerminalController, ANewTabFromItsPaneIsRefusedWithASheet) {
  QuickTerminal quick;
  quick.showFully();
  const std::shared_ptr<SurfaceViewModel> elsewhere = quick.windows.pane();
  NotificationCenter::shared().post(Notifications::newTab, elsewhere.get());
  EXPECT_TRUE(quick.view->warnings.empty());
  NotificationCenter::shared().post(Notifications::newTab, quick.onlyPane().get());
  quick.windows.queue.runUntilIdle();
  EXPECT_EQ(quick.view->warnings, (std::vector<std::pair<std::string, std::string>>{
                                      {"Cannot Create New Tab", "Tabs aren't supported in the Quick Terminal."}}));
  // The refusal must not open an ordinary terminal window instead, nor add a pane.
  EXPECT_TRUE(TerminalController::all().empty());
  EXPECT_EQ(quick.controller->panes().size(), 1u);
}

TEST(QuickTerminalController, FullscreenIsNeverTheNativeOne) {
  for (const bool active : {true, false}) {
    QuickTerminal quick;
    quick.showFully();
    // Set after the show, because the end of a slide in activates an inactive application and
    // could undo the setting.
    quick.windows.desktop.active = active;
    // The sender has to be the focused pane, which the only pane is; other senders are ignored.
    NotificationCenter::shared().post(Notifications::toggleFullscreen, quick.onlyPane().get());
    ASSERT_NE(quick.controller->fullscreenStyle, nullptr);
    EXPECT_EQ(quick.controller->fullscreenStyle->fullscreenMode(),
              active ? FullscreenMode::nonNative : FullscreenMode::nonNativeVisibleMenu);
  }
}

// The size given is kept and only the origin is corrected. At the top, x = (1600 - 1000) / 2 = 300
// and y = 1000 - 500 = 500; at the left, x stays 0 and y = (1000 - 800) / 2 = 100.
TEST(QuickTerminalController, AResizedWindowKeepsItsEdgeAndIsRecentredAlongIt) {
  struct Case {
    Position position;
    Rect resized;
    Rect expected;
  };
  const Case cases[] = {
      // Dragged by its bottom edge: the top stays at the screen's top.
      {Position::top, {{0, 500}, {1000, 500}}, {{300, 500}, {1000, 500}}},
      {Position::left, {{0, 0}, {600, 800}}, {{0, 100}, {600, 800}}},
  };
  for (const Case& test : cases) {
    QuickTerminal quick("", test.position);
    quick.showFully();
    quick.view->setFrame(test.resized, true);
    EXPECT_EQ(quick.view->windowFrame, test.expected) << rawValue(test.position);
  }
}

// Hiding saves the size for the display and the next show takes it up, centred again at x = 300.
TEST(QuickTerminalController, AResizedSizeComesBackUntilTheScreensScaleChanges) {
  QuickTerminal quick;
  quick.showFully();
  quick.view->setFrame({{0, 500}, {1000, 500}}, true);
  quick.hideFully();
  quick.showFully();
  EXPECT_EQ(quick.view->windowFrame, (Rect{{300, 500}, {1000, 500}}));
  quick.hideFully();
  // The scale changes while the window is hidden, after the save, so the entry no longer fits and
  // the configured 1600 by 400 returns.
  quick.desktop.screens.front().scale = 2;
  quick.showFully();
  EXPECT_EQ(quick.view->windowFrame, (Rect{{0, 600}, {1600, 400}}));
}

// With the screen chosen by the mouse and no pointer on it, the controller turns visible, posts
// and makes its pane, but begins no slide.
TEST(QuickTerminalController, WithoutItsScreenItStaysOrderedOutWhileVisible) {
  QuickTerminal quick("quick-terminal-screen = mouse");
  testing::NotificationRecorder posted({QuickTerminalController::didChangeVisibility});
  quick.controller->toggle();
  quick.windows.queue.runUntilIdle();
  EXPECT_TRUE(quick.controller->visible());
  EXPECT_EQ(posted.posted().size(), 1u);
  EXPECT_NE(quick.onlyPane(), nullptr);
  EXPECT_FALSE(quick.view->visible);
  EXPECT_FALSE(quick.view->running);
  quick.controller->toggle();
  EXPECT_FALSE(quick.controller->visible());
  // Over the screen, it shows there.
  quick.desktop.pointerAt = Point{800, 500};
  // The point (800, 500) lies inside the 1600 by 1000 screen, so a display is found this time.
  quick.showFully();
  EXPECT_TRUE(quick.view->visible);
}

// The first terminal is gone before the second is made, so what the second shows can come only
// from the saved state.
TEST(QuickTerminalController, ARestoredOneStartsFromItsSavedPanesAndFocus) {
  std::optional<QuickTerminalRestorableState> saved;
  {
    QuickTerminal first;
    first.showFully();
    first.controller->newSplit(*first.onlyPane(), SplitInsertDirection::right);
    first.windows.queue.runUntilIdle();
    const std::shared_ptr<SurfaceViewModel> right = first.controller->surfaceTree.get().surfaceAt(1);
    // Focuses the second pane on purpose: the first is the fallback when no saved id matches, and
    // would prove nothing about the saved focus.
    first.controller->focusedSurfaceDidChange(right);
    first.view->setFrame({{0, 500}, {1000, 500}}, true);
    // Puts the resized frame into the cache without a hide, so that the state taken next includes
    // it.
    first.controller->saveScreenState(true);
    saved = first.controller->restorableState();
    EXPECT_EQ(saved->focusedSurface, right->id.string());
  }
  QuickTerminal quick("", Position::top, saved);
  // Saved panes are not started at creation but at the first show.
  EXPECT_TRUE(quick.controller->surfaceTree.get().isEmpty());
  quick.showFully();
  const std::vector<std::shared_ptr<SurfaceViewModel>> panes = quick.controller->panes();
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(quick.controller->focusedSurface(), panes[1]);
  EXPECT_EQ(panes[1]->id.string(), *saved->focusedSurface);
  // The size travels in the saved screen entries; the default would have been 1600 by 400.
  EXPECT_EQ(quick.view->windowFrame.size, (Size{1000, 500}));
}

}  // namespace
}  // namespace vorlix
