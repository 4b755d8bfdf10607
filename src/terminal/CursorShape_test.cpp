// DECSCUSR (CSI Ps SP q): the cursor's shape and the cursor_blinking mode.

#include "terminal/CursorShape.h"

#include <gtest/gtest.h>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

struct StyleCase {
  std::string name;
  std::string input;
  CursorShape shape;
  bool blinking;
};

class Decscusr : public ::testing::TestWithParam<StyleCase> {};

// Each case starts from a blinking bar, so that every field has to change.
TEST_P(Decscusr, SetsShapeAndBlinking) {
  StreamTerminal t;
  t.feed("\x1b[5 q");
  t.feed(GetParam().input);
  // A refused sequence leaves the cursor as it was, so the refused rows expect the blinking bar
  // fed at the start.
  EXPECT_EQ(t.screen().cursor.shape, GetParam().shape);
  EXPECT_EQ(t.terminal->modes.get(Mode::cursor_blinking), GetParam().blinking);
}

// Parameter 7 is the first past the styles 0 to 6. The row for 5 goes through the steady bar
// first, because its result equals the starting state and a 5 that did nothing would otherwise
// pass. The names become test name suffixes, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decscusr,
    ::testing::Values(StyleCase{"NoParameterSteadyBlock", "\x1b[ q", CursorShape::block, false},
                      StyleCase{"ZeroSteadyBlock", "\x1b[0 q", CursorShape::block, false},
                      StyleCase{"OneBlinkingBlock", "\x1b[1 q", CursorShape::block, true},
                      StyleCase{"TwoSteadyBlock", "\x1b[2 q", CursorShape::block, false},
                      StyleCase{"ThreeBlinkingUnderline", "\x1b[3 q", CursorShape::underline, true},
                      StyleCase{"FourSteadyUnderline", "\x1b[4 q", CursorShape::underline, false},
                      StyleCase{"FiveBlinkingBar", "\x1b[6 q\x1b[5 q", CursorShape::bar, true},
                      StyleCase{"SixSteadyBar", "\x1b[6 q", CursorShape::bar, false},
                      StyleCase{"SevenRefused", "\x1b[7 q", CursorShape::bar, true},
                      StyleCase{"LargeRefused", "\x1b[65535 q", CursorShape::bar, true},
                      StyleCase{"TwoParametersRefused", "\x1b[2;2 q", CursorShape::bar, true},
                      StyleCase{"ProtectionIsNotAStyle", "\x1b[2\"q", CursorShape::bar, true}),
    [](const auto& info) { return info.param.name; });

// Feeds nothing, so it sees a new terminal's state, which the cases above hide by first selecting
// a blinking bar.
TEST(Decscusr, StartsAsSteadyBlock) {
  StreamTerminal t;
  EXPECT_EQ(t.screen().cursor.shape, CursorShape::block);
  EXPECT_FALSE(t.terminal->modes.get(Mode::cursor_blinking));
}

TEST(Decscusr, ReportedThroughDecrqmOfMode12) {
  StreamTerminal t;
  t.handler().record();
  // Style 3 blinks, so mode 12 is reported as set (1); style 4 has the same shape but is steady,
  // so the second reply says reset (2).
  t.feed("\x1b[3 q\x1b[?12$p\x1b[4 q\x1b[?12$p");
  EXPECT_EQ(t.handler().replies, "\x1b[?12;1$y\x1b[?12;2$y");
}

}  // namespace
}  // namespace nimbrel::terminal
