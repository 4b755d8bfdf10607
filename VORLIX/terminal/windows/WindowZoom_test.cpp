/*
 * Runs the window zoom over a defaults store in a temporary folder and a notification centre of
 * its own, with a recorder counting the posts. The first three tests take a level from the store
 * or from a call, then check what the instance holds, what it stored and what it announced. The
 * rest need no store: they work the container's layout arithmetic and the page zoom out of plain
 * numbers. Levels are compared exactly because they come straight from the table, while multiplied
 * page zooms are compared with a rounding allowance.
 */
#include "terminal/windows/WindowZoom.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// The order of the members matters: the store is built from the folder and the queue, and the
// recorder from the centre, so each must come after what it uses and goes before it.
struct WindowZoomTest : ::testing::Test {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  Defaults defaults{root.path(), queue};
  NotificationCenter center;
  testing::NotificationRecorder posted{{WindowZoom::didChangeNotification}, center};
};

TEST_F(WindowZoomTest, AStoredValueLoadsAsItsNearestLevel) {
  struct Case {
    DefaultsValue stored;
    double level;
  };
  // 1.3 lies 0.05 from 1.25 and 0.2 from 1.5, so it loads as 1.25. The integer 5 counts as a
  // number and ends at the top level, but the text "1.5" is not parsed and gives 1.0.
  const Case cases[] = {
      {1.3, 1.25},
      // As near 1.25 as 1.5: the smaller wins.
      {1.375, 1.25},
      {0.1, 0.75},
      {5, 2.0},
      {"1.5", 1.0},
      {-1.0, 1.0},
      {0.0, 1.0},
      {std::numeric_limits<double>::infinity(), 1.0},
      {std::numeric_limits<double>::quiet_NaN(), 1.0},
  };
  for (const Case& row : cases) {
    // Each row overwrites the same key, and a new instance is made for it because the stored value
    // is loaded on construction.
    defaults.set(std::string(WindowZoom::defaultsKey), row.stored);
    EXPECT_EQ(WindowZoom(defaults, center).level(), row.level) << formatDefaultsValue(row.stored);
  }
  defaults.remove(WindowZoom::defaultsKey);
  EXPECT_EQ(WindowZoom(defaults, center).level(), 1.0);
}

TEST_F(WindowZoomTest, StepsWalkTheLevelsAndStopAtEitherEnd) {
  struct Case {
    void (WindowZoom::*step)();
    std::vector<double> levels;
  };
  // Both walks start from 1.0. The last level is listed twice: that is the step that finds no
  // further level.
  const Case cases[] = {
      {&WindowZoom::zoomIn, {1.1, 1.25, 1.5, 1.75, 2.0, 2.0}},
      {&WindowZoom::zoomOut, {0.85, 0.75, 0.75}},
  };
  for (const Case& row : cases) {
    WindowZoom zoom(defaults, center);
    // The row before left its end level in the store, so the second walk would otherwise start at
    // 2.0. The reset may post, hence the clearing after it.
    zoom.reset();
    posted.clear();
    std::vector<double> seen;
    for (std::size_t i = 0; i < row.levels.size(); ++i) {
      (zoom.*row.step)();
      seen.push_back(zoom.level());
    }
    EXPECT_EQ(seen, row.levels);
    // The step at the end posts nothing.
    EXPECT_EQ(posted.posted().size(), row.levels.size() - 1);
    EXPECT_EQ(defaults.doubleValue(WindowZoom::defaultsKey), row.levels.back());
    // A fresh instance reads what was stored.
    EXPECT_EQ(WindowZoom(defaults, center).level(), row.levels.back());
  }
}

TEST_F(WindowZoomTest, ResetRemovesTheKeyAndPostsOnlyWhenTheLevelChanges) {
  WindowZoom zoom(defaults, center);
  // 1.3 snaps to 1.25, which gives the reset below a level to leave; the post for this change is
  // cleared first.
  zoom.setLevel(1.3);
  ASSERT_EQ(zoom.level(), 1.25);
  posted.clear();

  zoom.reset();
  EXPECT_EQ(zoom.level(), 1.0);
  EXPECT_EQ(defaults.object(WindowZoom::defaultsKey), std::nullopt);
  ASSERT_EQ(posted.posted().size(), 1u);
  EXPECT_EQ(posted.posted()[0].sender, &zoom);

  // All three calls end at the 1.0 already in force: -3 is not positive, and 1.02 is nearer to 1.0
  // than to 1.1. The count therefore stays at one.
  zoom.reset();
  zoom.setLevel(-3);
  zoom.setLevel(1.02);
  EXPECT_EQ(posted.posted().size(), 1u);
}

