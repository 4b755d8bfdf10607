/*
 * Checks the tab colours' raw numbers, names, swatch colours and palette order, then how a
 * selection picks a glyph for each swatch and passes choices on. The loops walk
 * allTerminalTabColors, so a colour added there is checked without touching them. The palette rows
 * must list the same colours in the same order as that array.
 */
#include "terminal/windows/TerminalTabColor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vorlix {
namespace {

TEST(TerminalTabColor, RawValuesRoundTripAndOthersGiveNone) {
  for (const TerminalTabColor color : allTerminalTabColors) {
    EXPECT_EQ(terminalTabColorFromRaw(rawValue(color)), color) << displayName(color);
  }
  // A number that names no colour must come back as nullopt, not as an enum value outside the
  // list.
  for (const int outside : {-1, 10, 1000}) EXPECT_EQ(terminalTabColorFromRaw(outside), std::nullopt) << outside;
  EXPECT_EQ(displayName(TerminalTabColor::teal), "Teal");
  EXPECT_EQ(displayName(TerminalTabColor::graphite), "Graphite");
}

TEST(TerminalTabColor, DisplayColoursAreDistinctAndNeitherWhiteNorBlack) {
  EXPECT_EQ(displayColor(TerminalTabColor::none), std::nullopt);
  // White and black are in the set from the start, so a swatch of either fails the insert just as
  // a repeated colour does.
  std::set<std::string> seen{"#FFFFFF", "#000000"};
  for (const TerminalTabColor color : allTerminalTabColors) {
    if (color == TerminalTabColor::none) continue;
    const std::optional<Rgba> shown = displayColor(color);
    ASSERT_TRUE(shown) << displayName(color);
    EXPECT_TRUE(seen.insert(shown->hexString()).second) << displayName(color) << " " << shown->hexString();
  }
}

TEST(TerminalTabColor, PaletteShowsEveryColourOnceInTwoRowsOfFive) {
  std::vector<TerminalTabColor> shown;
  for (const auto& row : tabColorPaletteRows) shown.insert(shown.end(), row.begin(), row.end());
  // Comparing whole vectors checks the order too, and catches a colour left out or shown twice.
  EXPECT_EQ(shown, std::vector(allTerminalTabColors.begin(), allTerminalTabColors.end()));
}

TEST(TabColorSelection, AnUncolouredTabMarksNoneWithTheSlashedRingAndFillsTheOthers) {
  const TabColorSelection palette(TerminalTabColor::none, nullptr);
  EXPECT_EQ(palette.glyph(TerminalTabColor::none), TabColorSwatchGlyph::slashedRing);
  for (const TerminalTabColor color : allTerminalTabColors) {
    if (color != TerminalTabColor::none) {
      EXPECT_EQ(palette.glyph(color), TabColorSwatchGlyph::filledCircle);
    }
  }
  // With a colour selected, the none swatch falls back to the plain ring and the check mark moves
  // to red.
  const TabColorSelection red(TerminalTabColor::red, nullptr);
  EXPECT_EQ(red.glyph(TerminalTabColor::none), TabColorSwatchGlyph::ring);
  EXPECT_EQ(red.glyph(TerminalTabColor::red), TabColorSwatchGlyph::checkedCircle);
}

TEST(TabColorSelection, EveryChoiceMovesTheSelectionAndReachesTheCallerEvenTheCurrentOne) {
  std::vector<TerminalTabColor> heard;
  TabColorSelection palette(TerminalTabColor::blue, [&](TerminalTabColor color) { heard.push_back(color); });
  palette.choose(TerminalTabColor::teal);
  EXPECT_EQ(palette.currentSelection(), TerminalTabColor::teal);
  // Teal is already current here, yet the callback must run again, so two entries are heard.
  palette.choose(TerminalTabColor::teal);
  EXPECT_EQ(heard, (std::vector{TerminalTabColor::teal, TerminalTabColor::teal}));
}

}  // namespace
}  // namespace vorlix
