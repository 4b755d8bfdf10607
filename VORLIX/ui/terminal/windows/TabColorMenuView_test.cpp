/*
 * Drives the palette as a user would and reads back its swatches, glyphs, painted pixels and
 * callbacks. Swatches are addressed by their place in the palette's order, five to a row, so 0 is
 * none, 4 is red and 5 opens the second row.
 */
#include "ui/terminal/windows/TabColorMenuView.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix::ui {
namespace {

// Renders the swatch off screen and samples pixel (10, 10), which lies on the slash of a chosen
// none swatch and inside the disc of a colour.
QColor centreOf(TabColorSwatch& swatch) {
  return swatch.grab().toImage().pixelColor(TabColorSwatch::side / 2, TabColorSwatch::side / 2);
}

TEST(TabColorMenuView, ShowsTheCaptionAndTheTenSwatchesInTheirRowsWithTheirNames) {
  TabColorMenuView palette(TerminalTabColor::none, {});
  EXPECT_NE(palette.findChild<QLabel*>(), nullptr);
  EXPECT_EQ(palette.findChild<QLabel*>()->text().toStdString(), "Tab Color");
  std::vector<TerminalTabColor> shown;
  std::vector<std::string> names;
  for (const TabColorSwatch* swatch : palette.swatches()) {
    shown.push_back(swatch->color());
    names.push_back(swatch->toolTip().toStdString());
  }
  using enum TerminalTabColor;
  EXPECT_EQ(shown, (std::vector{none, blue, purple, pink, red, orange, yellow, green, teal, graphite}));
  EXPECT_EQ(names.front(), "None");
  EXPECT_EQ(names.back(), "Graphite");
  palette.show();
  // The layout places the swatches when the palette is shown, so their positions mean nothing
  // before this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
  // The second row starts below the first.
  EXPECT_GT(palette.swatches()[5]->y(), palette.swatches()[0]->y());
  EXPECT_EQ(palette.swatches()[5]->x(), palette.swatches()[0]->x());
}

TEST(TabColorMenuView, ATabWithoutColourMarksNoneWithTheSlashAndPaintsTheColours) {
  TabColorMenuView palette(TerminalTabColor::none, {});
  EXPECT_EQ(palette.swatches()[0]->glyph(), TabColorSwatchGlyph::slashedRing);
  TabColorSwatch& red = *palette.swatches()[4];
  ASSERT_EQ(red.color(), TerminalTabColor::red);
  EXPECT_EQ(red.glyph(), TabColorSwatchGlyph::filledCircle);
  const Rgba expected = *displayColor(TerminalTabColor::red);
  const QColor drawn = centreOf(red);
  // Painting rounds to 8 bits a channel, so a difference of one step out of 255 is let through and
  // two are not.
  EXPECT_NEAR(drawn.redF(), expected.red, 1.5 / 255);
  EXPECT_NEAR(drawn.greenF(), expected.green, 1.5 / 255);
  EXPECT_NEAR(drawn.blueF(), expected.blue, 1.5 / 255);
  // The slash crosses the none swatch's middle; an unchosen ring leaves it.
  const QColor slashed = centreOf(*palette.swatches()[0]);
  // With red chosen, the none swatch falls back to its plain ring, which gives the picture to
  // compare with.
  TabColorMenuView other(TerminalTabColor::red, {});
  EXPECT_NE(slashed, centreOf(*other.swatches()[0]));
}

TEST(TabColorMenuView, AChoiceMovesTheMarkAndIsHandedOnAlsoWhenAlreadyChosen) {
  std::vector<TerminalTabColor> chosen;
  TabColorMenuView palette(TerminalTabColor::blue, [&](TerminalTabColor color) { chosen.push_back(color); });
  TabColorSwatch& blue = *palette.swatches()[1];
  TabColorSwatch& teal = *palette.swatches()[8];
  EXPECT_EQ(blue.glyph(), TabColorSwatchGlyph::checkedCircle);
  // Blue is chosen from the start, and this click must still reach the callback.
  QTest::mouseClick(&blue, Qt::LeftButton);
  QTest::mouseClick(&teal, Qt::LeftButton);
  EXPECT_EQ(chosen, (std::vector{TerminalTabColor::blue, TerminalTabColor::teal}));
  EXPECT_EQ(palette.currentSelection(), TerminalTabColor::teal);
  EXPECT_EQ(teal.glyph(), TabColorSwatchGlyph::checkedCircle);
  EXPECT_EQ(blue.glyph(), TabColorSwatchGlyph::filledCircle);
}

}  // namespace
}  // namespace vorlix::ui
