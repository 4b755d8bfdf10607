/*
 * Starts the tap without an X11 session, over a hand-run queue and a captured log, and checks that
 * it stays disarmed.
 */
#include "ui/terminal/keys/DesktopGlobalEventTap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;

TEST(DesktopGlobalEventTap, OffscreenTheTapSaysOnceThatItNeedsX11AndArmsNothing) {
  testing::ManualMainQueue queue;
  testing::LogCapture log;
  DesktopGlobalEventTap desktop(queue, [] { return nimbrel_app_t{}; });
  EXPECT_FALSE(desktop.tap().isAvailable());
  desktop.tap().start();
  // A second start and an activation must add nothing: ElementsAre with one line fails on a
  // repeated notice, and a retry timer would make advanceToNextTimer() true.
  desktop.tap().start();
  desktop.tap().applicationDidBecomeActive();
  queue.runUntilIdle();
  EXPECT_EQ(desktop.tap().state(), GlobalEventTap::State::disarmed);
  EXPECT_FALSE(queue.advanceToNextTimer()) << "no check waits";
  EXPECT_THAT(log.lines(),
              ElementsAre("notice (GlobalEventTap): global keybindings need an X11 session; not available here"));
}

}  // namespace
}  // namespace vorlix::ui
