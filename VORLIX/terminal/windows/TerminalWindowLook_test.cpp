/*
 * Opens terminal controllers on fake window views and checks what reaches the view: background,
 * chrome colour and darkness, position on showing, and silence after closing. The configuration
 * text sets the starting look, syncAppearance or a focus change makes the controller work it out
 * again, and the fake records the result. Visibility and full screen are plain fields of the fake,
 * so changing one has no effect on the look until the controller is asked again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::FakeTerminalWindowView;
using testing::TerminalWindows;

TEST(TerminalWindowLook, ASeeThroughBackgroundTurnsOpaqueInFullScreen) {
  TerminalWindows windows("background = #336699\nbackground-opacity = 0.5\n");
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  // The background is applied just to a visible window, so without this line the checks below
  // would see no new one.
  view.visible = true;
  controller->syncAppearance();
  EXPECT_FALSE(view.background.opaque);
  EXPECT_EQ(view.background.color, (Rgba{1, 1, 1, 0.001}));
  EXPECT_TRUE(view.background.appliesBlur);

  view.fullScreen = true;
  controller->syncAppearance();
  EXPECT_TRUE(view.background.opaque);
  EXPECT_EQ(view.background.color.hexString(), "#336699");
  EXPECT_EQ(view.background.color.alpha, 1);
}

TEST(TerminalWindowLook, AHiddenWindowKeepsItsBackgroundButItsChromeFollows) {
  TerminalWindows windows("background = #e0e0e0\n");
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  // Opening may already have shown a background, so the test compares with the count so far
  // instead of zero.
  const int shownBefore = view.backgroundsShown;
  controller->syncAppearance();
  EXPECT_EQ(view.backgroundsShown, shownBefore);
  ASSERT_TRUE(view.chrome);
  EXPECT_EQ(view.chrome->background.hexString(), "#E0E0E0");
  EXPECT_FALSE(view.chrome->dark);
  EXPECT_TRUE(view.lastSurfaceConfig());
}

TEST(TerminalWindowLook, TheChromeTakesTheTopPanesReportedColourWhenTheFocusIsBelowIt) {
  TerminalWindows windows("background = #000000\n");
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  const std::shared_ptr<SurfaceViewModel> top = controller->surfaceTree.get().surfaceAt(0);
  // Splitting downwards leaves the new pane away from the top edge, so focusing it must not make
  // it the window's background pane.
  const std::shared_ptr<SurfaceViewModel> bottom = controller->newSplit(*top, SplitInsertDirection::down);
  ASSERT_NE(bottom, nullptr);
  // A colour reported by the pane takes the place of the configured black.
  top->backgroundState.backgroundColor.set(Rgba{0.9, 0.9, 0.9});
  controller->focusedSurfaceDidChange(bottom);
  ASSERT_TRUE(view.chrome);
  EXPECT_FALSE(view.chrome->dark) << "the light top pane, not the black focused one";

  // The colours are swapped, light below and dark on top, so dark chrome can now come only from
  // the top pane.
  bottom->backgroundState.backgroundColor.set(Rgba{0.9, 0.9, 0.9});
  top->backgroundState.backgroundColor.set(Rgba{0.1, 0.1, 0.1});
  controller->focusedSurfaceDidChange(top);
  EXPECT_TRUE(view.chrome->dark);
}

TEST(TerminalWindowLook, ShowingPlacesTheWindowAtTheConfiguredOffsetInsteadOfCentringIt) {
  // The second row asks for 5000 down, far below the screen, and stops at y = 0. The third gives
  // one offset, which is not a position, so the window is centred.
  const struct {
    const char* config;
    bool placed;
    Point origin;
  } cases[] = {
      {"window-position-x = 0\nwindow-position-y = 0\n", true, {0, 870 - 600}},
      {"window-position-x = 40\nwindow-position-y = 5000\n", true, {40, 0}},
      {"window-position-x = 40\n", false, {}},
  };
  for (const auto& c : cases) {
    TerminalWindows windows(c.config);
    Defaults defaults(windows.folder.path() / "defaults");
    const auto controller = windows.open();
    FakeTerminalWindowView& view = *windows.viewOf(*controller);
    // The size must be set before showing, because the height enters the origin: 870 - 0 - 600 =
    // 270 in the first row.
    view.windowFrame.size = {800, 600};
    controller->showWindow(defaults);
    EXPECT_EQ(view.centers, c.placed ? 0 : 1) << c.config;
    if (c.placed) {
      EXPECT_EQ(view.windowFrame.origin, c.origin) << c.config;
    }
  }
}

TEST(TerminalWindowLook, ClosingIsToldOnceTheWindowIsClosingAndStopsReapplyingTheLook) {
  TerminalWindows windows;
  const auto controller = windows.open();
  FakeTerminalWindowView& view = *windows.viewOf(*controller);
  controller->syncAppearance();
  std::vector<bool> closingWhenTold;
  // The callback notes the closing flag at the moment it is told, which proves the flag is set
  // before the notice goes out. It captures locals by reference, so it is removed again below.
  const ObserverToken observer = NotificationCenter::shared().addObserver(
      TerminalWindowView::willClose, static_cast<const PlatformWindow*>(&view),
      [&](const Notification&) { closingWhenTold.push_back(view.isClosing); });
  // Emptied so that a later value could come only from the look being applied again.
  view.chrome.reset();
  view.close();
  NotificationCenter::shared().removeObserver(observer);
  EXPECT_EQ(closingWhenTold, std::vector<bool>{true});
  // A tab group change after closing must leave the chrome empty.
  view.tabGroupDidChange();
  EXPECT_FALSE(view.chrome);
}

}  // namespace
}  // namespace vorlix
