/*
 * Checks when chrome settings are applied again and how a zoom change reaches the window's view
 * model. A callback that records what it is given takes the place of real chrome, and a
 * hand-driven queue lets the zoom tests look at the state before and after the posted update.
 */
#include "terminal/windows/ChromeAppearanceSync.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "terminal/windows/TerminalWindowViewModel.h"

namespace vorlix {
namespace {

DerivedConfig withOpacity(double opacity) {
  DerivedConfig config;
  config.backgroundOpacity = opacity;
  return config;
}

TEST(ChromeAppearanceSync, TabChangesAndBecomingMainReapplyTheLastSettingsOnceThereAreAny) {
  std::vector<double> applied;
  ChromeAppearanceSync sync([&](const DerivedConfig& config) { applied.push_back(config.backgroundOpacity); });
  sync.tabGroupDidChange();
  sync.becameMain();
  EXPECT_TRUE(applied.empty());

  sync.applyAppearance(withOpacity(0.5));
  sync.applyAppearance(withOpacity(0.7));
  sync.tabGroupDidChange();
  sync.becameMain();
  // Two entries come from applyAppearance, then 0.7 twice more: once for the tab change, once for
  // becoming main.
  EXPECT_EQ(applied, (std::vector{0.5, 0.7, 0.7, 0.7}));

  sync.windowWillClose();
  sync.tabGroupDidChange();
  EXPECT_EQ(applied.size(), 4U);
}

TEST(ChromeAppearanceSync, ATabChangeCausedWhileApplyingDoesNotApplyAgain) {
  int applications = 0;
  // The callback needs the object it is passed to, so the pointer is filled in after construction
  // and before the first apply.
  ChromeAppearanceSync* self = nullptr;
  ChromeAppearanceSync sync([&](const DerivedConfig&) {
    ++applications;
    EXPECT_TRUE(self->isSyncingAppearance());
    self->tabGroupDidChange();
  });
  self = &sync;
  sync.applyAppearance(withOpacity(0.5));
  sync.tabGroupDidChange();
  // One application is the direct call, the other the later tab change; the tab change inside each
  // callback added none.
  EXPECT_EQ(applications, 2);
  EXPECT_FALSE(sync.isSyncingAppearance());
  EXPECT_EQ(sync.lastSurfaceConfig(), withOpacity(0.5));
}

TEST(SurfaceZoomState, TheAccessoriesFollowTheZoomOneTurnLaterWithTheLatestValue) {
  testing::ManualMainQueue queue;
  TerminalWindow::ViewModel viewModel;
  SurfaceZoomState zoom(viewModel, &queue);

  zoom.setSurfaceIsZoomed(true);
  EXPECT_TRUE(zoom.surfaceIsZoomed());
  EXPECT_FALSE(viewModel.isSurfaceZoomed.get());
  queue.runUntilIdle();
  EXPECT_TRUE(viewModel.isSurfaceZoomed.get());

  zoom.setSurfaceIsZoomed(false);
  zoom.setSurfaceIsZoomed(true);
  zoom.setSurfaceIsZoomed(false);
  queue.runUntilIdle();
  // Three changes before the queue runs end in false, replacing the earlier true.
  EXPECT_FALSE(viewModel.isSurfaceZoomed.get());
}

TEST(SurfaceZoomState, APendingUpdateOfAClosedWindowDoesNothing) {
  testing::ManualMainQueue queue;
  TerminalWindow::ViewModel viewModel;
  {
    SurfaceZoomState zoom(viewModel, &queue);
    zoom.setSurfaceIsZoomed(true);
  }
  queue.runUntilIdle();
  EXPECT_FALSE(viewModel.isSurfaceZoomed.get());
}

}  // namespace
}  // namespace vorlix
