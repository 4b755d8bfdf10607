#include "ui/surface/SurfaceView.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::SurfaceViewModel;

constexpr int wait_ms = 10000;

// The scale the test run was started with.
double runScale() {
  const char* const factor = std::getenv("QT_SCALE_FACTOR");
  return factor != nullptr ? std::stod(factor) : 1.0;
}

class SurfaceViewScale : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
  }
  // The panes' surfaces are freed through the main queue, before the app goes.
  void TearDown() override { queue.runPosted(); }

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
  QTest::qWait(50);

  const double ratio = runScale();
  EXPECT_EQ(view->devicePixelRatioF(), ratio);
  EXPECT_EQ(shown->contentScale, ratio);
  const nimbrel_surface_size_s sent = nimbrel_surface_size(shown->surface());
  EXPECT_EQ(sent.width_px, std::uint32_t(std::lround(view->width() * ratio)));
  EXPECT_EQ(sent.height_px, std::uint32_t(std::lround(view->height() * ratio)));

  // The same logical size at one pixel per point, without a widget.
  const std::shared_ptr<SurfaceViewModel> plain = pane();
  plain->frameSize = {double(view->width()), double(view->height())};
  plain->updateContentScale(1);
  const nimbrel_surface_size_s single = nimbrel_surface_size(plain->surface());
  EXPECT_EQ(sent.columns, single.columns);
  EXPECT_EQ(sent.rows, single.rows);
  EXPECT_EQ(sent.cell_width_px, std::uint32_t(std::lround(single.cell_width_px * ratio)));
}

}  // namespace
