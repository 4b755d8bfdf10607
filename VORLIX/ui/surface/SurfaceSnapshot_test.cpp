/*
 * Checks the size of a pane's snapshots, both the raw image and the PNG, against a live view
 * resized to known dimensions.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace {

// A shown pane of a shell that only sleeps.
class SurfaceSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorlix::App::Options options;
    options.configPath = (folder.path() / "config").string();
    options.queue = &queue;
    app = vorlix::App::create(std::move(options));
    vorlix::SurfaceConfiguration configuration;
    // A command that stays alive and prints nothing keeps the pane's process from ending during a
    // test.
    configuration.command = "sleep 1000";
    view = std::make_unique<vorlix::ui::SurfaceView>(vorlix::SurfaceViewModel::create(*app, configuration));
    view->show();
  }

  // The pane's surface is freed through the main queue, before the app goes.
  void TearDown() override {
    view.reset();
    queue.runPosted();
  }

  // Members are destroyed in reverse order, so the app goes before the queue it was given a
  // pointer to, and the folder with its config path goes last.
  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::unique_ptr<vorlix::ui::SurfaceView> view;
};

TEST_F(SurfaceSnapshotTest, APNGIsScaledDownToItsLongestSideAndNeverEnlarged) {
  struct Case {
    QSize view;
    int maxSide;
    QSize png;
  };
  // In turn: halved, left alone because it already fits, a width of 33.3 floored to 33, and a
  // height of 0.32 held at 1.
  for (const Case& c : {Case{{800, 400}, 640, {640, 320}}, Case{{300, 200}, 640, {300, 200}},
                        Case{{333, 1000}, 100, {33, 100}}, Case{{2000, 1}, 640, {640, 1}}}) {
    SCOPED_TRACE(c.view.width());
    view->resize(c.view);
    QCoreApplication::processEvents();
    const std::optional<QByteArray> png = view->snapshotPNG(c.maxSide);
    ASSERT_TRUE(png.has_value());
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.size(), c.png);
    EXPECT_TRUE(image.hasAlphaChannel());
  }
}

TEST_F(SurfaceSnapshotTest, TheImageIsTheViewAsShown) {
  view->resize(320, 200);
  QCoreApplication::processEvents();
  const std::optional<QImage> image = view->snapshotImage();
  ASSERT_TRUE(image.has_value());
  // The raw image is in device pixels: at a ratio of 2 it measures 640 × 400, whereas the PNG
  // sizes above do not depend on the ratio.
  EXPECT_EQ(image->size(), QSize(320, 200) * view->devicePixelRatio());
}

}  // namespace