TEST(ZoomContainerGeometry, TheContentIsLaidOutInUnzoomedPoints) {
  // The frame is divided by the zoom: 1000 / 1.25 = 800 and 800 / 1.25 = 640. Drawn magnified,
  // that fills the frame again.
  const ZoomContainerGeometry::Layout zoomed = ZoomContainerGeometry::layout({1000, 800}, 1.25, 1.0);
  EXPECT_EQ(zoomed.content, (Size{800, 640}));
  EXPECT_EQ(zoomed.appliedZoom, 1.25);
  EXPECT_TRUE(zoomed.invalidates);

  // A layout at the zoom already applied changes nothing else.
  EXPECT_FALSE(ZoomContainerGeometry::layout({1000, 800}, 1.25, 1.25).invalidates);
  // A difference of 0.00005 counts as the same zoom, so rounding noise does not invalidate the
  // container.
  EXPECT_FALSE(ZoomContainerGeometry::layout({1000, 800}, 1.25, 1.25005).invalidates);

  // A provider that gives nothing sensible is held at a tenth.
  for (const double provided : {0.0, -2.0}) {
    // With the zoom held at 0.1 the content grows tenfold, 100 by 50 becoming 1000 by 500, and
    // there is no division by zero.
    const ZoomContainerGeometry::Layout clamped = ZoomContainerGeometry::layout({100, 50}, provided, 1.0);
    EXPECT_EQ(clamped.appliedZoom, 0.1);
    EXPECT_EQ(clamped.content, (Size{1000, 500}));
  }
}

TEST(ZoomContainerGeometry, TheNaturalSizeIsMagnifiedSideBySide) {
  using Intrinsic = ZoomContainerGeometry::IntrinsicSize;
  struct Case {
    Intrinsic content;
    double zoom;
    Intrinsic magnified;
  };
  // A side without a value stays without one instead of turning into zero; the other side is still
  // multiplied, 600 * 1.25 = 750.
  const Case cases[] = {
      {{600, std::nullopt}, 1.25, {750, std::nullopt}},
      {{800, 600}, 1.25, {1000, 750}},
      {{std::nullopt, std::nullopt}, 2.0, {std::nullopt, std::nullopt}},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(ZoomContainerGeometry::intrinsicSize(row.content, row.zoom), row.magnified);
  }
}

// The zoom is public so that a test can change it as a user would, leaving the remembered window
// factor untouched.
class FakeWebView final : public PageZoomable {
 public:
  double pageZoom() const override { return zoom; }
  void setPageZoom(double value) override { zoom = value; }

  double zoom = 1.0;
};

TEST(PageZoom, TheWindowZoomMultipliesTheUsersOwnPageZoom) {
  FakeWebView view;
  view.zoom = 1.2;
  EXPECT_EQ(WindowZoom::associatedScale(view), 1.0);

  // No factor was applied yet, which counts as 1.0, so the page goes to 1.2 / 1.0 * 1.2 = 1.44.
  WindowZoom::applyPageScale(view, 1.2);
  EXPECT_DOUBLE_EQ(view.zoom, 1.44);
  EXPECT_EQ(WindowZoom::associatedScale(view), 1.2);

  // The user zooms the page on top of the window zoom; it is kept.
  view.zoom = 1.8;
  // The old factor is divided out before the new one goes in: 1.8 / 1.2 = 1.5 is the user's share,
  // and 1.5 * 1.5 = 2.25.
  WindowZoom::applyPageScale(view, 1.5);
  EXPECT_DOUBLE_EQ(view.zoom, 2.25);

  // Going back to 1.0 leaves just the user's share, 2.25 / 1.5 = 1.5.
  WindowZoom::applyPageScale(view, 1.0);
  EXPECT_DOUBLE_EQ(view.zoom, 1.5);
  EXPECT_EQ(WindowZoom::associatedScale(view), 1.0);

  // Scales that are no scale change nothing.
  for (const double scale : {0.0, -1.0, std::numeric_limits<double>::infinity(), 1.00005}) {
    // 1.00005 is a valid scale, but close enough to the applied 1.0 to count as already applied.
    WindowZoom::applyPageScale(view, scale);
    EXPECT_DOUBLE_EQ(view.zoom, 1.5) << scale;
  }
}

}  // namespace
}  // namespace vorlix
