/*
 * Places real windows partly outside the available area, or inside it, and checks where
 * constrainToScreen leaves their frames.
 */
#include "ui/kit/WindowScreen.h"

#include <QtCore/QMargins>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  // Relative to the screen's available geometry.
  QRect frame;
  // Likewise; null for the frame kept as it is.
  QRect expected;
};

TEST(WindowScreen, AWindowIsFittedIntoItsScreen) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const int width = available.width();
  const int height = available.height();
  // On an area of 800 by 800 the third case starts at (700, 750) and must end at (400, 500) with
  // its size kept. The fixed numbers need an area of at least 450 by 340 to fit at all.
  const Case cases[] = {
      {"wider than the screen", {200, 40, width + 300, 300}, {0, 40, width, 300}},
      {"taller than the screen", {50, 60, 400, height + 10}, {50, 0, 400, height}},
      {"past the right and bottom edges", {width - 100, height - 50, 400, 300}, {width - 400, height - 300, 400, 300}},
      {"past the left and top edges", {-70, -20, 400, 300}, {0, 0, 400, 300}},
      {"inside", {30, 30, 400, 300}, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    QWidget window;
    window.show();
    // The margins measured next depend on the frame, which the window system may add only once the
    // window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The cases give the frame, title bar included.
    const QMargins decoration(window.geometry().left() - window.frameGeometry().left(),
                              window.geometry().top() - window.frameGeometry().top(),
                              window.frameGeometry().right() - window.geometry().right(),
                              window.frameGeometry().bottom() - window.geometry().bottom());
    // setGeometry() takes the area inside the frame, so the margins come off the wanted frame
    // first.
    window.setGeometry(each.frame.translated(available.topLeft()) - decoration);
    const QRect before = window.frameGeometry();
    vorlix::ui::constrainToScreen(&window);
    const QRect after = window.frameGeometry();
    // The default QRect of the "inside" case has no width or height, so isNull() selects the frame
    // measured before the call.
    EXPECT_EQ(after, each.expected.isNull() ? before : each.expected.translated(available.topLeft()));
    EXPECT_TRUE(available.contains(after));
  }
}

}  // namespace
