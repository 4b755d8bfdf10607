/*
 * Checks that, without OpenGL, asking for a pane's inspector gives a label that explains why and
 * takes the keyboard focus.
 */
#include "ui/surface/InspectorView.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <memory>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::SurfaceViewModel;
using vorlix::ui::InspectorView;

TEST(InspectorViewUnavailable, WithoutOpenGLAPlainWidgetSaysSo) {
  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  const std::shared_ptr<vorlix::App> app = vorlix::testing::makeApp(folder, "");
  {
    vorlix::SurfaceConfiguration configuration;
    configuration.command = "sleep 1000";
    // The block ends the widget's life before the queue runs below.
    const std::unique_ptr<QWidget> made(vorlix::ui::makeInspectorView(SurfaceViewModel::create(*app, configuration)));
    ASSERT_EQ(dynamic_cast<InspectorView*>(made.get()), nullptr);
    const auto* const label = dynamic_cast<const QLabel*>(made.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(),
              QStringLiteral("The terminal inspector needs OpenGL, which this display does not provide."));
    EXPECT_EQ(label->focusPolicy(), Qt::StrongFocus);
  }
  // What was posted during the test runs here, while the app, declared outside the block, still
  // exists.
  queue.runPosted();
}

}  // namespace
