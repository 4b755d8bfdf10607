/*
 * Checks how a style packs its flags, hashes, compares, and resolves the colours it is drawn in.
 * Most tests are tables of cases whose styles are built by styleOf from three colours and raw flag
 * bits. The colour tests share a palette in which each entry can be told from the others, so a
 * wrong index shows up as a wrong colour.
 */
#include "terminal/Style.h"

#include <gtest/gtest.h>

namespace nimbrel::terminal {
namespace {

// The flag bits are taken raw, so a case can set flags and the underline kind with one number:
// 0x0303 is bold, italic and, from the 3 in bits 8 and up, curly.
Style styleOf(Style::Color fg, Style::Color bg, Style::Color underline, std::uint16_t flag_bits) {
  Style style;
  style.fg_color = fg;
  style.bg_color = bg;
  style.underline_color = underline;
  style.flags.bits = flag_bits;
  return style;
}

TEST(Style, FlagsOccupyTheirBits) {
  Style::Flags flags;
  flags.set(Style::Flag::bold, true);
  flags.set(Style::Flag::overline, true);
  flags.setUnderline(Style::Underline::dashed);
  // Dashed is 5, or 101 in bits 8 to 10; overline is bit 7 and bold bit 0.
  EXPECT_EQ(flags.bits, 0b101'1000'0001);
  flags.set(Style::Flag::bold, false);
  // Clearing one flag must leave the other flags and the underline field as they were.
  EXPECT_EQ(flags.bits, 0b101'1000'0000);
  EXPECT_TRUE(flags.has(Style::Flag::overline));
  EXPECT_EQ(flags.underline(), Style::Underline::dashed);
}

// Expected values computed apart from this code: the 112-bit key built as one
// big integer in Python from the field offsets, then folded and mixed.
TEST(Style, HashOfThePackedKey) {
  const Style::Color none;
  struct Case {
    const char* what;
    Style style;
    std::uint64_t expected;
  };
  // The default style hashes to 0 because its key is zero and the shifts, xors and multiplications
  // keep zero at zero. In the last case the background packs to 0xddeeff: its low 16 bits, 0xeeff,
  // end the low half of the key, and 0xdd starts the high half.
  const Case cases[] = {
      {"default", Style{}, 0},
      {"palette fg, bold", styleOf(Style::Color::fromPalette(1), none, none, 0x0001), 0xa63c0b703090b2d6},
      {"all three colours and flags",
       styleOf(Style::Color::fromRgb({0x12, 0x34, 0x56}), Style::Color::fromPalette(200),
               Style::Color::fromRgb({1, 2, 3}), 0x0303),
       0x1b293fb62021ca3a},
      {"rgb bg straddles the halves", styleOf(none, Style::Color::fromRgb({0xff, 0xee, 0xdd}), none, 0),
       0x2379d9211b362c5b},
  };
  for (const Case& c : cases) EXPECT_EQ(c.style.hash(), c.expected) << c.what;
}

TEST(Style, EqualityLooksOnlyAtWhatTheTagUses) {
  // The payload holds bytes that its tag does not use. Neither equality nor the hash may see them,
  // or the same visible style would count as two.
  Style::Color palette_with_stray_rgb = Style::Color::fromPalette(7);
  palette_with_stray_rgb.rgb = {1, 2, 3};
  Style::Color none_with_stray_index;
  none_with_stray_index.palette = 9;
  struct Case {
    const char* what;
    Style::Color a;
    Style::Color b;
    bool equal;
  };
  const Case cases[] = {
      {"same palette index", Style::Color::fromPalette(7), palette_with_stray_rgb, true},
      {"none ignores the index", Style::Color{}, none_with_stray_index, true},
      {"other palette index", Style::Color::fromPalette(7), Style::Color::fromPalette(8), false},
      {"same bytes, other tag", Style::Color::fromPalette(0), Style::Color::fromRgb({0, 0, 0}), false},
      {"other rgb", Style::Color::fromRgb({1, 2, 3}), Style::Color::fromRgb({1, 2, 4}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pair goes into all three colours, so the styles compare equal only if each of those
    // fields ignores the stray bytes.
    const Style a = styleOf(c.a, c.a, c.a, 0);
    const Style b = styleOf(c.b, c.b, c.b, 0);
    EXPECT_EQ(a == b, c.equal);
    // Equal styles must hash alike for lookup by hash to find them. Unequal ones are not checked,
    // since a hash promises no difference there.
    if (c.equal) {
      EXPECT_EQ(a.hash(), b.hash());
    }
  }
  Style bold;
  bold.flags.set(Style::Flag::bold, true);
  EXPECT_NE(bold, Style{});
  EXPECT_FALSE(bold.isDefault());
  EXPECT_TRUE(Style{}.isDefault());
}

Palette testPalette() {
  Palette palette;
  // Red carries the index, so entry 9 is {9, 1, 2} and a failure shows which entry was picked.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = Rgb{std::uint8_t(i), 1, 2};
  return palette;
}

TEST(Style, ForegroundWithTheBoldColourForms) {
  constexpr Rgb default_fg{200, 200, 200};
  constexpr Rgb own{9, 8, 7};
  constexpr Rgb other{50, 60, 70};
  const std::optional<BoldColor> unset;
  const std::optional<BoldColor> bright = BoldColor{BoldColor::Kind::bright, {}};
  const std::optional<BoldColor> colour = BoldColor{BoldColor::Kind::color, own};
  const Palette palette = testPalette();
  struct Case {
    Style::Color fg;
    bool bold;
    std::optional<BoldColor> bold_color;
    Rgb expected;
  };
  // Bold moves palette colours 0 to 7 up by eight with either kind, so 1 becomes 9 and 7 becomes
  // 15, while 8 and 200 stay. A colour of its own replaces the default foreground, also when that
  // is spelled out as RGB, but not another RGB colour. Without the bold flag or a configured bold
  // colour nothing changes.
  const Case cases[] = {
      {{}, false, colour, default_fg},
      {{}, true, unset, default_fg},
      {{}, true, bright, default_fg},
      {{}, true, colour, own},
      {Style::Color::fromPalette(1), false, bright, palette[1]},
      {Style::Color::fromPalette(1), true, unset, palette[1]},
      {Style::Color::fromPalette(1), true, bright, palette[9]},
      {Style::Color::fromPalette(7), true, colour, palette[15]},
      {Style::Color::fromPalette(8), true, bright, palette[8]},
      {Style::Color::fromPalette(200), true, colour, palette[200]},
      {Style::Color::fromRgb(other), true, colour, other},
      {Style::Color::fromRgb(default_fg), true, colour, own},
      {Style::Color::fromRgb(default_fg), true, bright, default_fg},
      {Style::Color::fromRgb(default_fg), false, colour, default_fg},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Style style = styleOf(c.fg, {}, {}, c.bold ? std::uint16_t(Style::Flag::bold) : 0);
    EXPECT_EQ(style.fgColor(default_fg, palette, c.bold_color), c.expected) << "case " << i;
  }
}

TEST(Style, BackgroundOfTheCellBeforeTheStyle) {
  const Palette palette = testPalette();
  constexpr Rgb cell_rgb{3, 4, 5};
  constexpr Rgb style_rgb{6, 7, 8};
  Cell palette_cell;
  palette_cell.setContentTag(Cell::ContentTag::bg_color_palette);
  palette_cell.setColorPalette(42);
  Cell rgb_cell;
  rgb_cell.setContentTag(Cell::ContentTag::bg_color_rgb);
  rgb_cell.setColorRgb(cell_rgb);
  Cell text;
  text.setCodepoint(U'a');
  struct Case {
    Cell cell;
    Style::Color bg;
    std::optional<Rgb> expected;
  };
  // In the first two cases the style has a background too, of the other form than the cell's, so a
  // result taken from the wrong place cannot match. A text cell falls through to the style, and to
  // no colour when the style has none.
  const Case cases[] = {
      {palette_cell, Style::Color::fromRgb(style_rgb), palette[42]},
      {rgb_cell, Style::Color::fromPalette(3), cell_rgb},
      {text, Style::Color::fromPalette(3), palette[3]},
      {text, Style::Color::fromRgb(style_rgb), style_rgb},
      {text, {}, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Style style = styleOf({}, cases[i].bg, {}, 0);
    EXPECT_EQ(style.bgColor(cases[i].cell, palette), cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace nimbrel::terminal
