/*
 * Checks how a pane passes its size, scale, focus and visibility on, to the core and to the state
 * others watch. The fixture starts a pane on a long sleep and records the sizes it publishes. Time
 * is the manual queue's: `advance` decides whether two sizes fall within one sixtieth of a second,
 * and `runUntilIdle` when deferred sendings and publishing take place. The core's own size can
 * therefore be read at once, while the published one follows only after the queue has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SecureInput.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

class SurfaceWindowing : public ::testing::Test {
 protected:
  void SetUp() override {
    SurfaceConfiguration configuration;
    configuration.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
    // Stored as doubles in a Size, so they compare directly with the sizes the tests send.
    published = pane->surfaceSize.changed.connect([this](const std::optional<SurfaceSize>& size) {
      if (size) sizesPublished.push_back({double(size->widthPx), double(size->heightPx)});
    });
  }
  void TearDown() override {
    // Blocks that publish a size hold the model themselves, so the pane may be gone only once the
    // queue has run.
    pane.reset();
    queue.runUntilIdle();
  }

  // The pixels the core was last given.
  Size coreSize() const {
    // Asks the core itself, since the published `surfaceSize` lags behind until the queue runs.
    const nimbrel_surface_size_s size = nimbrel_surface_size(pane->surface());
    return {double(size.width_px), double(size.height_px)};
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  Connection published;
  // Each size the core reported back, once published: one per sending.
  std::vector<Size> sizesPublished;
};

// A hidden pane keeps no picture; a shown one keeps the last until the next.
TEST_F(SurfaceWindowing, HidingThePaneFreesItsPictureAndShowingItKeepsIt) {
  const std::vector<std::uint8_t> pixel{1, 2, 3, 255};
  pane->pixels.show(pixel, 1, 1, 1.0, 7);
  pane->setVisible(true);
  EXPECT_EQ(pane->pixels.image().rgba, pixel);
  pane->setVisible(false);
  EXPECT_TRUE(pane->pixels.empty());
  // Capacity, not size: the memory is given back and not merely emptied.
  EXPECT_EQ(pane->pixels.image().rgba.capacity(), 0u);
  EXPECT_EQ(pane->pixels.shownCount(), 1u);
}

TEST_F(SurfaceWindowing, ASecondSizeWithinAFrameIsSentOnlyFromTheQueuedBlock) {
  pane->sizeDidChange({400, 300});
  EXPECT_EQ(coreSize(), (Size{400, 300})) << "the first size goes at once";
  // 5 ms is less than the interval of about 16.7 ms, so the next size is stored and left to a
  // queued block.
  queue.advance(5ms);
  pane->sizeDidChange({500, 350});
  EXPECT_EQ(coreSize(), (Size{400, 300}));
  EXPECT_TRUE(pane->pendingDeferredSurfaceSizeFlush);
  queue.runUntilIdle();
  EXPECT_EQ(coreSize(), (Size{500, 350}));
  EXPECT_FALSE(pane->pendingDeferredSurfaceSizeFlush);
  // Each sending queues its own report with the size read at that moment, so the first size is
  // published unchanged although the second was already stored.
  EXPECT_THAT(sizesPublished, ::testing::ElementsAre(Size{400, 300}, Size{500, 350}));
}

TEST_F(SurfaceWindowing, ABurstWithinAFrameAfterASendingEndsInOneSendingOfTheLastSize) {
  pane->sizeDidChange({400, 300});
  queue.runUntilIdle();
  queue.advance(5ms);
  // In one turn, as a live resize delivers them.
  for (const Size size : {Size{410, 300}, Size{420, 310}, Size{430, 320}}) pane->sizeDidChange(size);
  EXPECT_EQ(coreSize(), (Size{400, 300}));
  // The first of the three sizes queued the block and the other two merely replaced the stored
  // size, which the block reads when it runs.
  queue.runUntilIdle();
  EXPECT_EQ(coreSize(), (Size{430, 320}));
  EXPECT_THAT(sizesPublished, ::testing::ElementsAre(Size{400, 300}, Size{430, 320}));

  // A frame later the next size goes at once again.
  queue.advance(17ms);
  // 17 ms after the deferred sending is past the interval of 16.7 ms.
  pane->sizeDidChange({440, 330});
  EXPECT_EQ(coreSize(), (Size{440, 330}));
}

TEST_F(SurfaceWindowing, TheScaleTurnsPointsIntoRoundedPixelsWithoutWaitingForTheThrottle) {
  const struct {
    double scale;
    Size points;
    Size pixels;
  } cases[] = {
      {1, {400, 300}, {400, 300}},
      {2, {400, 300}, {800, 600}},
      // Truncated, 503.75 would lose the last column of pixels.
      {1.25, {403, 301}, {504, 376}},
  };
  for (const auto& c : cases) {
    // No content size has been given yet, so the frame's size is what gets scaled: at 1.25, 403 by
    // 301 points are 503.75 by 376.25 pixels, rounded to 504 by 376.
    pane->frameSize = c.points;
    pane->updateContentScale(c.scale);
    EXPECT_EQ(coreSize(), c.pixels) << c.scale;
  }
  // The content's size wins over the frame's.
  pane->sizeDidChange({100, 80});
  queue.runUntilIdle();
  // 100 by 80 points at the scale of 1.25 left by the last case.
  EXPECT_EQ(coreSize(), (Size{125, 100}));
}

TEST_F(SurfaceWindowing, GainingFocusClearsTheBellAndTellsOnceWhileLosingItClearsTheSwallowedRelease) {
  std::vector<const void*> notices;
  Subscriptions observed;
  observed.observe("VORLIX.Surface.didFocus", nullptr,
                   [&notices](const Notification& notice) { notices.push_back(notice.sender); });

  pane->focusDidChange(true);
  EXPECT_THAT(notices, ::testing::IsEmpty()) << "a pane starts focused";
  pane->suppressNextLeftMouseUp = true;
  pane->focusDidChange(false);
  EXPECT_FALSE(pane->suppressNextLeftMouseUp);
  // Still empty: the first call changed nothing, and losing focus sets no instant.
  EXPECT_FALSE(pane->focusInstant.get().has_value());

  pane->bell.set(true);
  queue.advance(1s);
  pane->focusDidChange(true);
  EXPECT_FALSE(pane->bell.get());
  EXPECT_EQ(pane->focusInstant.get(), queue.now());
  EXPECT_THAT(notices, ::testing::ElementsAre(pane.get()));

  pane->bell.set(true);
  queue.advance(1s);
  pane->focusDidChange(true);
  EXPECT_TRUE(pane->bell.get()) << "focusing a focused pane does nothing";
  // Still the instant of the real gain, one second back.
  EXPECT_EQ(pane->focusInstant.get(), queue.now() - 1s);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(SurfaceWindowing, APasswordPromptsSecureEntryRequestFollowsFocusAndClaimsNothing) {
  // Without this a focus change leaves SecureInput alone.
  pane->passwordInput = true;
  SecureInput& secureInput = SecureInput::shared();
  pane->focusDidChange(false);
  EXPECT_EQ(secureInput.scoped.at(pane.get()), false);
  pane->focusDidChange(true);
  EXPECT_EQ(secureInput.scoped.at(pane.get()), true);
  EXPECT_FALSE(secureInput.enabled.get());
  // The shared object outlives the test and is keyed by the pane's address, so the entry goes
  // before the pane does.
  secureInput.removeScoped(pane.get());
  EXPECT_FALSE(secureInput.scoped.contains(pane.get()));
}

}  // namespace
}  // namespace vorlix
