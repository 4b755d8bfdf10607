/*
 * Waits for a shown window to become active, then polls, since the application's state may change
 * a little later than the window's.
 */
#include "ui/kit/ApplicationState.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationState, TheApplicationIsFrontmostWhileOneOfItsWindowsIsActive) {
  QWidget window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(QTest::qWaitFor([] { return vorlix::ui::isFrontmostApplication(); }));
}

}  // namespace
