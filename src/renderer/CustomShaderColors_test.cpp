/*
 * Calls writeCustomShaderColors twice on one uniform block, first with most sources set and then
 * with few, to show which fields are overwritten, which are kept and how the cursor style moves
 * from current to previous.
 */
#include <gtest/gtest.h>

#include "renderer/CustomShaderColors.h"

namespace nimbrel::renderer {
namespace {

using shadertoy::Vec4;

// Divides by 255 just as the code under test does, so the floats can be compared exactly.
Vec4 vec(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

config::TerminalColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  config::Color color;
  color.r = r;
  color.g = g;
  color.b = b;
  return {color};
}

TEST(CustomShaderColors, WritesSnapshotColoursAndConfiguredOnes) {
  terminal::RenderSnapshot snapshot(heapAllocator());
  snapshot.colors.background = {1, 2, 3};
  snapshot.colors.foreground = {250, 251, 252};
  snapshot.colors.palette[17] = {0, 128, 255};
  snapshot.colors.cursor = terminal::Rgb{9, 8, 7};
  snapshot.cursor.shape = terminal::CursorShape::bar;
  snapshot.cursor.visible = false;

  shadertoy::Globals globals;
  // A value no 8-bit colour converts to, as 0.5 * 255 is 127.5, so any write to these fields would
  // show.
  const Vec4 untouched{0.5f, 0.5f, 0.5f, 0.5f};
  globals.iSelectionForegroundColor = untouched;
  globals.iCursorText = untouched;
  // Differs from the bar's 2, so the test can tell the shifted old style from the new one.
  globals.iCurrentCursorStyle = 3;
  writeCustomShaderColors(globals, snapshot,
                          {.cursor_text = config::TerminalColor{config::TerminalColor::CellForeground{}},
                           .selection_foreground = std::nullopt,
                           .selection_background = rgb(10, 20, 30)});

  EXPECT_EQ(globals.iBackgroundColor, vec(1, 2, 3));
  EXPECT_EQ(globals.iForegroundColor, vec(250, 251, 252));
  EXPECT_EQ(globals.iPalette[17], vec(0, 128, 255));
  EXPECT_EQ(globals.iCursorColor, vec(9, 8, 7));
  EXPECT_EQ(globals.iSelectionBackgroundColor, vec(10, 20, 30));
  EXPECT_EQ(globals.iSelectionForegroundColor, untouched) << "not configured";
  EXPECT_EQ(globals.iCursorText, untouched) << "not a colour";
  EXPECT_EQ(globals.iPreviousCursorStyle, 3);
  EXPECT_EQ(globals.iCurrentCursorStyle, 2) << "CURSORSTYLE_BAR";
  EXPECT_EQ(globals.iCursorVisible, 0);

  // The second call reuses the block: with no cursor colour the first call's remains, and the
  // bar's 2 moves to the previous style while the block's 0 becomes current.
  snapshot.colors.cursor.reset();
  snapshot.cursor.shape = terminal::CursorShape::block;
  writeCustomShaderColors(globals, snapshot, {});
  EXPECT_EQ(globals.iCursorColor, vec(9, 8, 7)) << "kept while the program sets none";
  EXPECT_EQ(globals.iPreviousCursorStyle, 2);
  EXPECT_EQ(globals.iCurrentCursorStyle, 0) << "CURSORSTYLE_BLOCK";
}

}  // namespace
}  // namespace nimbrel::renderer
