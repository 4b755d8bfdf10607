/*
 * Drives the one shared hover bubble through real widgets: a test shows a window, sends a hover to
 * its row and advances a manual queue by the delay, so that the row's preview asks the bubble to
 * show. It then checks the bubble's state and its panel's size, place, flags and visibility, and
 * that a click, a hidden row or a hidden window leaves nothing showing. The bubble is shared
 * between the tests, so the fixture hides it when it goes.
 */
#include "ui/terminal/sidebar/SidebarHoverBubble.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "base/testing/ManualMainQueue.h"
#include "ui/kit/testing/Hover.h"
#include "ui/terminal/sidebar/SidebarHoverPreview.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;

QWidget* tinyPreview() {
  auto* const dot = new QWidget();
  dot->setFixedSize(6, 4);
  return dot;
}

// A shown window with a row that previews after 0.35 s and a button.
struct Window {
  // Members are built from the top and destroyed in reverse, so the queue exists before the
  // preview and outlives the window with its row.
  vorlix::testing::ManualMainQueue queue;
  QWidget window;
  // The window deletes the row and the button as its children, and the row deletes the preview.
  QWidget* row = new QWidget(&window);
  QPushButton* button = new QPushButton(QStringLiteral("Other"), &window);
  SidebarHoverPreview* preview = new SidebarHoverPreview(row, HoverEdge::trailing, 350ms, [] { return tinyPreview(); });

  Window() {
    auto* const layout = new QVBoxLayout(&window);
    row->setFixedSize(120, 28);
    layout->addWidget(row);
    layout->addWidget(button);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The body runs before the members go, while the row and the window are still whole.
  ~Window() { SidebarHoverBubble::shared().hide(); }

  const vorlix::SidebarHoverBubble& bubble() const { return SidebarHoverBubble::shared().state(); }
  void hoverRow() {
    ui::testing::hover(*row, true);
    queue.advance(350ms);
  }
};

TEST(SidebarHoverBubble, ATinyPreviewShowsInAMinimumBubbleBesideItsRow) {
  Window view;
  view.hoverRow();
  ASSERT_TRUE(view.bubble().isShown());
  QWidget* const panel = SidebarHoverBubble::shared().panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  // The 6 by 4 content would not fill this panel; the size comes from the bubble's minimum.
  EXPECT_EQ(panel->size(), QSize(24, 20));
  EXPECT_EQ(panel->parentWidget(), &view.window);
  EXPECT_TRUE(panel->windowFlags().testFlag(Qt::ToolTip));
  EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Trailing, 8 points off the row, centred on it.
  const QRect row(view.row->mapToGlobal(QPoint(0, 0)), view.row->size());
  // `QRect::right()` is the last pixel inside the row, hence the 1: a row at 100 that is 120 wide
  // has its right at 219, and the panel starts at 228.
  EXPECT_EQ(panel->geometry().left(), row.right() + 1 + 8);
  EXPECT_EQ(panel->geometry().center().y(), row.center().y());
}

TEST(SidebarHoverBubble, AClickAnywhereHidesItAndStillReachesItsTarget) {
  Window view;
  view.hoverRow();
  ASSERT_TRUE(view.bubble().isShown());
  QSignalSpy clicks(view.button, &QPushButton::clicked);
  QTest::mouseClick(view.button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_FALSE(view.bubble().isShown());
  EXPECT_FALSE(SidebarHoverBubble::shared().panel()->isVisible());
}

TEST(SidebarHoverBubble, ARowHiddenWhileItsBubbleShowsTakesTheBubbleWithIt) {
  Window view;
  view.hoverRow();
  ASSERT_TRUE(view.bubble().isShown());
  view.row->hide();
  EXPECT_FALSE(view.bubble().isShown());
  EXPECT_FALSE(SidebarHoverBubble::shared().panel()->isVisible());
}

TEST(SidebarHoverBubble, ARowInAHiddenWindowShowsNothing) {
  Window view;
  view.window.hide();
  // The hide took the anchor down; a pointer still reported over it shows
  // nothing either.
  view.hoverRow();
  EXPECT_FALSE(view.bubble().isShown());
}

}  // namespace
}  // namespace vorlix::ui
