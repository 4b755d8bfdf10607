/*
 * Checks the coordinate flip on plain rectangles, then the window list, the key window and the
 * screens on real frames. The second test builds two frames of tab pages and activates each in
 * turn, so it needs a platform that really gives windows the focus.
 */
#include "ui/terminal/windows/QtWindowSystem.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

TEST(ScreenCoordinates, FlipQtsRectanglesAboutThePrimaryScreensBottomEdge) {
  struct Case {
    const char* what;
    QRect primary;
    QRect qt;
    Rect screen;
  };
  // The new y is the primary screen's bottom edge less the rectangle's own. In the last case that
  // edge is at 1080 + 1080 = 2160 and the rectangle ends at 200, which gives 1960.
  const Case cases[] = {
      {"at the top left", {0, 0, 1280, 800}, {0, 0, 100, 50}, {{0, 750}, {100, 50}}},
      {"on the bottom edge", {0, 0, 1280, 800}, {10, 700, 100, 100}, {{10, 0}, {100, 100}}},
      {"below the primary screen", {0, 0, 1280, 800}, {0, 900, 40, 30}, {{0, -130}, {40, 30}}},
      {"left of a primary screen that is not at the origin", {1920, 0, 1280, 1024}, {0, 100, 200, 100},
       {{-1920, 824}, {200, 100}}},
      {"a primary screen below another", {0, 1080, 1920, 1080}, {100, 0, 300, 200}, {{100, 1960}, {300, 200}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(toScreenCoordinates(test.qt, test.primary), test.screen);
    EXPECT_EQ(toQtCoordinates(test.screen, test.primary), test.qt);
  }
}

TEST(QtWindowSystem, ListsTheFramesPagesInFrameOrderThenTabOrderAndTheActiveFramesSelectedPageIsKey) {
  QtWindowSystem system;
  auto* const first = new TabPage;
  auto* const second = new TabPage;
  auto* const third = new TabPage;
  auto* const other = new TabPage;
  WindowFrame front(*first);
  WindowFrame back(*other);
  // Above puts a page after the one named and below puts it before: first and second, then third,
  // first, second.
  ASSERT_TRUE(front.addPage(*second, TabOrdering::above, *first));
  ASSERT_TRUE(front.addPage(*third, TabOrdering::below, *first));
  EXPECT_EQ(system.windows(), (std::vector<PlatformWindow*>{third, first, second, other}));
  EXPECT_EQ(system.window(other->id()), other);

  front.show();
  back.show();
  back.activateWindow();
  // Activation comes later from the window system, so the key window is only asked for once it has
  // arrived.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&back));
  EXPECT_EQ(system.keyWindow(), other);
  front.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
  // The first tab stays selected while tabs join it.
  EXPECT_EQ(system.keyWindow(), first);
  ASSERT_TRUE(front.selectPage(*second));
  EXPECT_EQ(system.mainWindow(), second);
  EXPECT_TRUE(second->isKey());
  EXPECT_FALSE(first->isKey());
  EXPECT_FALSE(other->isKey());

  const Screen primary = screenOf(*QGuiApplication::primaryScreen());
  EXPECT_EQ(system.mainScreen(), primary);
  EXPECT_EQ(primary.frame.origin, (Point{0, 0}));
  EXPECT_EQ(system.screens().size(), QGuiApplication::screens().size());
}

}  // namespace
}  // namespace vorlix::ui
