/*
 * Checks the geometry functions against numbers worked out by hand, with no window or screen
 * needed. Sizes come first, then the two ends of the slide, the recentring after a resize and the
 * Dock rule. The table cases run in a loop and carry a label that a failure prints; as the checks
 * are EXPECT ones, a failing case does not stop those after it.
 */
#include "terminal/quick/QuickTerminalGeometry.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Position = QuickTerminalPosition;
using namespace QuickTerminalGeometry;

// Points are compared as text with six decimals, so a failure shows both coordinates, and a
// difference too small for those decimals passes unseen.
std::string text(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

TEST(QuickTerminalGeometry, SizesFollowThePositionAndTheConfiguredParts) {
  using Percentage = QuickTerminalSize::Percentage;
  using Pixels = QuickTerminalSize::Pixels;
  // `size` gives primary, then secondary; empty braces leave both unset and so reach the
  // position's defaults.
  struct Case {
    const char* what;
    QuickTerminalSize size;
    Position position;
    Size screen;
    Size expected;
  };
  // On the portrait screen primary's 900 pixels become the height, and secondary's 50 percent of
  // the 1000 width gives 500. In the last case 150 percent of 1000 stays at 1500.
  const Case cases[] = {
      {"top, unset", {}, Position::top, {1440, 875}, {1440, 400}},
      {"bottom, a quarter high", {Percentage{25}, std::nullopt}, Position::bottom, {1600, 1000}, {1600, 250}},
      {"left, half wide and 1000 high", {Percentage{50}, Pixels{1000}}, Position::left, {1600, 1000}, {800, 1000}},
      {"right, unset", {}, Position::right, {1600, 1000}, {400, 1000}},
      {"center on a square: the landscape row", {}, Position::center, {1000, 1000}, {800, 400}},
      {"center on a portrait screen", {Pixels{900}, Percentage{50}}, Position::center, {1000, 1600}, {500, 900}},
      {"no clamping", {Percentage{150}, std::nullopt}, Position::top, {1000, 1000}, {1000, 1500}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(calculate(test.size, test.position, test.screen), test.expected) << test.what;
  }
}

TEST(QuickTerminalGeometry, OriginsSlideFromTheEdgeAndRestInsideTheVisibleFrame) {
  struct Case {
    const char* what;
    Position position;
    Rect window;
    Rect visible;
    Point start;
    Point rest;
  };
  // The first window sits at (7, 7) to show that neither end depends on its current origin. Its
  // visible frame ends at 25 + 875 = 900, where the slide starts, and the window rests 400 lower,
  // at 500.
  const Case cases[] = {
      {"top under a menu bar", Position::top, {{7, 7}, {1440, 400}}, {{0, 25}, {1440, 875}}, {0, 900}, {0, 500}},
      // The start is below the primary screen, whatever screen it is on.
      {"bottom of a screen above", Position::bottom, {{0, 0}, {1920, 300}}, {{0, 1080}, {1920, 1080}}, {0, -300},
       {0, 1080}},
      {"left", Position::left, {{0, 0}, {800, 600}}, {{0, 0}, {1600, 1000}}, {-800, 200}, {0, 200}},
      {"right", Position::right, {{0, 0}, {400, 1000}}, {{0, 0}, {1600, 1000}}, {1600, 0}, {1200, 0}},
      {"center", Position::center, {{0, 0}, {800, 400}}, {{0, 0}, {1600, 1000}}, {400, 300}, {400, 300}},
      // 250.5 rounds away from zero.
      {"an odd width", Position::top, {{0, 0}, {500, 100}}, {{0, 0}, {1001, 500}}, {251, 500}, {251, 400}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(text(initialOrigin(test.position, test.window, test.visible)), text(test.start)) << test.what;
    EXPECT_EQ(text(finalOrigin(test.position, test.window, test.visible)), text(test.rest)) << test.what;
  }
}

TEST(QuickTerminalGeometry, AResizedWindowKeepsItsEdgeAndRecentresAlongIt) {
  const Rect visible{{0, 0}, {1600, 1000}};
  // Centred values are x = (1600 - 1000) / 2 = 300 and y = (1000 - 480) / 2 = 260. The window's
  // own 10 and 520 differ from both, so each expectation tells a kept coordinate from a computed
  // one.
  const Rect window{{10, 520}, {1000, 480}};
  EXPECT_EQ(text(resizedOrigin(Position::top, window, visible)), text({300, 520}));
  EXPECT_EQ(text(resizedOrigin(Position::bottom, window, visible)), text({300, 520}));
  EXPECT_EQ(text(resizedOrigin(Position::left, window, visible)), text({10, 260}));
  EXPECT_EQ(text(resizedOrigin(Position::center, window, visible)), text({300, 260}));
  // Each of the two answers the other group with the origin as it is.
  EXPECT_EQ(text(centeredOrigin(Position::right, window, visible)), text(window.origin));
  EXPECT_EQ(text(verticallyCenteredOrigin(Position::top, window, visible)), text(window.origin));
}

TEST(QuickTerminalGeometry, OnlyADockShownOnTheScreenConflicts) {
  // A Dock at the left conflicts with top and bottom, but not with a window at the left itself.
  const DockPlacement left{true, DockEdge::left};
  EXPECT_FALSE(conflictsWithDock(Position::left, left));
  EXPECT_TRUE(conflictsWithDock(Position::top, left));
  EXPECT_TRUE(conflictsWithDock(Position::bottom, left));
  const DockPlacement bottom{true, DockEdge::bottom};
  EXPECT_TRUE(conflictsWithDock(Position::right, bottom));
  EXPECT_FALSE(conflictsWithDock(Position::top, bottom));
  EXPECT_FALSE(conflictsWithDock(Position::center, bottom));
  // An edge of none gives no conflict even with the shown flag set.
  EXPECT_FALSE(conflictsWithDock(Position::top, DockPlacement{true, DockEdge::none}));
  // Bottom, left and right would all conflict with this Dock if it were shown, so they prove that
  // the flag overrides the edge; top would be false either way.
  for (const Position position : {Position::top, Position::bottom, Position::left, Position::right}) {
    EXPECT_FALSE(conflictsWithDock(position, DockPlacement{false, DockEdge::bottom})) << "auto-hidden";
  }
}

}  // namespace
}  // namespace vorlix
