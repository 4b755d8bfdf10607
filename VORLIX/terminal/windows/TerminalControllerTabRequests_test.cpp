/*
 * Checks how a terminal controller answers requests posted by its panes (move a tab, go to a tab,
 * reset the size, toggle fullscreen) and when it enables two menu items. The tests open fake
 * windows, post a notification with a pane as the sender, then compare the tab group, the window
 * frame or the fullscreen counters. The sender ties a request to a window, so some tests also post
 * from a pane that belongs elsewhere or nowhere. ThreeTabs supplies the shared group and names its
 * tabs by the order they were opened in, not by their present position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/testing/LogCapture.h"
#include "bridge/ActionNames.h"
#include "bridge/BridgeTypes.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;
using Controller = std::shared_ptr<TerminalController>;

// Three windows as the tabs of one group, in order.
struct ThreeTabs {
  // Chaining each window above the previous one gives the group the order 0, 1, 2, which the
  // expected orders below start from.
  explicit ThreeTabs(TerminalWindows& windows) : windows(windows) {
    for (int tab = 0; tab < 3; ++tab) tabs.push_back(windows.open());
    view(0).addTabbedWindow(view(1), TabOrdering::above);
    view(1).addTabbedWindow(view(2), TabOrdering::above);
  }
  testing::FakeTerminalWindowView& view(std::size_t tab) const { return *windows.viewOf(*tabs[tab]); }
  TabGroup& group() const { return *view(0).tabGroup(); }
  // Indices mean opening order, so {0, 2, 1} reads as first, third, second opened even after tabs
  // have moved.
  std::vector<WindowId> order(const std::vector<std::size_t>& tabOrder) const {
    std::vector<WindowId> ids;
    for (const std::size_t tab : tabOrder) ids.push_back(view(tab).id());
    return ids;
  }
  void select(std::size_t tab) const { group().select(view(tab).id()); }
  // Posted by the focused pane of `tab`'s window.
  void post(std::string_view name, std::size_t tab, const UserInfo& info = {}) const {
    NotificationCenter::shared().post(name, tabs[tab]->focusedSurface().get(), info);
  }

  // Held by reference: the TerminalWindows must be declared before this struct and outlive it.
  TerminalWindows& windows;
  std::vector<Controller> tabs;
};

// The payload is keyed by the notification's own name.
UserInfo moveBy(std::int64_t amount) { return {{std::string(Notifications::moveTab), Action::MoveTab{amount}}}; }
UserInfo gotoTab(std::int32_t target) { return {{std::string(Notifications::gotoTab), target}}; }

TEST(ControllerTabRequests, AMoveStopsAtTheEndsAndSelectsTheMovedTab) {
  struct Case {
    std::size_t from;
    std::int64_t amount;
    std::vector<std::size_t> order;
  };
  // With three tabs, moving tab 1 by 5 stops at the last place and gives 0, 2, 1, while moving tab
  // 2 by -9 stops at the front and gives 2, 0, 1. A move of -1 from the front and a move of 0 keep
  // the order.
  const Case cases[] = {
      {1, 5, {0, 2, 1}}, {0, -1, {0, 1, 2}}, {2, -1, {0, 2, 1}}, {2, -9, {2, 0, 1}}, {0, 1, {1, 0, 2}}, {1, 0, {0, 1, 2}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.from << " by " << row.amount);
    TerminalWindows windows;
    const ThreeTabs three(windows);
    three.select(row.from);
    three.post(Notifications::moveTab, row.from, moveBy(row.amount));
    EXPECT_EQ(three.group().windows(), three.order(row.order));
    EXPECT_EQ(three.group().selectedWindow(), three.view(row.from).id());
  }
}

TEST(ControllerTabRequests, GoToTabCountsFromOneAndWraps) {
  struct Case {
    std::int32_t target;
    std::size_t selected;
    std::size_t expected;
  };
  // Targets are one-based: 2 selects index 1, and 9 is beyond the end, so it lands on the last
  // tab, index 2. Next from index 2 wraps to 0 and previous from 0 wraps to 2. The targets 0 and
  // -4 leave the selection on index 1.
  const Case cases[] = {
      {9, 0, 2}, {2, 0, 1}, {NIMBREL_GOTO_TAB_NEXT, 2, 0}, {NIMBREL_GOTO_TAB_NEXT, 0, 1},
      {NIMBREL_GOTO_TAB_PREVIOUS, 0, 2}, {NIMBREL_GOTO_TAB_LAST, 0, 2}, {0, 1, 1}, {-4, 1, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.target << " from " << row.selected);
    TerminalWindows windows;
    const ThreeTabs three(windows);
    three.select(row.selected);
    three.post(Notifications::gotoTab, row.selected, gotoTab(row.target));
    EXPECT_EQ(three.group().selectedWindow(), three.view(row.expected).id());
    // The target window becomes key only if the selection really moved; rows that stay where they
    // were must not touch it.
    EXPECT_EQ(three.view(row.expected).key, row.expected != row.selected);
  }
}

TEST(ControllerTabRequests, AnotherWindowsPaneChangesNothing) {
  TerminalWindows windows;
  const ThreeTabs three(windows);
  const Controller other = windows.open();
  // The middle tab makes a stray request visible: a move by 1 would give 0, 2, 1, and going to tab
  // 1 would select index 0.
  three.select(1);
  NotificationCenter::shared().post(Notifications::moveTab, other->focusedSurface().get(), moveBy(1));
  NotificationCenter::shared().post(Notifications::gotoTab, other->focusedSurface().get(), gotoTab(1));
  // This pane was put in no window, so no controller should claim it.
  NotificationCenter::shared().post(Notifications::moveTab, windows.pane().get(), moveBy(1));
  EXPECT_EQ(three.group().windows(), three.order({0, 1, 2}));
  EXPECT_EQ(three.group().selectedWindow(), three.view(1).id());
}

TEST(ControllerTabRequests, AnyPaneOfTheWindowResetsItsSize) {
  // Maximizing gives the window a default size to return to: the visible frame of the screen.
  TerminalWindows windows("maximize = true\n");
  const SurfaceTree tree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                      SurfaceTree::Node::makeLeaf(windows.pane()),
                                                      SurfaceTree::Node::makeLeaf(windows.pane())),
                         nullptr);
  const Controller controller = windows.open(std::nullopt, tree);
  // Focus goes to the first pane so that the request from the second one shows that focus is not
  // required.
  controller->focusedSurfaceDidChange(tree.surfaceAt(0));
  testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
  const Rect visible = windows.desktop.screenList.front().visibleFrame;
  // Moved away from the maximized frame it opened with.
  view.windowFrame = {{40, 40}, {800, 600}};
  // A pane outside the window's tree comes first and must leave the frame alone; otherwise the
  // check after it would prove nothing.
  NotificationCenter::shared().post(Notifications::resetWindowSize, windows.pane().get());
  EXPECT_NE(view.windowFrame, visible);
  NotificationCenter::shared().post(Notifications::resetWindowSize, tree.surfaceAt(1).get());
  EXPECT_EQ(view.windowFrame, visible);
}

TEST(ControllerTabRequests, AToggleWithoutAModeIsLoggedOnceAndChangesNothing) {
  TerminalWindows windows;
  const Controller controller = windows.open();
  const Controller other = windows.open();
  // Capturing starts after both windows are open, and the whole list of lines is compared, so a
  // second message would fail the test.
  const testing::LogCapture log;
  NotificationCenter::shared().post(Notifications::toggleFullscreen, controller->focusedSurface().get());
  windows.queue.runUntilIdle();
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"error (nimbrel): no fullscreen mode specified or invalid mode, doing nothing"});
  EXPECT_EQ(windows.viewOf(*controller)->fullscreen->nativeToggles(), 0);

  // The same request with a mode goes through, and only in the window whose pane sent it.
  const UserInfo native{{std::string(Notifications::toggleFullscreen), FullscreenMode(FullscreenMode::native)}};
  NotificationCenter::shared().post(Notifications::toggleFullscreen, controller->focusedSurface().get(), native);
  EXPECT_EQ(windows.viewOf(*controller)->fullscreen->nativeToggles(), 1);
  EXPECT_EQ(windows.viewOf(*other)->fullscreen->nativeToggles(), 0);
}

TEST(ControllerMenuValidation, ClosingTabsToTheRightNeedsOneThere) {
  TerminalWindows windows;
  const ThreeTabs three(windows);
  const Controller alone = windows.open();
  // The item carries just its action, so the answer depends on where the asked controller's tab
  // stands: the last tab and a window outside the group have nothing to their right.
  MenuItem item{.action = "closeTabsOnTheRight:"};
  EXPECT_TRUE(three.tabs[0]->validateMenuItem(item));
  EXPECT_TRUE(three.tabs[1]->validateMenuItem(item));
  EXPECT_FALSE(three.tabs[2]->validateMenuItem(item));
  EXPECT_FALSE(alone->validateMenuItem(item));
}

TEST(ControllerMenuValidation, TheDefaultSizeIsOfferedOnlyOutsideFullscreenAndAwayFromIt) {
  TerminalWindows windows("maximize = true\n");
  const Controller controller = windows.open();
  testing::FakeTerminalWindowView& view = *windows.viewOf(*controller);
  view.windowFrame = {{40, 40}, {800, 600}};
  MenuItem item{.action = "returnToDefaultSize:"};
  EXPECT_TRUE(controller->validateMenuItem(item));

  // Set straight on the view, so this covers a window that is fullscreen without the controller
  // having toggled it.
  view.fullScreen = true;
  EXPECT_FALSE(controller->validateMenuItem(item));
  view.fullScreen = false;

  // Non-native fullscreen goes through the controller, and the queue has to run before the answer
  // is checked, both on entering and on leaving.
  controller->toggleFullscreen(FullscreenMode::nonNative);
  windows.queue.runUntilIdle();
  EXPECT_FALSE(controller->validateMenuItem(item));
  controller->toggleFullscreen(FullscreenMode::nonNative);
  windows.queue.runUntilIdle();
  EXPECT_TRUE(controller->validateMenuItem(item));

  // The window now has its default frame, so there is nothing left to return to.
  controller->returnToDefaultSize();
  EXPECT_FALSE(controller->validateMenuItem(item));

  // Without the maximize setting this window has no default size, so the item is off from the
  // start.
  TerminalWindows unsized;
  EXPECT_FALSE(unsized.open()->validateMenuItem(item));
}

}  // namespace
}  // namespace vorlix
