/*
 * Checks tab dragging on a real widget list whose drag state comes from a TabDragFrames fixture.
 * Most tests start a drag in the fixture and send drag events straight to the target widgets, then
 * read which insertion lines are lit, what was committed and whether a strip scrolls. Two tests go
 * through TabRowDrag instead, one by its static start and one by mouse events. A drag's end is
 * queued, so the tests call processEvents before they check what it changed.
 */
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "terminal/testing/TabDragFrames.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/sidebar/NSScrollViewHolder.h"
#include "ui/terminal/sidebar/TabAutoScrollEdge.h"
#include "ui/terminal/sidebar/TabListScrollProbe.h"
#include "ui/terminal/sidebar/TabRowDrag.h"
#include "ui/terminal/sidebar/TabRowDropArea.h"
#include "ui/terminal/sidebar/TabRowDropIndicator.h"
#include "ui/terminal/sidebar/TabRowSourceDim.h"

namespace vorlix::ui {
namespace {

constexpr int rowHeight = 40;

// A tab list laid out as the sidebar lays one out, over the pages of one
// frame: the up strip, then a scroll area of the probe, one row per page
// and the end zone, then the down strip.
struct TabList {
  // Widgets are made without a parent and get one when they are added to a layout or to the scroll
  // area, so `window` ends up owning the whole tree. The raw pointers kept here are valid as long
  // as `window` is.
  TabList(testing::TabDragFrames& frames, std::size_t list, int viewHeight) {
    auto* const layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new TabAutoScrollEdge(TabScrollDirection::up, holder, frames.host(list), frames.controller);
    down = new TabAutoScrollEdge(TabScrollDirection::down, holder, frames.host(list), frames.controller);
    area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFixedHeight(viewHeight);
    area->setFrameShape(QFrame::NoFrame);
    auto* const content = new QWidget;
    auto* const rows_layout = new QVBoxLayout(content);
    rows_layout->setContentsMargins(0, 0, 0, 0);
    rows_layout->setSpacing(0);
    // The probe sits inside the content because it finds the scroll area by walking up its
    // parents.
    rows_layout->addWidget(new TabListScrollProbe(holder));
    const int count = static_cast<int>(frames.frame(list).windows().size());
    for (int index = 0; index < count; ++index) {
      const WindowId page = frames.page(list, static_cast<std::size_t>(index));
      auto* const row = new TabRowDropArea(frames.row(list, index));
      auto* const label = new QLabel(QStringLiteral("Tab %1").arg(index + 1));
      label->setFixedHeight(rowHeight);
      // The label goes into the dimming widget and that into the row, so the row stays the drop
      // target while only its content fades.
      dims.push_back(new TabRowSourceDim(frames.state(list), page, label, row));
      (new QVBoxLayout(row))->addWidget(dims.back());
      row->layout()->setContentsMargins(0, 0, 0, 0);
      // The marks are made here directly and not by addMark, so a row's own mark() stays null;
      // tests must read `marks`.
      marks.push_back(new TabRowDropIndicator(frames.state(list), index, page, *row));
      rows.push_back(row);
      rows_layout->addWidget(row);
    }
    // The end zone's index is the row count: with four rows numbered 0 to 3 it targets 4.
    end = new TabListEndZone(frames.row(list, count));
    rows_layout->addWidget(end);
    rows_layout->addStretch();
    area->setWidget(content);
    layout->addWidget(up);
    layout->addWidget(area);
    layout->addWidget(down);
    window.resize(240, viewHeight + 28);
  }

  // The probe looks for its scroll area in a queued call after the show event, so the events must
  // be processed before the holder is compared. False means the window was not exposed or the
  // probe did not find this area.
  bool show() {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QCoreApplication::processEvents();
    return holder->scrollView == area;
  }

  // One entry per row from the top, then one for the end zone: four rows give five entries. The
  // end zone made its own mark, so that one is found as its child.
  std::vector<bool> lit() const {
    std::vector<bool> shown;
    for (const TabRowDropIndicator* mark : marks) shown.push_back(mark->isLit());
    shown.push_back(end->findChild<TabRowDropIndicator*>()->isLit());
    return shown;
  }

  QWidget window;
  // Initialised before the constructor's body runs, so the strips and the probe are given a live
  // holder.
  std::shared_ptr<NSScrollViewHolder> holder = std::make_shared<NSScrollViewHolder>();
  TabAutoScrollEdge* up;
  TabAutoScrollEdge* down;
  QScrollArea* area;
  std::vector<TabRowDropArea*> rows;
  std::vector<TabRowSourceDim*> dims;
  std::vector<TabRowDropIndicator*> marks;
  TabListEndZone* end;
};

// The drag events a target gets while a tab drag crosses it.
struct Hover {
  // A row refuses a drag without text before it asks its delegate, so the item needs some.
  Hover() { item.setText(QStringLiteral("vorlix-tab:")); }

