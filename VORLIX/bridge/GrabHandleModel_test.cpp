/*
 * Checks when a pane's grab handle shows, where it sits and what a drag of it reports. The fixture
 * builds a GrabHandleModel over a SurfaceViewModel; the tests change the pane's pointer, cursor
 * visibility or window context, then read the model's answer. A drag runs in one order: beginDrag,
 * perhaps escapePressed, then endDrag, whose outcome is read from the posted notifications and
 * from a FocusedSurface.
 */
#include "bridge/GrabHandleModel.h"

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/FocusedSurface.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::NotificationRecorder;
using testing::TemporaryFolder;

struct WindowOfPanes final : WindowContext {
  bool fullScreen = false;
  bool split = false;

  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }
  bool isFullScreen() const override { return fullScreen; }
  bool splitTreeIsSplit() const override { return split; }
};

class GrabHandleModelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The handle goes before the pane it was built on, and the queue is drained last, so that work
    // queued by either reset still runs while the app and the folder exist.
    handle.reset();
    pane.reset();
    queue.runUntilIdle();
  }

  void pointerAt(double y) { pane->mouseTracker.updateLocation(Point{300, y}); }

  // Declaration order matters here: each later member is built from an earlier one, and the queue,
  // being first, is destroyed last.
  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  std::unique_ptr<GrabHandleModel> handle = std::make_unique<GrabHandleModel>(pane);
};

TEST_F(GrabHandleModelTest, TheGlyphShowsInTheTopFifthOfThePaneWhileThePointerIsVisible) {
  const Size tall{800, 600};
  pointerAt(10);
  EXPECT_TRUE(handle->glyphVisible(tall));
  EXPECT_DOUBLE_EQ(handle->glyphOpacity(), 0.3);
  pointerAt(130);
  EXPECT_FALSE(handle->glyphVisible(tall));
  // The pointer is still at 130, below the zone of 600 / 5 = 120, so the drag alone keeps the
  // glyph visible.
  handle->dragging.set(true);
  EXPECT_TRUE(handle->glyphVisible(tall));
  handle->dragging.set(false);
  handle->hovering.set(true);
  EXPECT_TRUE(handle->glyphVisible(tall));
  EXPECT_DOUBLE_EQ(handle->glyphOpacity(), 0.8);

  pane->cursorVisibilityState.cursorVisible.set(false);
  EXPECT_FALSE(handle->glyphVisible(tall)) << "hidden by the terminal even while hovered";
  pane->cursorVisibilityState.cursorVisible.set(true);
  handle->hovering.set(false);
  // Hovering is off and the cursor visible again, which leaves the missing pointer location as the
  // one reason to hide.
  pane->mouseTracker.updateLocation(std::nullopt);
  EXPECT_FALSE(handle->glyphVisible(tall));
}

TEST_F(GrabHandleModelTest, TheZoneIsAtLeastTwelvePointsAndAtMostThePane) {
  struct Case {
    double height;
    double inside;
    double outside;
  };
  // A fifth of 40 is 8, raised to 12; a fifth of 8 is 1.6, raised to 12 and cut to the pane's 8; a
  // fifth of 600 is 120. The lower edge itself is outside.
  const Case cases[] = {{40, 11.5, 12}, {8, 7.5, 8}, {600, 119.5, 120}};
  for (const Case& c : cases) {
    pointerAt(c.inside);
    EXPECT_TRUE(handle->glyphVisible({800, c.height})) << c.height;
    pointerAt(c.outside);
    EXPECT_FALSE(handle->glyphVisible({800, c.height})) << c.height;
  }
  pointerAt(0);
  EXPECT_FALSE(handle->glyphVisible({0, 0}));
}

TEST_F(GrabHandleModelTest, AFullScreenWindowShowsTheHandleOnlyOverASplit) {
  WindowOfPanes window;
  pane->windowContext = &window;
  EXPECT_TRUE(handle->shown());
  window.fullScreen = true;
  EXPECT_FALSE(handle->shown());
  window.split = true;
  EXPECT_TRUE(handle->shown());
  pane->windowContext = &WindowContext::standIn();
}

TEST_F(GrabHandleModelTest, TheHandleSitsAtTheTopCentreAndTheDragImageIsAFifthCentredOnThePointer) {
  // Centred: (1000 - 80) / 2 = 460.
  EXPECT_EQ(GrabHandleModel::frame({1000, 600}), (Rect{{460, 0}, {80, 12}}));
  // The image is 1000 / 5 by 600 / 5, and its origin is 500 - 100 and 5 - 60; it may start above
  // the pane, as nothing clamps the -55.
  EXPECT_EQ(GrabHandleModel::dragImageFrame({1000, 600}, {500, 5}), (Rect{{400, -55}, {200, 120}}));
}

TEST_F(GrabHandleModelTest, OnlyADragEndingOverNothingUncancelledPostsItsEndPoint) {
  struct Case {
    const char* what;
    bool escape;
    bool accepted;
    bool overWindow;
    bool posted;
  };
  const Case cases[] = {
      {"over the desktop", false, false, false, true},
      {"cancelled with Escape", true, false, false, false},
      {"over a window of the application", false, false, true, false},
      {"taken by a drop target", false, true, false, false},
  };
  for (const Case& c : cases) {
    // A new recorder for each case starts the count at zero.
    NotificationRecorder posted({GrabHandleModel::dragEndedNoTarget});
    ASSERT_TRUE(handle->beginDrag()) << c.what;
    EXPECT_FALSE(handle->beginDrag()) << "a second drag while one runs";
    if (c.escape) handle->escapePressed();
    handle->endDrag(c.accepted, c.overWindow, {1200, 30});
    EXPECT_FALSE(handle->dragging.get());
    // Stops the test on a wrong count, so the reads of element 0 below have an element to read.
    ASSERT_EQ(posted.posted().size(), c.posted ? 1u : 0u) << c.what;
    if (!c.posted) continue;
    EXPECT_EQ(posted.posted()[0].sender, pane.get());
    EXPECT_EQ(posted.posted()[0].userInfo.get<Point>(GrabHandleModel::endedAtPointKey), (Point{1200, 30}));
  }
}

TEST_F(GrabHandleModelTest, TheDraggedPaneIsPublishedWhileItsDragRunsAndAnotherPaneWins) {
  FocusedSurface values;
  handle->publishDraggingTo(&values);
  handle->beginDrag();
  EXPECT_EQ(values.draggingSurfaceKey.get(), pane->id);
  handle->endDrag(false, true, {});
  EXPECT_EQ(values.draggingSurfaceKey.get(), std::nullopt);

  handle->beginDrag();
  const UUID other;
  // Stands for another pane that took over the key during the drag; ending this drag must leave
  // that id alone.
  values.draggingSurfaceKey.set(other);
  handle->endDrag(true, true, {});
  EXPECT_EQ(values.draggingSurfaceKey.get(), other);
}

}  // namespace
}  // namespace vorlix
