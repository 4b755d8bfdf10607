/*
 * Tests that a pane's transfer bytes lead back to the very same pane, and that bad bytes, a pane
 * that is gone or an app without a delegate give invalidData. The delegate here searches a list
 * that each test fills.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::TemporaryFolder;
using TransferError = SurfaceViewModel::TransferError;

struct OpenPanes final : App::Delegate {
  // Weak, so that listing a pane does not keep it alive and a test can let it go.
  std::vector<std::weak_ptr<SurfaceViewModel>> panes;

  std::shared_ptr<SurfaceViewModel> findSurface(const UUID& id) const override {
    for (const std::weak_ptr<SurfaceViewModel>& weak : panes) {
      if (std::shared_ptr<SurfaceViewModel> pane = weak.lock(); pane && pane->id == id) return pane;
    }
    return nullptr;
  }
};

class SurfaceTransferTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The delegate is declared after the app and so destroyed before it; the app must not keep the
    // pointer.
    app->delegate = nullptr;
    queue.runUntilIdle();
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  OpenPanes delegate;
};

TEST_F(SurfaceTransferTest, TheBytesOfALivePaneGiveThatPaneItself) {
  app->delegate = &delegate;
  const std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  // The first pane has no other owner here, so the search must pass over it to reach the second.
  delegate.panes = {SurfaceViewModel::create(*app), pane};
  const UUID::Bytes& data = pane->transferData();
  EXPECT_EQ(UUID(data), pane->id) << "the identifier's own byte order";
  const auto imported = SurfaceViewModel::fromTransferData(*app, data);
  ASSERT_TRUE(imported);
  EXPECT_EQ(imported->get(), pane.get());
}

TEST_F(SurfaceTransferTest, AWrongLengthAGonePaneOrNoDelegateIsInvalidData) {
  app->delegate = &delegate;
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  delegate.panes = {pane};
  // A copy, as the bytes are used after the pane is released.
  const UUID::Bytes data = pane->transferData();
  // One byte short of the 16; the next check has one too many.
  EXPECT_EQ(SurfaceViewModel::fromTransferData(*app, std::span(data).first(15)),
            std::unexpected(TransferError::invalidData));
  std::vector<std::uint8_t> longer(data.begin(), data.end());
  longer.push_back(0);
  EXPECT_EQ(SurfaceViewModel::fromTransferData(*app, longer), std::unexpected(TransferError::invalidData));

  app->delegate = nullptr;
  EXPECT_EQ(SurfaceViewModel::fromTransferData(*app, data), std::unexpected(TransferError::invalidData));
  app->delegate = &delegate;
  pane.reset();
  queue.runUntilIdle();
  EXPECT_EQ(SurfaceViewModel::fromTransferData(*app, data), std::unexpected(TransferError::invalidData));
}

}  // namespace
}  // namespace vorlix
