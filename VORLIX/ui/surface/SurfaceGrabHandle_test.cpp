/*
 * Checks the grab handle on a real SurfaceView in an exposed window: its place and glyph, what a
 * drag carries, and when the end of a drag is posted. dragHandle() sends the press and the move
 * that start a drag. A test must give its runner through useDragRunner() before that, or
 * QDrag::exec would run and wait for real input. The runner stands for the whole drag, so what
 * holds only during one is read inside it.
 */
#include "ui/surface/SurfaceGrabHandle.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/FocusedSurface.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceOverlays.h"
#include "ui/surface/SurfaceView.h"

namespace {

using namespace vorlix::ui;
using vorlix::GrabHandleModel;
using vorlix::SurfaceViewModel;
using vorlix::testing::NotificationRecorder;

// The longest wait for the window, not a fixed delay.
constexpr int wait_ms = 10000;

// A pane of 500 × 300 alone in a window.
class SurfaceGrabHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
    model = vorlix::testing::makeShellPane(*app);
    auto* const layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new SurfaceView(model);
    layout->addWidget(view);
    window.resize(500, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, wait_ms));
  }

  void TearDown() override {
    // The view goes before the model it shows, and what their end posted to the queue runs while
    // the application still exists.
    delete view;
    model.reset();
    queue.runPosted();
  }

  SurfaceGrabHandle& handle() const { return SurfaceOverlays::of(*view)->grabHandle(); }

  // Left pressed on the handle, then moved with the button held.
  void dragHandle() {
    // The centre of a handle of 80 × 12.
    const QPointF at(40, 6);
    QMouseEvent press(QEvent::MouseButtonPress, at, handle().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&handle(), &press);
    // A move names no button of its own; the held Left is in the buttons, which the handle tests.
    // It arrives at (44, 6) in the handle.
    QMouseEvent move(QEvent::MouseMove, at + QPointF(4, 0), handle().mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&handle(), &move);
  }

  // A point of the screen outside the window.
  QPoint besideTheWindow() const {
    const QRect frame = window.frameGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint beside(frame.right() + 20, frame.top() + 10);
    // The test needs a screen with at least 20 points free to the right of the window.
    EXPECT_TRUE(screen.contains(beside));
    return beside;
  }

  vorlix::testing::TemporaryFolder folder;
  QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> model;
  QWidget window;
  SurfaceView* view = nullptr;
};

TEST_F(SurfaceGrabHandleTest, SitsOnTopAtTheTopCentreAndShowsItsGlyphNearTheTop) {
  // Centred in the pane: (500 - 80) / 2 = 210.
  EXPECT_EQ(handle().geometry(), QRect(210, 0, 80, 12));
  // Raising a widget moves it to the end of its parent's children, so the last child is the
  // topmost.
  EXPECT_EQ(view->children().last(), &handle()) << "the topmost layer";
  EXPECT_EQ(view->childAt(250, 5), &handle());
  // With the pointer gone the glyph is off, which gives the picture to compare with.
  model->mouseExited(false, {});
  EXPECT_FALSE(handle().glyphShown());
  const QImage without = view->grab(handle().geometry()).toImage();
  model->mouseMoved({100, 30}, {});
  EXPECT_TRUE(handle().glyphShown());
  EXPECT_NE(view->grab(handle().geometry()).toImage(), without) << "the glyph is drawn";
  model->mouseMoved({100, 80}, {});
  EXPECT_FALSE(handle().glyphShown());
}

TEST_F(SurfaceGrabHandleTest, ADragCarriesThePaneAndAFifthOfItsPictureCentredOnThePointer) {
  QByteArray carried;
  QSizeF picture;
  QPoint hotSpot;
  std::optional<vorlix::UUID> draggingWhileItRuns;
  vorlix::FocusedSurface values;
  handle().model().publishDraggingTo(&values);
  handle().useDragRunner([&](QDrag& drag) {
    carried = drag.mimeData()->data(QString::fromLatin1(SurfaceViewModel::transferMimeType));
    picture = drag.pixmap().deviceIndependentSize();
    hotSpot = drag.hotSpot();
    draggingWhileItRuns = values.draggingSurfaceKey.get();
    return Qt::MoveAction;
  });
  dragHandle();
  const vorlix::UUID::Bytes& id = model->id.bytes();
  EXPECT_EQ(carried, QByteArray(reinterpret_cast<const char*>(id.data()), 16));
  // A fifth of 500 × 300 is 100 × 60, and its centre is (50, 30).
  EXPECT_EQ(picture, QSizeF(100, 60));
  EXPECT_EQ(hotSpot, QPoint(50, 30));
  // Read by the runner, since the key is empty again once the drag has ended.
  EXPECT_EQ(draggingWhileItRuns, model->id);
  EXPECT_EQ(values.draggingSurfaceKey.get(), std::nullopt);
  EXPECT_FALSE(handle().model().dragging.get());
}

TEST_F(SurfaceGrabHandleTest, ADragEndingBesideEveryWindowPostsItsScreenPointUnlessEscapeCancelledIt) {
  const QPoint beside = besideTheWindow();
  QCursor::setPos(beside);
  // A platform that does not let the pointer be moved stops the test here, before a wrong position
  // can mislead it.
  ASSERT_EQ(QCursor::pos(), beside);
  // The first round presses another key, to show that only Escape cancels.
  const bool escapes[] = {false, true};
  for (const bool escape : escapes) {
    NotificationRecorder posted({GrabHandleModel::dragEndedNoTarget});
    handle().useDragRunner([&](QDrag&) {
      // Inside the drag, as its event loop would be.
      QCoreApplication::processEvents();
      QKeyEvent key(QEvent::KeyPress, escape ? Qt::Key_Escape : Qt::Key_A, Qt::NoModifier);
      // Sent to the view and not to the handle: a filter on the application sees the keys of every
      // widget.
      QApplication::sendEvent(view, &key);
      return Qt::IgnoreAction;
    });
    dragHandle();
    if (escape) {
      EXPECT_TRUE(posted.posted().empty());
      continue;
    }
    ASSERT_EQ(posted.posted().size(), 1u);
    EXPECT_EQ(posted.posted()[0].sender, model.get());
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The y is counted from the bottom: on a screen 1080 high, a point at 110 is posted as 970.
    EXPECT_EQ(posted.posted()[0].userInfo.get<vorlix::Point>(GrabHandleModel::endedAtPointKey),
              (vorlix::Point{double(beside.x()), double(screenHeight - beside.y())}));
  }
}

TEST_F(SurfaceGrabHandleTest, ADragEndingOverTheWindowPostsNothing) {
  // No target takes this drag either, so the pointer's place over the window is what holds the
  // notification back.
  QCursor::setPos(window.frameGeometry().center());
  NotificationRecorder posted({GrabHandleModel::dragEndedNoTarget});
  handle().useDragRunner([](QDrag&) { return Qt::IgnoreAction; });
  dragHandle();
  EXPECT_TRUE(posted.posted().empty());
}

}  // namespace
