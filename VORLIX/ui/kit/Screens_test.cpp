/*
 * Checks the panel rule on made-up geometries, the display identifier on the primary screen, and
 * the fixed answers about the Dock and the spaces. The identifier test needs a QGuiApplication
 * with a screen.
 */
#include "ui/kit/Screens.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <vector>

#include <gtest/gtest.h>

#include "ui/kit/Spaces.h"

namespace {

using namespace vorlix::ui;

TEST(Screens, PanelsAtASideOrBeyondFivePointsAtTopOrBottomCount) {
  const QRect screen(0, 0, 1920, 1080);
  struct Case {
    QRect available;
    bool hasDock;
    const char* what;
  };
  // What counts is the room between the two rectangles: 1080 - 1075 = 5 at the bottom is not
  // enough, 1080 - 1074 = 6 is, while at a side a single pixel will do.
  const std::vector<Case> cases = {
      {QRect(0, 32, 1920, 1048), true, "32 px at the top"},
      {QRect(48, 0, 1872, 1080), true, "48 px at the left"},
      {screen, false, "nothing"},
      {QRect(0, 0, 1919, 1080), true, "1 px at the right"},
      {QRect(0, 0, 1920, 1075), false, "5 px at the bottom"},
      {QRect(0, 0, 1920, 1074), true, "6 px at the bottom"},
  };
  for (const Case& c : cases) EXPECT_EQ(hasDock(screen, c.available), c.hasDock) << c.what;
  // A second screen to the right: only sizes count.
  EXPECT_FALSE(hasDock(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)));
  // The top loses 1024 - 984 = 40 px, over the limit of 5; the offset of 1920 in both rectangles
  // cancels out.
  EXPECT_TRUE(hasDock(QRect(1920, 0, 1280, 1024), QRect(1920, 40, 1280, 984)));
}

TEST(Screens, AScreenHasAStableIdentifierAndNoScreenNone) {
  EXPECT_FALSE(displayID(nullptr));
  EXPECT_FALSE(hasDock(static_cast<const QScreen*>(nullptr)));
  const QScreen* const primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  ASSERT_TRUE(displayID(primary));
  EXPECT_EQ(displayID(primary), displayID(primary));
  EXPECT_EQ(hasDock(primary), hasDock(primary->geometry(), primary->availableGeometry()));
}

TEST(Screens, NeitherTheDockNorTheSpacesCanBeAsked) {
  EXPECT_FALSE(Dock::orientation());
  EXPECT_TRUE(CGSSpace::list(12345, 7).empty());
  EXPECT_EQ(CGSSpace{42}.description(), "SpaceID(42)");
  EXPECT_EQ(CGSSpace{-3}.description(), "SpaceID(-3)");
  EXPECT_EQ(CGSSpace{7}, CGSSpace{7});
  EXPECT_NE(CGSSpace{7}, CGSSpace{8});
}

}  // namespace
