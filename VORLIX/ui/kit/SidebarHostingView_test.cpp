/*
 * Counts the calls of a sidebar's rebuild callback while its window is shown, minimised and
 * resized, and while the view moves to another window. Each test has a Sidebar of its own and lets
 * the event loop run before it counts, because the settle checks are posted. The expected counts
 * build on one another, so the order of the steps matters.
 */
#include "ui/kit/SidebarHostingView.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::ui::SidebarHostingView;

// A sidebar in a window of its own, counting how often its content is made.
struct Sidebar {
  vorlix::ui::QtMainQueue queue;
  QWidget window;
  int builds = 0;
  // The constructor already calls the lambda, which raises `builds`, so the counter has to be
  // declared, and so set to zero, before the view.
  SidebarHostingView* view = new SidebarHostingView(
      [this] {
        ++builds;
        return std::make_unique<QLabel>(QStringLiteral("Projects"));
      },
      &window);

  Sidebar() {
    window.resize(300, 400);
    view->setGeometry(0, 0, 200, 400);
  }

  // Lets the posted settle checks run.
  void settle() { QTest::qWait(30); }
};

TEST(SidebarHostingView, MakesItsContentAfreshOnceOnScreenThenForFourSizeChanges) {
  Sidebar sidebar;
  EXPECT_EQ(sidebar.builds, 1) << "made once with the view";
  sidebar.settle();
  EXPECT_EQ(sidebar.builds, 1) << "a window never shown";

  sidebar.window.showMinimized();
  sidebar.settle();
  EXPECT_EQ(sidebar.builds, 1) << "a minimised window";
  EXPECT_FALSE(sidebar.view->settledOnScreen());

  sidebar.window.showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar.window));
  sidebar.settle();
  EXPECT_TRUE(sidebar.view->settledOnScreen());
  EXPECT_EQ(sidebar.builds, 2) << "shown: once";
  EXPECT_EQ(sidebar.view->content()->parentWidget()->geometry(), sidebar.view->rect());

  for (int change = 1; change <= 6; ++change) {
    sidebar.view->resize(200 + change, 400);
    // Two builds so far, and one more for each of the first four changes: the third gives 5, the
    // fourth 6, and the fifth and sixth stay at 6.
    EXPECT_EQ(sidebar.builds, 2 + std::min(change, 4)) << "size change " << change;
  }
  EXPECT_EQ(sidebar.view->content()->parentWidget()->width(), 206) << "later changes still lay out";

  QWidget* const content = sidebar.view->content();
  sidebar.view->refresh(false);
  // resize() to the size a view already has sends no event, so one is sent by hand.
  QResizeEvent same(sidebar.view->size(), sidebar.view->size());
  QApplication::sendEvent(sidebar.view, &same);
  sidebar.settle();
  EXPECT_EQ(sidebar.builds, 6) << "no size change, no settling again";
  EXPECT_EQ(sidebar.view->content(), content);
}

TEST(SidebarHostingView, MovingToAnotherWindowStartsOver) {
  Sidebar sidebar;
  sidebar.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar.window));
  sidebar.settle();
  for (int change = 1; change <= 4; ++change) sidebar.view->resize(200 + change, 400);
  ASSERT_EQ(sidebar.builds, 6);

  QWidget other;
  other.resize(300, 400);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  // Hidden again, so that the view arrives in a window that is off screen and has to wait for it.
  other.hide();
  sidebar.view->setParent(&other);
  sidebar.view->show();
  EXPECT_FALSE(sidebar.view->settledOnScreen());
  EXPECT_EQ(sidebar.view->postShowRootRefreshes(), 0);
  sidebar.window.hide();
  sidebar.window.show();
  sidebar.window.activateWindow();
  sidebar.settle();
  EXPECT_EQ(sidebar.builds, 6) << "the old window's showing and activation settle nothing";

  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  sidebar.settle();
  EXPECT_EQ(sidebar.builds, 7);
  for (int change = 1; change <= 5; ++change) sidebar.view->resize(100 + change, 400);
  EXPECT_EQ(sidebar.builds, 11) << "four rebuilding size changes again";
  delete sidebar.view;
}

}  // namespace
