/*
 * Pins the two outward forms of an attribute: the number of its tag and its debug text. Each test
 * walks a table of cases in one loop, the first casting tags to integers, the second building
 * attributes through their factories and printing them with fmt. The printed cases take in each of
 * the six payload kinds.
 */
#include "terminal/sgr/Attribute.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace nimbrel::terminal::sgr {
namespace {

using Tag = Attribute::Tag;

// Consumers outside this library see the tags by number.
TEST(SgrAttribute, TagNumbers) {
  struct Case {
    Tag tag;
    int number;
  };
  // The numbers are written out, not counted, so a tag inserted or moved in the list fails here:
  // one added before bold would make bold 3.
  const Case cases[] = {
      {Tag::unset, 0},           {Tag::unknown, 1},
      {Tag::bold, 2},            {Tag::reset_bold, 3},
      {Tag::italic, 4},          {Tag::reset_italic, 5},
      {Tag::faint, 6},           {Tag::underline, 7},
      {Tag::underline_color, 8}, {Tag::_256_underline_color, 9},
      {Tag::reset_underline_color, 10}, {Tag::overline, 11},
      {Tag::reset_overline, 12}, {Tag::blink, 13},
      {Tag::reset_blink, 14},    {Tag::inverse, 15},
      {Tag::reset_inverse, 16},  {Tag::invisible, 17},
      {Tag::reset_invisible, 18}, {Tag::strikethrough, 19},
      {Tag::reset_strikethrough, 20}, {Tag::direct_color_fg, 21},
      {Tag::direct_color_bg, 22}, {Tag::_8_bg, 23},
      {Tag::_8_fg, 24},          {Tag::reset_fg, 25},
      {Tag::reset_bg, 26},       {Tag::_8_bright_bg, 27},
      {Tag::_8_bright_fg, 28},   {Tag::_256_bg, 29},
      {Tag::_256_fg, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(int(c.tag), c.number);
}

TEST(SgrAttribute, DebugText) {
  // Declared before the cases because the unknown attribute holds spans into it; 300 shows that
  // parameters print as 16-bit numbers, not cut to a byte.
  const std::array<std::uint16_t, 3> params = {38, 5, 300};
  struct Case {
    Attribute attribute;
    const char* expected;
  };
  // Values without a name print as a number: colour 16 is one past bright_white, which is 15.
  // Empty lists keep both inner spaces.
  const Case cases[] = {
      {Attribute::plain(Tag::reset_underline_color), ".{ .reset_underline_color = void }"},
      {Attribute::underlined(Style::Underline::curly), ".{ .underline = .curly }"},
      {Attribute::underlined(Style::Underline(6)), ".{ .underline = @enumFromInt(6) }"},
      {Attribute::withRgb(Tag::direct_color_bg, {0, 128, 255}),
       ".{ .direct_color_bg = .{ .r = 0, .g = 128, .b = 255 } }"},
      {Attribute::withPalette(Tag::_256_underline_color, 200), ".{ .256_underline_color = 200 }"},
      {Attribute::withName(Tag::_8_bright_fg, ColorName::bright_red), ".{ .8_bright_fg = .bright_red }"},
      {Attribute::withName(Tag::_8_bg, ColorName(16)), ".{ .8_bg = @enumFromInt(16) }"},
      {Attribute::unknownRun(params, std::span(params).subspan(1)),
       ".{ .unknown = .{ .full = { 38, 5, 300 }, .partial = { 5, 300 } } }"},
      {Attribute::unknownRun({}, {}), ".{ .unknown = .{ .full = {  }, .partial = {  } } }"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt::format("{}", c.attribute), c.expected);
}

}  // namespace
}  // namespace nimbrel::terminal::sgr
