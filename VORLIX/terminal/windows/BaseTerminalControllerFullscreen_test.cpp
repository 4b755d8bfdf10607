/*
 * Drives toggleFullscreen on windows opened over a fake desktop and checks which style the
 * controller holds, whether it is fullscreen, and where the update pill shows. The view's
 * abilities are set through prepare before open, because the native style and the first pill state
 * are settled while the window loads. Non-native changes are awaited by running the queue, while
 * native ones are reported by hand through the fake window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/FullscreenStyle.h"
#include "base/testing/FakeFullscreenWindow.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::FakeFullscreenWindow;
using testing::TerminalWindows;

// A controller without a style counts as not fullscreen, so this can be asked after a refused
// toggle as well.
bool inFullscreen(const BaseTerminalController& controller) {
  return controller.fullscreenStyle != nullptr && controller.fullscreenStyle->isFullscreen();
}

TEST(ControllerFullscreen, ALoadedWindowHasANativeStyleWhenItCanTakeOne) {
  for (const bool capable : {true, false}) {
    SCOPED_TRACE(capable);
    TerminalWindows windows;
    windows.prepare = [capable](testing::FakeTerminalWindowView& view) { view.fullscreenCapable = capable; };
    const auto controller = windows.open();
    ASSERT_EQ(controller->fullscreenStyle != nullptr, capable);
    if (capable) {
      EXPECT_EQ(controller->fullscreenStyle->fullscreenMode(), FullscreenMode::native);
    }
  }
}

// The update pill shows in the content while fullscreen, and outside it
// only where the title bar has no room for it.
TEST(ControllerFullscreen, TwoTogglesInOneModeEnterAndLeaveWithOneStyle) {
  for (const bool decorated : {true, false}) {
    SCOPED_TRACE(decorated);
    TerminalWindows windows;
    windows.prepare = [decorated](testing::FakeTerminalWindowView& view) { view.decorated = decorated; };
    const auto controller = windows.open();
    EXPECT_EQ(controller->updateOverlayIsVisible.get(), !decorated);

    controller->toggleFullscreen(FullscreenMode::nonNative);
    windows.queue.runUntilIdle();
    // Held to compare by identity below: a second toggle in the same mode makes another style but
    // discards it, so this very object must also do the leaving.
    const std::shared_ptr<FullscreenStyle> entered = controller->fullscreenStyle;
    ASSERT_TRUE(inFullscreen(*controller));
    EXPECT_EQ(entered->fullscreenMode(), FullscreenMode::nonNative);
    EXPECT_TRUE(controller->updateOverlayIsVisible.get());

    controller->toggleFullscreen(FullscreenMode::nonNative);
    windows.queue.runUntilIdle();
    EXPECT_FALSE(inFullscreen(*controller));
    EXPECT_EQ(controller->fullscreenStyle, entered);
    // Back outside fullscreen, the pill depends on the title bar again: hidden for a decorated
    // window, shown for an undecorated one.
    EXPECT_EQ(controller->updateOverlayIsVisible.get(), !decorated);
  }
}

TEST(ControllerFullscreen, AnotherModeOnlyLeavesAndTheNextToggleEntersIt) {
  TerminalWindows windows;
  const auto controller = windows.open();
  FakeFullscreenWindow& window = *windows.viewOf(*controller)->fullscreen;
  controller->toggleFullscreen(FullscreenMode::native);
  // The native request is counted at once, but the style becomes fullscreen only when the window
  // reports that it entered.
  ASSERT_EQ(window.nativeToggles(), 1);
  window.nativeEntered();
  ASSERT_TRUE(inFullscreen(*controller));

  controller->toggleFullscreen(FullscreenMode::nonNative);
  // One request to enter plus one to leave makes two; the non-native style has taken the old one's
  // place but has not acted.
  EXPECT_EQ(window.nativeToggles(), 2);
  window.nativeLeft();
  windows.queue.runUntilIdle();
  EXPECT_FALSE(inFullscreen(*controller));
  EXPECT_EQ(controller->fullscreenStyle->fullscreenMode(), FullscreenMode::nonNative);
  EXPECT_TRUE(window.chrome().decorated);

  controller->toggleFullscreen(FullscreenMode::nonNative);
  windows.queue.runUntilIdle();
  EXPECT_TRUE(inFullscreen(*controller));
  EXPECT_FALSE(window.chrome().decorated);
  // Still two: entering the non-native mode drops the decoration itself and makes no native
  // request.
  EXPECT_EQ(window.nativeToggles(), 2);
}

TEST(ControllerFullscreen, AStyleThatRefusesTheWindowClearsTheStyleAndNothingElse) {
  TerminalWindows windows;
  const auto controller = windows.open();
  FakeFullscreenWindow& window = *windows.viewOf(*controller)->fullscreen;
  // Refused only after loading, so the controller starts with a native style, which the failed
  // toggle then replaces with null. The toggle returns before anything enters, so the pill keeps
  // its value.
  window.setCanGoFullscreen(false);
  const bool overlay = controller->updateOverlayIsVisible.get();
  controller->toggleFullscreen(FullscreenMode::native);
  windows.queue.runUntilIdle();
  EXPECT_EQ(controller->fullscreenStyle, nullptr);
  EXPECT_EQ(window.nativeToggles(), 0);
  EXPECT_TRUE(window.chrome().decorated);
  EXPECT_EQ(controller->updateOverlayIsVisible.get(), overlay);
}

}  // namespace
}  // namespace vorlix
