/*
 * Drives the watch with real widgets, so a QApplication must exist, and checks the numbering, the
 * listing and the choice of active window.
 */
#include "ui/app/WindowWatch.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <vector>

namespace {

using vorlix::ui::WindowWatch;

TEST(WindowWatch, WindowsAreNumberedAsFirstShownAndListedInThatOrder) {
  WindowWatch watch;
  QWidget first;
  QWidget second;
  QWidget never_shown;
  QMenu popup;  // no window of its own kind
  // Shown in the reverse of their declaration, so the ids can be seen to follow the showing.
  second.show();
  first.show();
  popup.popup({0, 0});
  EXPECT_EQ(watch.windows(), (std::vector<QWidget*>{&second, &first}));
  EXPECT_EQ(watch.idOf(&second), "w1");
  EXPECT_EQ(watch.idOf(&first), "w2");
  // Hiding leaves the native handle in place, and with it the window's place in the list.
  first.hide();
  EXPECT_EQ(watch.windows(), (std::vector<QWidget*>{&second, &first}));
}

TEST(WindowWatch, WithoutFocusTheVisibleWindowShownLastStandsIn) {
  WindowWatch watch;
  EXPECT_EQ(watch.shownLast(), nullptr);
  QWidget first;
  QWidget second;
  second.show();
  first.show();
  EXPECT_EQ(watch.shownLast(), &first);
  first.hide();
  EXPECT_EQ(watch.shownLast(), &second);
  // Showing again takes a new count: second has 1, first had 2 and now has 3.
  first.show();
  EXPECT_EQ(watch.shownLast(), &first);
}

TEST(WindowWatch, TheWindowWithFocusIsActive) {
  WindowWatch watch;
  QWidget focused;
  QWidget shown_last;
  focused.show();
  shown_last.show();
  focused.activateWindow();
  // Activation arrives through the event loop, so it has to run until Qt reports the focus.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &focused; }));
  EXPECT_EQ(watch.activeWindow(), &focused);
  EXPECT_EQ(watch.shownLast(), &shown_last);
}

}  // namespace
