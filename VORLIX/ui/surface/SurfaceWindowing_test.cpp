/*
 * Checks what size, scale and grid the core is told when a SurfaceView sits in a real window, at
 * the scale factor of the test run and under a window zoom. Each test shows a pane, lets the
 * posted updates run, then compares the view's geometry with the size the core reports. Expected
 * values are computed from the run's scale, so the same tests hold at a factor of 1 or 2.
 */
#include "ui/surface/SurfaceView.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMainWindow>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/NotificationCenter.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/WindowZoomFactor.h"

namespace {

using vorlix::SurfaceViewModel;

// An upper limit for the window to be exposed, in milliseconds; the wait ends as soon as it is.
constexpr int wait_ms = 10000;

// The scale the test run was started with.
double runScale() {
  // Without the variable the scale is 1; a value that does not start with a number makes std::stod
  // throw and fails the test.
  const char* const factor = std::getenv("QT_SCALE_FACTOR");
  return factor != nullptr ? std::stod(factor) : 1.0;
}

// The app is declared last and so destroyed first, while the queue and its folder still exist.
class SurfaceViewScale : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
  }
  // The panes' surfaces are freed through the main queue, before the app goes.
  void TearDown() override { queue.runPosted(); }

  // The command prints nothing and outlasts the test, so neither output nor an exit disturbs the
  // pane while it is measured.
  std::shared_ptr<SurfaceViewModel> pane() {
    vorlix::SurfaceConfiguration configuration;
    configuration.command = "sleep 1000";
    return SurfaceViewModel::create(*app, configuration);
  }

  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
};

TEST_F(SurfaceViewScale, TheScreensRatioMultipliesThePixelsSentAndKeepsTheGridOfTheLogicalSize) {
  const std::shared_ptr<SurfaceViewModel> shown = pane();
  ASSERT_NE(shown->surface(), nullptr);
  QMainWindow window;
  auto* const view = new vorlix::ui::SurfaceView(shown);
  window.setCentralWidget(view);
  window.resize(480, 320);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, wait_ms));
  // Runs the event loop for a moment, so that a rescale posted while the window was being shown
  // has happened before anything is read.
  QTest::qWait(50);

  const double ratio = runScale();
  EXPECT_EQ(view->devicePixelRatioF(), ratio);
  EXPECT_EQ(shown->contentScale, ratio);
  const nimbrel_surface_size_s sent = nimbrel_surface_size(shown->surface());
  // At a ratio of 2 a view 480 points wide must arrive as 960 pixels.
  EXPECT_EQ(sent.width_px, std::uint32_t(std::lround(view->width() * ratio)));
  EXPECT_EQ(sent.height_px, std::uint32_t(std::lround(view->height() * ratio)));

  // The same logical size at one pixel per point, without a widget.
  const std::shared_ptr<SurfaceViewModel> plain = pane();
  // No widget feeds this pane, so its size is set by hand, and before the scale, as the view's own
  // update does.
  plain->frameSize = {double(view->width()), double(view->height())};
  plain->updateContentScale(1);
  const nimbrel_surface_size_s single = nimbrel_surface_size(plain->surface());
  // Pixels and cells grow by the same ratio, so the number of columns and rows stays what it is at
  // one pixel per point.
  EXPECT_EQ(sent.columns, single.columns);
  EXPECT_EQ(sent.rows, single.rows);
  EXPECT_EQ(sent.cell_width_px, std::uint32_t(std::lround(single.cell_width_px * ratio)));
}

// The window zoom magnifies the cells: the pane keeps its pixels and tells
// the core a size in unzoomed points at a scale that much larger.
TEST_F(SurfaceViewScale, InZoomedContentThePaneDrawsLargerCellsInTheSamePixels) {
  const std::shared_ptr<SurfaceViewModel> shown = pane();
  ASSERT_NE(shown->surface(), nullptr);
  QMainWindow window;
  auto* const zoomed = new QWidget;
  auto* const layout = new QVBoxLayout(zoomed);
  // Without margins the view fills the zoomed widget, which carries the zoom for everything inside
  // it.
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const view = new vorlix::ui::SurfaceView(shown);
  layout->addWidget(view);
  window.setCentralWidget(zoomed);
  window.resize(480, 320);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, wait_ms));
  QTest::qWait(50);
  // Taken before the zoom, as the measure for the magnified size below.
  const nimbrel_surface_size_s plain = nimbrel_surface_size(shown->surface());

  // The notification carries no factor, so the property has to be in place before it is posted.
  zoomed->setProperty(vorlix::ui::zoomFactorProperty, 1.5);
  vorlix::NotificationCenter::shared().post("VORLIXWindowZoomDidChange");
  QTest::qWait(50);

  EXPECT_DOUBLE_EQ(shown->contentScale, runScale() * 1.5);
  EXPECT_DOUBLE_EQ(shown->frameSize.width, view->width() / 1.5);
  const nimbrel_surface_size_s magnified = nimbrel_surface_size(shown->surface());
  EXPECT_EQ(magnified.width_px, plain.width_px);
  EXPECT_EQ(magnified.height_px, plain.height_px);
  // Leaves one pixel for the rounding of cell sizes: a cell 17 pixels high would become 25.5.
  EXPECT_NEAR(magnified.cell_height_px, plain.cell_height_px * 1.5, 1.0);
  // Larger cells in the same width leave room for fewer columns.
  EXPECT_LT(magnified.columns, plain.columns);
  // The pointer reaches the core in the same unzoomed points.
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 150), view->mapToGlobal(QPointF(300, 150)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  // 300 / 1.5 is 200 and 150 / 1.5 is 100.
  EXPECT_EQ(shown->mouseTracker.mouseLocationInSurface.get(), (vorlix::Point{200, 100}));

  // A resize at that zoom keeps it.
  window.resize(600, 320);
  QTest::qWait(50);
  EXPECT_DOUBLE_EQ(shown->frameSize.width, view->width() / 1.5);
  // The zoom cancels out: width / 1.5 points at a scale of runScale() * 1.5 is width * runScale()
  // pixels.
  EXPECT_EQ(nimbrel_surface_size(shown->surface()).width_px, std::uint32_t(std::lround(view->width() * runScale())));
}

}  // namespace
