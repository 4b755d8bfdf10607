#include "ui/terminal/windows/TerminalViewContainer.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/testing/RecordedTerminalViewDelegate.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/windows/TerminalView.h"

namespace vorlix::ui {
namespace {

constexpr int wait_ms = 10000;

// The window opens at the first pane's size unless the focused pane asks
// for one at least as large both ways: never a mix of the two. Either is
// the panes' size, below the folder strip.
TEST(TerminalViewContainer, AsksForTheInitialSizeUntilTheFocusedPaneAsksForNoLess) {
  QtMainQueue queue;
  testing::TemporaryFolder folder;
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  TerminalViewModel model;
  model.surfaceTree.set(SurfaceTree(pane));
  testing::RecordedTerminalViewDelegate delegate;
  {
    TerminalViewContainer container(TerminalContent{*app, model, delegate, Size{600, 400}});
    const int strip = container.terminalView().heightAbovePanes();
    EXPECT_GT(strip, 0);
    EXPECT_EQ(container.sizeHint(), QSize(600, 400 + strip));
    pane->initialSize = Size{800, 300};
    container.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return container.terminalView().state().lastFocusedSurface() != nullptr; },
                                wait_ms));
    EXPECT_EQ(container.sizeHint(), QSize(600, 400 + strip));
    pane->initialSize = Size{800, 500};
    EXPECT_EQ(container.sizeHint(), QSize(800, 500 + strip));
    container.setInitialContentSize(std::nullopt);
    pane->initialSize = Size{300, 200};
    EXPECT_EQ(container.intrinsicContentSize(), (Size{300, double(200 + strip)}));
  }
  model.surfaceTree.set({});
  delegate.surfaces.clear();
  pane.reset();
  queue.runPosted();
}

}  // namespace
}  // namespace vorlix::ui
