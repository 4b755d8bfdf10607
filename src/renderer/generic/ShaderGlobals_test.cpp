/*
 * Drives one ShaderClock through four frames, at 5, 6, 8 and 9 seconds, and checks the shader
 * globals after each. Both the clock and the globals carry over from one call to the next, so the
 * steps build on one another and cannot be reordered. Times count from the first frame and not
 * from the clock's epoch: 5 s reads as 0 and 6 s as 1.
 */
#include "renderer/generic/ShaderGlobals.h"

#include <gtest/gtest.h>

#include "support/TestAllocators.h"

namespace nimbrel::renderer::generic {
namespace {

using namespace std::chrono_literals;
using shadertoy::Vec4;

// Size, bearings and colour are the same for each position, so two cursors differ in their
// rectangle's origin alone. A colour byte is divided by 255: 51 gives the 0.2 expected below.
CellText cursorAt(std::uint16_t x, std::uint16_t y) {
  return {.glyph_size = {8, 12}, .bearings = {1, 10}, .grid_pos = {x, y}, .color = {255, 0, 51, 255}};
}

TEST(ShaderClock, TimeAdvancesAndTheCursorAndFocusKeepWhenTheyChanged) {
  CellContents contents(heapAllocator());
  ASSERT_TRUE(contents.resize(4, 2));
  ASSERT_TRUE(contents.addCursor(CellContents::CursorLayer::in_front, cursorAt(2, 1)));
  const ScreenSize screen{.screen_width = 50, .screen_height = 60, .cell_width = 10, .cell_height = 20, .padding_top = 5,
                          .padding_left = 3};
  shadertoy::Globals globals;
  ShaderClock clock;
  const ShaderClock::Clock::time_point start{};

  clock.frame(globals, start + 5s, 50, 60, contents, screen, false);
  EXPECT_EQ(globals.iTime, 0);
  EXPECT_EQ(globals.iTimeDelta, 0);
  EXPECT_EQ(globals.iFrame, 1);
  EXPECT_EQ(globals.iResolution, (std::array<float, 3>{50, 60, 1}));
  EXPECT_EQ(globals.iChannelResolution[0], (Vec4{50, 60, 1, 0}));
  // x: padding + 2 cells + bearing; y: padding + 2 cells − bearing + height.
  const Vec4 first{3 + 20 + 1, 5 + 40 - 10 + 12, 8, 12};
  EXPECT_EQ(globals.iCurrentCursor, first);
  EXPECT_EQ(globals.iCurrentCursorColor, (Vec4{1, 0, 0.2F, 1}));
  EXPECT_EQ(globals.iFocus, 0);

  clock.frame(globals, start + 6s, 50, 60, contents, screen, false);
  EXPECT_FLOAT_EQ(globals.iTime, 1);
  EXPECT_FLOAT_EQ(globals.iTimeDelta, 1);
  EXPECT_EQ(globals.iTimeCursorChange, 0) << "the cursor did not move";

  contents.clearCursors();
  // The new cursor is also in the other layer, so the rectangle must be found in both.
  ASSERT_TRUE(contents.addCursor(CellContents::CursorLayer::behind, cursorAt(0, 0)));
  clock.frame(globals, start + 8s, 50, 60, contents, screen, true);
  EXPECT_EQ(globals.iPreviousCursor, first);
  EXPECT_EQ(globals.iCurrentCursor, (Vec4{3 + 1, 5 + 20 - 10 + 12, 8, 12}));
  // The change is seen by the frame at 8 s, and 8 − 5 = 3.
  EXPECT_FLOAT_EQ(globals.iTimeCursorChange, 3);
  EXPECT_FLOAT_EQ(globals.iTimeFocus, 3);
  EXPECT_EQ(globals.iFocus, 1);

  // Without a cursor its values stay; focus kept is no new gain.
  contents.clearCursors();
  clock.frame(globals, start + 9s, 50, 60, contents, screen, true);
  EXPECT_EQ(globals.iCurrentCursor, (Vec4{3 + 1, 5 + 20 - 10 + 12, 8, 12}));
  EXPECT_FLOAT_EQ(globals.iTimeFocus, 3);
  EXPECT_EQ(globals.iFrame, 4);
}

}  // namespace
}  // namespace nimbrel::renderer::generic