  // Sends the event directly, with no drag session of the window system behind it. The result is
  // the answer the target's handler left in the event.
  bool enter(QWidget& target) {
    QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
  }
  void leave(QWidget& target) {
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(&target, &event);
  }
  bool drop(QWidget& target) {
    QDropEvent event(QPointF(5, 5), Qt::MoveAction, &item, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
  }

  QMimeData item;
};

// Members are destroyed in reverse order, so the list's widgets go before the frames whose states
// and controller they refer to. Frame 0 has four pages and frame 1 has two; the list shows frame 0
// in a view 60 high, too low for its rows, so it can scroll.
struct TabListDragTest : ::testing::Test {
  QtMainQueue queue;
  NotificationCenter center;
  testing::TabDragFrames frames{std::vector{4, 2}, center};
  TabList list{frames, 0, 60};
  Hover hover;
};

TEST_F(TabListDragTest, TheLineShowsOverTheHoveredRowAndTheEndZoneButNeverOverTheDraggedRow) {
  ASSERT_TRUE(list.show());
  ASSERT_TRUE(frames.begin(0, 1));
  EXPECT_TRUE(hover.enter(*list.rows[2]));
  // The dragged tab is at index 1 and the pointer over index 2, so the third entry is the lit one.
  EXPECT_EQ(list.lit(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_TRUE(list.marks[2]->isVisible());
  EXPECT_EQ(list.marks[2]->geometry(), QRect(0, 0, list.rows[2]->width(), 2));

  hover.leave(*list.rows[2]);
  EXPECT_TRUE(hover.enter(*list.rows[1]));
  // The drop index does follow the pointer onto the dragged row; it is only the line that stays
  // dark there.
  EXPECT_EQ(frames.state(0).dropIndex.get(), 1);
  EXPECT_EQ(list.lit(), (std::vector<bool>(5, false))) << "over the dragged row";

  hover.leave(*list.rows[1]);
  EXPECT_TRUE(hover.enter(*list.end));
  EXPECT_EQ(list.lit(), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_TRUE(hover.drop(*list.end));
  // The pair holds the dragged row's index and the target index: row 1 dropped on the end zone of
  // four rows gives (1, 4).
  EXPECT_EQ(frames.commits(0), (std::vector<std::pair<int, int>>{{1, 4}}));
  EXPECT_EQ(list.lit(), (std::vector<bool>(5, false)));
}

TEST_F(TabListDragTest, ADragFromAnotherFrameIsRefusedByEveryRowAndStrip) {
  ASSERT_TRUE(list.show());
  // The drag belongs to frame 1 while the targets belong to frame 0. Their delegates must refuse
  // it at the enter and again at a drop that comes regardless, leaving no line lit, no strip
  // scrolling and no move committed.
  ASSERT_TRUE(frames.begin(1, 0));
  for (QWidget* target : {static_cast<QWidget*>(list.rows[0]), static_cast<QWidget*>(list.end),
                          static_cast<QWidget*>(list.up), static_cast<QWidget*>(list.down)}) {
    EXPECT_FALSE(hover.enter(*target));
    EXPECT_FALSE(hover.drop(*target));
  }
  EXPECT_EQ(list.lit(), (std::vector<bool>(5, false)));
  EXPECT_FALSE(list.up->isScrolling());
  EXPECT_TRUE(frames.commits(0).empty());
}

TEST_F(TabListDragTest, TheDraggedRowIsAtHalfOpacityUntilTheDragEnds) {
  ASSERT_TRUE(list.show());
  const TabRowDrag::PageLookup second = [this] { return std::optional(frames.page(0, 1)); };
  // begin only prepares the drag and tells the controller. The test does not call run, which would
  // block in the drag until it ended.
  QDrag* const drag = TabRowDrag::begin(*list.rows[1], second, frames.state(0), frames.controller);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->mimeData()->text(), QStringLiteral("vorlix-tab:"));
  EXPECT_EQ(frames.controller.draggingWindow(), frames.page(0, 1));
  EXPECT_EQ(list.dims[1]->opacity(), 0.5);
  EXPECT_EQ(list.dims[0]->opacity(), 1.0);
  // Stands in for the return of a drag. The controller queues the end, so the row is still dimmed
  // until the events are processed.
  frames.controller.leftMouseUp();
  EXPECT_EQ(list.dims[1]->opacity(), 0.5) << "the end comes a turn later";
  QCoreApplication::processEvents();
  EXPECT_EQ(list.dims[1]->opacity(), 1.0);
  EXPECT_FALSE(frames.controller.draggingWindow());
  // Qt disposes of a drag that was executed; this one never was, so the test deletes it.
  delete drag;

  // A row whose page is gone must start nothing: no drag object, no drag id in the state and no
  // end monitor left waiting in the controller.
  const TabRowDrag::PageLookup gone = [] { return std::optional<WindowId>(); };
  EXPECT_EQ(TabRowDrag::begin(*list.rows[2], gone, frames.state(0), frames.controller), nullptr);
  EXPECT_FALSE(frames.state(0).dragId.get());
  EXPECT_FALSE(frames.controller.hasEndMonitor());
}

TEST_F(TabListDragTest, PressingARowAndMovingPastTheDragDistanceDragsItsTabUntilTheButtonGoesUp) {
  ASSERT_TRUE(list.show());
  // The row owns the drag source as its child, so no pointer is kept.
  new TabRowDrag(*list.rows[3], [this] { return std::optional(frames.page(0, 3)); }, frames.state(0),
                 frames.controller);
  int ends = 0;
  center.addObserver(TabDragController::didEnd, nullptr, [&](const Notification&) { ++ends; });
  QTest::mousePress(list.rows[3], Qt::LeftButton, {}, QPoint(10, 10));
  // The distance is the sum of both axes: from (10, 10) to (11, 11) it is 2, below the usual
  // desktop setting of 10.
  QTest::mouseMove(list.rows[3], QPoint(11, 11));
  EXPECT_FALSE(frames.controller.draggingWindow()) << "within the drag distance";
  // The window system here ends every drag at once, as a release in place.
  QTest::mouseMove(list.rows[3], QPoint(10, 10 + 2 * QApplication::startDragDistance()));
  // The drag has already returned inside the mouse move, but its end is still queued. The id and
  // the dimming therefore remain, and the observer has counted nothing yet.
  EXPECT_EQ(frames.state(0).dragId.get(), frames.page(0, 3));
  EXPECT_EQ(list.dims[3]->opacity(), 0.5);
  EXPECT_EQ(ends, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(list.dims[3]->opacity(), 1.0);
  EXPECT_FALSE(frames.controller.draggingWindow());
}

TEST_F(TabListDragTest, TheTopStripScrollsUpFourPointsATickWhileHoveredAndStopsWhenLeft) {
  ASSERT_TRUE(list.show());
  QScrollBar* const bar = list.area->verticalScrollBar();
  // Four rows of 40 and the end zone of 12 make 172; less the view of 60 that leaves about 112 to
  // scroll. The test needs 100 so that the strip has room to move up.
  ASSERT_GE(bar->maximum(), 100);
  bar->setValue(100);
  ASSERT_TRUE(frames.begin(0, 0));
  EXPECT_TRUE(hover.enter(*list.up));
  EXPECT_TRUE(list.up->isScrolling());
  QTest::qWait(100);
  const int scrolled = 100 - bar->value();
  EXPECT_GT(scrolled, 0);
  // How many ticks fit into the wait depends on the machine, so the test asks for a multiple of
  // four and not for an exact distance.
  EXPECT_EQ(scrolled % 4, 0);
  hover.leave(*list.up);
  EXPECT_FALSE(list.up->isScrolling());
  const int left = bar->value();
  // Long enough for further ticks to show if leaving had not stopped the timer.
  QTest::qWait(60);
  EXPECT_EQ(bar->value(), left);

  // At the bottom the down strip changes nothing, and a drop on it is refused.
  bar->setValue(bar->maximum());
  EXPECT_TRUE(hover.enter(*list.down));
  QTest::qWait(60);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_FALSE(hover.drop(*list.down));
  EXPECT_FALSE(list.down->isScrolling());
}

// No leave event is sent here, so the strip has to learn of the end from the drag itself;
// otherwise it would go on scrolling with no pointer over it.
TEST_F(TabListDragTest, AStripStopsWhenTheDragEndsWithoutLeavingIt) {
  ASSERT_TRUE(list.show());
  ASSERT_TRUE(frames.begin(0, 0));
  EXPECT_TRUE(hover.enter(*list.down));
  frames.controller.leftMouseUp();
  QCoreApplication::processEvents();
  EXPECT_FALSE(list.down->isScrolling());
}

}  // namespace
}  // namespace vorlix::ui
