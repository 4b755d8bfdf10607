/*
 * Checks the pointing hand on a shown row by sending it hover changes and moving a manual clock.
 * The tests cover the delay after an exit, disabling, hiding and clicks on a child button.
 */
#include "ui/kit/PointerCursor.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "base/testing/ManualMainQueue.h"
#include "ui/kit/testing/Hover.h"

namespace {

using vorlix::ui::testing::hover;
using namespace std::chrono_literals;
using vorlix::ui::applyPointerCursor;
using vorlix::ui::PointerCursorModifier;

// WA_SetCursor is set when the widget has a cursor of its own, so one inherited from a parent does
// not count.
bool showsHand(const QWidget& widget) {
  return widget.testAttribute(Qt::WA_SetCursor) && widget.cursor().shape() == Qt::PointingHandCursor;
}

// The queue is declared first, so it exists before the modifier can post to it and outlives the
// row.
struct Row {
  vorlix::testing::ManualMainQueue queue;
  QWidget row;
  PointerCursorModifier& modifier = applyPointerCursor(&row);

  Row() {
    row.resize(200, 30);
    row.show();
  }
};

TEST(PointerCursor, ShowsTheHandWhileHoveredAndUntilAMomentAfterTheLastExit) {
  Row view;
  EXPECT_FALSE(view.modifier.overlayMounted()) << "never hovered";
  EXPECT_FALSE(showsHand(view.row));
  hover(view.row, true);
  EXPECT_TRUE(view.modifier.overlayMounted());
  EXPECT_TRUE(showsHand(view.row));

  hover(view.row, false);
  view.queue.advance(300ms);
  hover(view.row, true);
  // The exit's check falls due at 400 ms and the clock now stands at 500 ms, so it has run and
  // found generation 3 instead of its own 2.
  view.queue.advance(200ms);
  EXPECT_TRUE(view.modifier.overlayMounted()) << "back within 0.4 s: the first check sees a newer generation";
  EXPECT_EQ(view.modifier.hoverGeneration(), 3u);

  hover(view.row, false);
  // One millisecond short of the delay, to pin down the boundary.
  view.queue.advance(399ms);
  EXPECT_TRUE(showsHand(view.row));
  view.queue.advance(1ms);
  EXPECT_FALSE(view.modifier.overlayMounted());
  EXPECT_FALSE(showsHand(view.row));
  EXPECT_EQ(&applyPointerCursor(&view.row), &view.modifier);
}

TEST(PointerCursor, DisablingWhileHoveredShowsTheDefaultPointerAtOnce) {
  Row view;
  hover(view.row, true);
  view.row.setEnabled(false);
  EXPECT_FALSE(showsHand(view.row));
  // No new hover is sent: the hand must come back from the mounted state alone.
  view.row.setEnabled(true);
  EXPECT_TRUE(showsHand(view.row)) << "still hovered";
}

TEST(PointerCursor, HidingWhileHoveredLeavesNothingMounted) {
  Row view;
  hover(view.row, true);
  view.row.hide();
  EXPECT_FALSE(view.modifier.overlayMounted());
  EXPECT_FALSE(showsHand(view.row));
}

TEST(PointerCursor, AButtonInTheRowStillGetsItsClick) {
  Row view;
  auto* const button = new QPushButton(QStringLiteral("Open"), &view.row);
  button->setGeometry(10, 5, 80, 20);
  button->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view.row));
  hover(view.row, true);
  const QSignalSpy clicked(button, &QPushButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  // The point (20, 10) lies inside the button, which starts at (10, 5) and measures 80 by 20.
  EXPECT_TRUE(view.row.childAt(20, 10) == button) << "nothing laid over the row";
}

}  // namespace
