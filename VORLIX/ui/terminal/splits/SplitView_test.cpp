/*
 * Checks geometry, dragging and equalizing on a vertical split whose ratio lives in the fixture.
 * Mouse events go straight to the divider; each write is recorded, stored in ratio and followed by
 * relayout, which is the loop the view expects of its caller.
 */
#include "ui/terminal/splits/SplitView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>

#include "ui/terminal/splits/SplitDivider.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A vertical split owning its ratio the way the inspector's caller does.
class SplitViewTest : public ::testing::Test {
 protected:
  SplitViewTest() {
    // The line takes one of the 401 points, so a ratio of 0.5 leaves exactly 200 on either side.
    view.resize(300, 401);
    view.show();
  }

  void mouse(QEvent::Type type, QPointF inView, Qt::MouseButtons buttons) {
    SplitDivider& divider = view.divider();
    // Worked out from the divider's present place, since an earlier event may have moved it.
    const QPointF local = inView - QPointF(divider.pos());
    QMouseEvent event(type, local, divider.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&divider, &event);
  }

  // Declared before view and so destroyed after it, as its callbacks use them.
  double ratio = 0.5;
  std::vector<double> written;
  int equalized = 0;
  // Neither has a parent here; the view adopts both and deletes them.
  QWidget* top = new QWidget;
  QWidget* bottom = new QWidget;
  SplitView view{SplitViewDirection::vertical,
                 Qt::red,
                 top,
                 bottom,
                 {[this] { return ratio; },
                  [this](double value) {
                    written.push_back(value);
                    ratio = value;
                    view.relayout();
                  },
                  [this] { ++equalized; }}};
};

TEST_F(SplitViewTest, PlacesThePanesAboveAndBelowTheLine) {
  EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(bottom->geometry(), QRect(0, 201, 300, 200));
  // The line at 200 with five points on each side gives 195 to 205, a height of 11.
  EXPECT_EQ(view.divider().geometry(), QRect(0, 195, 300, 11));
  EXPECT_EQ(view.divider().cursor().shape(), Qt::SplitVCursor);
  EXPECT_EQ(view.accessibleName(), QStringLiteral("Vertical split view"));
  EXPECT_EQ(top->accessibleName(), QStringLiteral("Top pane"));
  EXPECT_EQ(bottom->accessibleName(), QStringLiteral("Bottom pane"));
}

TEST_F(SplitViewTest, ADragWritesWholePointsWithinTheLeastSizeAndADoubleClickOnlyEqualizes) {
  mouse(QEvent::MouseButtonPress, {150, 200}, Qt::LeftButton);
  // Five points are short of the drag threshold and write nothing; the next move is 197 from the
  // press and does.
  mouse(QEvent::MouseMove, {150, 205}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {150, 3}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {150, 3}, Qt::NoButton);
  // The position 3 is held at the least size of 10 and written as a share of the full 401.
  EXPECT_THAT(written, ElementsAre(10.0 / 401));
  EXPECT_EQ(top->height(), 9);

  written.clear();
  const QPointF centre = QRectF(view.divider().geometry()).center();
  mouse(QEvent::MouseButtonDblClick, centre, Qt::LeftButton);
  EXPECT_EQ(equalized, 1);
  EXPECT_THAT(written, IsEmpty());
}

}  // namespace
}  // namespace vorlix::ui
