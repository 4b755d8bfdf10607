/*
 * Checks the colours a cell is shown in and how configured colours are resolved against them. The
 * tests build a style, pass it with the default colours and a palette to shownColors, and compare
 * the pair that comes back. Bold goes in separately, as an optional made from the configuration by
 * boldColorOf, while resolve works on a finished pair.
 */
#include "renderer/CellColors.h"

#include <gtest/gtest.h>

namespace nimbrel::renderer {
namespace {

using terminal::Rgb;
using terminal::Style;

constexpr Rgb background{1, 2, 3};
constexpr Rgb foreground{200, 201, 202};
constexpr Rgb red{255, 0, 0};

// Entry i carries i in its red channel, so a wrong palette index shows up as a wrong colour.
terminal::Palette paletteOfIndexes() {
  terminal::Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {std::uint8_t(i), 0, 0};
  return palette;
}

TEST(CellColors, InverseSwapsWhatTheCellShows) {
  const terminal::Palette palette = paletteOfIndexes();
  Style style;
  style.bg_color = Style::Color::fromRgb(red);
  const ShownColors plain = shownColors({}, style, background, foreground, palette, std::nullopt);
  EXPECT_EQ(plain.foreground, foreground);
  EXPECT_EQ(plain.background, red);

  // A fresh style drops the red background, so the swap has to fall back on the default one.
  style = Style{};
  style.flags.set(Style::Flag::inverse, true);
  const ShownColors inverse = shownColors({}, style, background, foreground, palette, std::nullopt);
  EXPECT_EQ(inverse.foreground, background) << "an inverse cell without background shows the default one as text";
  EXPECT_EQ(inverse.background, foreground);
}

TEST(CellColors, BoldBrightensThroughTheConfiguredForm) {
  const terminal::Palette palette = paletteOfIndexes();
  Style style;
  style.fg_color = Style::Color::fromPalette(3);
  style.flags.set(Style::Flag::bold, true);
  const auto bright = boldColorOf(config::BoldColor{config::BoldColor::Bright{}});
  // Bright lifts entry 3 by eight to entry 11; without a bold colour the flag alone changes
  // nothing.
  EXPECT_EQ(shownColors({}, style, background, foreground, palette, bright).foreground, palette[11]);
  EXPECT_EQ(shownColors({}, style, background, foreground, palette, std::nullopt).foreground, palette[3]);

  // With no colour of its own, bold text takes the configured one directly.
  style.fg_color = {};
  const auto own = boldColorOf(config::BoldColor{config::Color{{9, 8, 7}}});
  EXPECT_EQ(shownColors({}, style, background, foreground, palette, own).foreground, (Rgb{9, 8, 7}));
}

TEST(CellColors, ConfiguredColoursFollowTheCellOrStandAlone) {
  const ShownColors cell{foreground, red};
  EXPECT_EQ(resolve(config::TerminalColor{config::TerminalColor::CellForeground{}}, cell), foreground);
  EXPECT_EQ(resolve(config::TerminalColor{config::TerminalColor::CellBackground{}}, cell), red);
  EXPECT_EQ(resolve(config::TerminalColor{config::Color{{4, 5, 6}}}, cell), (Rgb{4, 5, 6}));
}

}  // namespace
}  // namespace nimbrel::renderer
