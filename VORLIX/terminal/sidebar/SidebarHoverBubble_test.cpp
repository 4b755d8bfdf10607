/*
 * Tests the bubble's geometry and its ownership without a window. Placement is a static function,
 * so a table of anchors, sizes and screens covers it with no bubble at all. The other tests drive
 * a real bubble through show, hide and handle, and read back its owner and anchor.
 */
#include "terminal/sidebar/SidebarHoverBubble.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorlix {
namespace {

// The first member of Screen stays empty, as placement reads just the two frames.
Screen screenOf(Rect frame, Rect visible) { return Screen{std::nullopt, frame, visible}; }

// 1440 x 900 with a 25-point panel on top.
const Screen laptop = screenOf({{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}});
// Right of it, with a dock-like 40 points at the bottom.
const Screen side = screenOf({{1440, 0}, {1000, 800}}, {{1440, 40}, {1000, 760}});

TEST(SidebarHoverBubble, PlacementFlipsOffTheScreenEdgeAndStaysInsideTheVisibleFrame) {
  struct Case {
    const char* what;
    HoverEdge edge;
    Rect anchor;
    Size size;
    std::vector<Screen> screens;
    std::optional<Screen> main;
    Rect frame;
  };
  // Worked numbers for the less plain rows. The short flip starts at 1410, flips to 2 - 8 - 80 =
  // -86 and is clamped to 4. On the side screen a bottom bubble would start at 50 - 8 - 24 = 18,
  // below the visible 40, so it flips to 70 + 8 = 78; measured against the laptop it would not
  // have flipped. Off every screen, 5040 flips to 4912 and is clamped to 2440 - 80 - 4 = 2356.
  const Case cases[] = {
      {"trailing, room", HoverEdge::trailing, {{100, 400}, {32, 32}}, {80, 24}, {laptop}, {}, {{140, 404}, {80, 24}}},
      {"leading, room", HoverEdge::leading, {{500, 400}, {32, 32}}, {80, 24}, {laptop}, {}, {{412, 404}, {80, 24}}},
      {"top, room", HoverEdge::top, {{500, 400}, {40, 20}}, {80, 24}, {laptop}, {}, {{480, 428}, {80, 24}}},
      {"bottom, room", HoverEdge::bottom, {{500, 400}, {40, 20}}, {80, 24}, {laptop}, {}, {{480, 368}, {80, 24}}},
      {"trailing at the right edge flips left", HoverEdge::trailing, {{1400, 400}, {32, 32}}, {80, 24}, {laptop}, {},
       {{1312, 404}, {80, 24}}},
      {"leading at the left edge flips right", HoverEdge::leading, {{10, 400}, {32, 32}}, {80, 24}, {laptop}, {},
       {{50, 404}, {80, 24}}},
      {"top at the top edge flips below", HoverEdge::top, {{500, 860}, {40, 10}}, {80, 24}, {laptop}, {},
       {{480, 828}, {80, 24}}},
      {"bottom at the bottom edge flips above", HoverEdge::bottom, {{500, 5}, {40, 10}}, {80, 24}, {laptop}, {},
       {{480, 23}, {80, 24}}},
      {"flipped and still clamped 4 inside", HoverEdge::top, {{1420, 860}, {20, 10}}, {80, 24}, {laptop}, {},
       {{1356, 828}, {80, 24}}},
      {"a short flip is clamped, not flipped again", HoverEdge::trailing, {{2, 400}, {1400, 20}}, {80, 24}, {laptop},
       {}, {{4, 398}, {80, 24}}},
      {"wider than the screen sits at its left edge", HoverEdge::bottom, {{500, 400}, {40, 20}}, {2000, 24}, {laptop},
       {}, {{0, 368}, {2000, 24}}},
      {"the anchor's own screen, not the main one", HoverEdge::bottom, {{1500, 50}, {40, 20}}, {80, 24},
       {laptop, side}, laptop, {{1480, 78}, {80, 24}}},
      {"off every screen: the main screen", HoverEdge::trailing, {{5000, 400}, {32, 32}}, {80, 24}, {laptop}, side,
       {{2356, 404}, {80, 24}}},
      {"no screen: the first position", HoverEdge::trailing, {{5000, 400}, {32, 32}}, {80, 24}, {}, {},
       {{5040, 404}, {80, 24}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(SidebarHoverBubble::placement(row.edge, row.anchor, row.size, row.screens, row.main), row.frame);
  }
}

TEST(SidebarHoverBubble, OnlyItsOwnerHidesIt) {
  SidebarHoverBubble bubble;
  // Two default-constructed tokens must differ, or the refused hide below would succeed.
  const UUID a;
  const UUID b;
  bubble.show(a, {{0, 0}, {10, 10}});
  // A second show replaces the owner without any hide from the first.
  bubble.show(b, {{0, 20}, {10, 10}});
  EXPECT_FALSE(bubble.hide(a));
  EXPECT_EQ(bubble.owner(), b);
  EXPECT_EQ(bubble.anchorScreenRect(), (Rect{{0, 20}, {10, 10}}));
  EXPECT_TRUE(bubble.hide(b));
  EXPECT_FALSE(bubble.isShown());
  EXPECT_EQ(bubble.anchorScreenRect(), Rect{});
  EXPECT_FALSE(bubble.hide(b));
}

TEST(SidebarHoverBubble, ClicksDragsWheelsAndMovesAwayHideIt) {
  using Kind = BubbleEvent::Kind;
  struct Case {
    BubbleEvent event;
    bool hides;
  };
  // The anchor spans 100..132 across and 200..220 up.
  const Case cases[] = {
      {{Kind::mouseDown, {110, 210}}, true},    {{Kind::leftDragged, {110, 210}}, true},
      {{Kind::scrollWheel, {110, 210}}, true},  {{Kind::mouseMoved, {110, 210}}, false},
      {{Kind::mouseMoved, {99, 199}}, false},   {{Kind::mouseMoved, {98.9, 210}}, true},
      {{Kind::mouseMoved, {110, 198.9}}, true}, {{Kind::mouseMoved, {132.9, 220.9}}, false},
      {{Kind::mouseMoved, {133, 210}}, true},   {{Kind::mouseMoved, {110, 221}}, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.event.location.x << "," << row.event.location.y);
    // Each row needs its own bubble, since handle returns false once nothing is shown.
    SidebarHoverBubble bubble;
    bubble.show(UUID(), {{100, 200}, {32, 20}});
    EXPECT_EQ(bubble.handle(row.event), row.hides);
    EXPECT_EQ(bubble.isShown(), !row.hides);
  }
}

}  // namespace
}  // namespace vorlix
