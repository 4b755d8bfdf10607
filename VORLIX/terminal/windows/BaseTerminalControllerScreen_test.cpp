/*
 * Runs a controller over a fake window view and checks how it fits the window to the screen,
 * toggles the background's opacity, resizes in cells and picks the panes that hear of modifier
 * keys. Each test sets the fake's state, calls the controller or posts a notification, then reads
 * back what the view or the controller holds. The table tests open a new TerminalWindows for each
 * row, so no saved frame or toggled flag carries over to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

using testing::FakeTerminalWindowView;
using testing::TerminalWindows;

// The fixture's screen shows 1440 × 870 from the origin: its panel is on top.
TEST(BaseTerminalControllerScreen, AWindowOverTheLeftOrBottomEdgeComesBackUnlessLastPutThere) {
  // An empty `saved` stands for a window with no remembered frame, so nothing excuses it from
  // being moved back.
  struct Case {
    const char* name;
    Rect frame;
    std::optional<Rect> saved;
    Rect fitted;
  };
  const Rect screen{{0, 0}, {1440, 870}};
  // Only the left and bottom edges move the origin. The 2000 × 1000 window at (1000, 500) shrinks
  // to 1440 × 870 but keeps its origin, though it still hangs over the right and top. The axes are
  // judged apart: with a saved origin of (-100, 10), x stays at -100 because -100 < 0, while y
  // goes from -50 to 0 because 10 was not below the screen.
  const Case cases[] = {
      {"inside", {{100, 100}, {800, 600}}, std::nullopt, {{100, 100}, {800, 600}}},
      {"left of it", {{-100, 100}, {800, 600}}, std::nullopt, {{0, 100}, {800, 600}}},
      {"below it", {{100, -50}, {800, 600}}, std::nullopt, {{100, 0}, {800, 600}}},
      {"larger, over the right and top", {{1000, 500}, {2000, 1000}}, std::nullopt, {{1000, 500}, {1440, 870}}},
      {"larger, over the left and bottom", {{-100, -50}, {2000, 1000}}, std::nullopt, {{0, 0}, {1440, 870}}},
      {"left, last put left", {{-100, 100}, {800, 600}}, Rect{{-100, 100}, {800, 600}}, {{-100, 100}, {800, 600}}},
      {"below, last put below", {{100, -50}, {800, 600}}, Rect{{100, -50}, {800, 600}}, {{100, -50}, {800, 600}}},
      {"both, last put left only", {{-100, -50}, {800, 600}}, Rect{{-100, 10}, {800, 600}}, {{-100, 0}, {800, 600}}},
      {"left, last put inside", {{-100, 100}, {800, 600}}, Rect{{10, 10}, {800, 600}}, {{0, 100}, {800, 600}}},
  };
  for (const Case& test : cases) {
    TerminalWindows windows;
    const auto controller = windows.open();
    FakeTerminalWindowView& view = *windows.viewOf(*controller);
    // fitWindowToScreen returns early for a hidden window, so the fake has to be visible before
    // the call.
    view.visible = true;
    view.windowFrame = test.frame;
    // The saved window frame is compared with the screen saved beside it, not with the present
    // one; here both are the same 1440 × 870.
    if (test.saved) controller->savedFrame = BaseTerminalController::SavedFrame{*test.saved, screen};
    controller->fitWindowToScreen();
    EXPECT_EQ(view.frame(), test.fitted) << test.name;
  }
}

TEST(BaseTerminalControllerScreen, HiddenFullscreenOrScreenlessWindowsStayWhereTheyAre) {
  struct Case {
    const char* name;
    bool visible;
    bool fullScreen;
    bool onScreen;
  };
  for (const Case& test : {Case{"hidden", false, false, true}, Case{"fullscreen", true, true, true},
                           Case{"off every screen", true, false, false}}) {
    TerminalWindows windows;
    const auto controller = windows.open();
    FakeTerminalWindowView& view = *windows.viewOf(*controller);
    view.visible = test.visible;
    view.fullScreen = test.fullScreen;
    if (!test.onScreen) view.onScreen.reset();
    // The frame hangs over both edges that matter, so a fit that got past the guard would have to
    // move it.
    view.windowFrame = {{-100, -100}, {800, 600}};
    // Counted after the setup, so only a frame set by the call below can change the number.
    const int framesBefore = view.setFrames;
    controller->fitWindowToScreen();
    EXPECT_EQ(view.setFrames, framesBefore) << test.name;
  }
}

TEST(BaseTerminalControllerScreen, AScreenChangeFitsEveryWindowAgain) {
  TerminalWindows windows;
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  view.visible = true;
  view.windowFrame = {{-100, 100}, {800, 600}};
  // The fit is not called directly: the test relies on the controller listening for this
  // notification, and on the handler having run by the time post returns.
  NotificationCenter::shared().post(WindowSystem::screensDidChange);
  EXPECT_EQ(view.frame().origin, (Point{0, 100}));
}

TEST(BaseTerminalControllerScreen, OnlyATranslucentBackgroundOutsideFullscreenToggles) {
  struct Case {
    const char* config;
    bool fullScreen;
    bool opaqueAfter;
  };
  // Opacity 1 is refused because there is nothing to toggle, and 0.8 in fullscreen because of the
  // window's state; both leave the flag false.
  const Case cases[] = {
      {"background-opacity = 0.8\n", false, true},
      {"background-opacity = 1\n", false, false},
      {"background-opacity = 0.8\n", true, false},
  };
  for (const Case& test : cases) {
    TerminalWindows windows(test.config);
    const auto controller = windows.open();
    windows.viewOf(*controller)->fullScreen = test.fullScreen;
    controller->toggleBackgroundOpacity();
    EXPECT_EQ(controller->isBackgroundOpaque, test.opaqueAfter) << test.config << test.fullScreen;
    // The core's action reaches the controller through the pane's context.
    controller->focusedSurface()->windowContext->toggleBackgroundOpacity();
    // False in each row, for two reasons: the 0.8 window outside fullscreen was switched on above
    // and is switched back here, while the other two rows are refused both times.
    EXPECT_FALSE(controller->isBackgroundOpaque) << test.config << test.fullScreen;
  }
}

TEST(BaseTerminalControllerScreen, WithStepResizeTheWindowResizesInWholeCells) {
  struct Case {
    const char* config;
    Size cell;
    std::optional<Size> increments;
  };
  // A zero width and a zero height get a row each, since either one alone must keep the increments
  // from being set.
  const Case cases[] = {
      {"window-step-resize = true\n", {9, 18}, Size{9, 18}},
      {"window-step-resize = true\n", {0, 18}, std::nullopt},
      {"window-step-resize = true\n", {9, 0}, std::nullopt},
      {"window-step-resize = false\n", {9, 18}, std::nullopt},
  };
  for (const Case& test : cases) {
    TerminalWindows windows(test.config);
    const auto controller = windows.open();
    controller->cellSizeDidChange(test.cell);
    EXPECT_EQ(windows.viewOf(*controller)->contentResizeIncrements, test.increments)
        << test.config << test.cell.width << "x" << test.cell.height;
  }
}

TEST(BaseTerminalControllerFocus, ModifierChangesReachThePanesTheWindowSystemDoesNot) {
  TerminalWindows windows;
  SurfaceTree tree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                SurfaceTree::Node::makeLeaf(windows.pane()),
                                                SurfaceTree::Node::makeLeaf(windows.pane())),
                   nullptr);
  const auto controller = windows.open(std::nullopt, std::move(tree));
  const auto other = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  const std::shared_ptr<SurfaceViewModel> second = controller->surfaceTree.get().surfaceAt(1);
  // The first pane is made the focused one, so the two lists below differ by exactly that pane.
  controller->focusedSurfaceDidChange(first);
  using Panes = std::vector<std::shared_ptr<SurfaceViewModel>>;

  windows.desktop.main = windows.viewOf(*controller);
  EXPECT_EQ(controller->flagsChangedReceivers(), Panes{second});
  // With another window as main, the focused pane gets no key change of its own, so it joins the
  // list, in tree order.
  windows.desktop.main = windows.viewOf(*other);
  EXPECT_EQ(controller->flagsChangedReceivers(), (Panes{first, second}));

  KeyInput leftShift;
  leftShift.keycode = 50;
  leftShift.mods = Input::Mods{Input::Mods::shift};
  const BaseTerminalController::FlagsChangedEvent shift{leftShift, Input::Action::press};
  // The event has to come back unchanged, since forwarding only passes a copy of the news to the
  // panes and does not use the event up.
  const BaseTerminalController::FlagsChangedEvent passed = controller->forwardFlagsChanged(shift);
  EXPECT_EQ(passed.key.keycode, 50u);
  EXPECT_EQ(passed.action, Input::Action::press);
}

}  // namespace
}  // namespace vorlix
