/*
 * Draws whole frames of the theme browser on a test screen and checks the cells, styles, cursor
 * and selection that result. Each test builds its own Browser from theme names, changes the
 * browser's state directly in place of sending keys, and then calls draw, so what is read back
 * belongs to the latest frame. Cells are looked up in two orders: text takes the row, the first
 * column and a cell count, while at takes the column before the row. The expected positions assume
 * 80 columns by 24 rows, with the list in the 32 leftmost columns.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/TestThemeBrowser.h"

namespace nimbrel::cli::listThemes {
namespace {

using testing::Browser;
using testing::numbered;
using tui::Color;
using tui::Style;

constexpr Color black = Color::rgb(0, 0, 0);
constexpr Color white = Color::rgb(0xFF, 0xFF, 0xFF);
constexpr Color green = Color::rgb(0x00, 0xAA, 0x00);

// The bar is 2 cells of marker, the name, filler and 2 cells of marker: for "Day", 2 + 3 + 25 + 2
// = 32. The style loop covers the filler too, so a bar that stopped at the end of the name would
// fail.
TEST(ThemeFrame, ASelectedShortNameGetsAFullWidthBar) {
  Browser browser({"Night", "Day"});
  browser.state->current = 1;
  browser.draw();
  EXPECT_EQ(browser.text(1, 0, 32), "❯ Day" + std::string(25, ' ') + " ❮");
  for (std::uint16_t col = 0; col < 32; ++col) {
    EXPECT_EQ(browser.at(col, 1).style, (Style{.fg = green, .bg = Color::rgb(0xAA, 0xAA, 0xAA)})) << col;
  }
  EXPECT_EQ(browser.text(0, 0, 32), "  Night" + std::string(25, ' '));
  EXPECT_EQ(browser.at(2, 0).style, (Style{.fg = black, .bg = white}));
  EXPECT_EQ(browser.at(2, 0).link.uri, "file://" + browser.paths[0]);
  EXPECT_FALSE(browser.screen.ui.screen.cursor_vis);
}

// This is the boundary of the filler: 32 cells less the two 2-cell markers leave 28, so the
// closing marker must directly follow the name and still end in column 31.
TEST(ThemeFrame, ASelectedNameOf28BytesGetsNoFiller) {
  const std::string name(28, 'n');
  Browser browser({name});
  browser.draw();
  EXPECT_EQ(browser.text(0, 0, 32), "❯ " + name + " ❮");
  EXPECT_EQ(browser.at(31, 0).style.bg, Color::rgb(0xAA, 0xAA, 0xAA));
}

TEST(ThemeFrame, TheSchemeChoosesTheColours) {
  Browser browser({"Night", "Day"});
  browser.state->color_scheme = tui::ColorScheme::dark;
  browser.draw();
  EXPECT_EQ(browser.at(2, 0).style, (Style{.fg = green, .bg = Color::rgb(0x33, 0x33, 0x33)}));
  EXPECT_EQ(browser.at(2, 1).style, (Style{.fg = white, .bg = black}));
  EXPECT_EQ(browser.at(10, 5).style, (Style{.fg = white, .bg = black})) << "the pane below the list";
  // Redrawing the same browser shows that the scheme is read anew for a frame and that no dark
  // cells survive from the previous one.
  browser.state->color_scheme = tui::ColorScheme::light;
  browser.draw();
  EXPECT_EQ(browser.at(2, 0).style, (Style{.fg = green, .bg = Color::rgb(0xAA, 0xAA, 0xAA)}));
  EXPECT_EQ(browser.at(10, 5).style, (Style{.fg = black, .bg = white}));
}

TEST(ThemeFrame, HoverLastsOneFrame) {
  Browser browser(numbered(6));
  browser.state->mouse = tui::Mouse{.col = 5, .row = 3, .button = 3, .type = tui::MouseType::motion};
  browser.draw();
  const Style hovered{.fg = black, .bg = Color::rgb(0xBB, 0xBB, 0xBB)};
  const Style plain{.fg = black, .bg = white};
  // The names made by numbered are 9 cells long, as in "Theme 103", and start after the 2-cell
  // margin, so the hovered cells are columns 2 to 10.
  for (std::uint16_t col = 2; col < 11; ++col) EXPECT_EQ(browser.at(col, 3).style, hovered) << col;
  EXPECT_EQ(browser.at(1, 3).style, plain) << "only the name's own cells";
  EXPECT_EQ(browser.at(11, 3).style, plain);
  EXPECT_EQ(browser.state->current, 0u) << "moving picks nothing";
  // No new mouse event is stored before this draw. The highlight goes because the first draw used
  // up the event.
  browser.draw();
  EXPECT_EQ(browser.at(2, 3).style, plain);
}

// A click counts on release, inside the pane and on a row that holds a theme; with six themes row
// 9 is empty. The wheel moves the selection by one wherever the pointer is, but not while help is
// shown.
TEST(ThemeFrame, MouseInTheListPane) {
  struct Case {
    const char* what;
    Mode mode;
    tui::Mouse mouse;
    std::size_t current;
  };
  const Case cases[] = {
      {"click", Mode::list, {.col = 4, .row = 2, .button = 0, .type = tui::MouseType::release}, 2},
      {"press only", Mode::list, {.col = 4, .row = 2, .button = 0, .type = tui::MouseType::press}, 0},
      {"below the last row", Mode::list, {.col = 4, .row = 9, .button = 0, .type = tui::MouseType::release}, 0},
      {"right of the pane", Mode::list, {.col = 40, .row = 2, .button = 0, .type = tui::MouseType::release}, 0},
      {"wheel down outside", Mode::list, {.col = 60, .row = 20, .button = 65}, 1},
      {"wheel in help", Mode::help, {.col = 4, .row = 2, .button = 65}, 0},
  };
  for (const Case& c : cases) {
    // A fresh browser puts the selection back at 0, so a case that expects 0 cannot pass or fail
    // because of the one before it.
    Browser browser(numbered(6));
    browser.state->mode = c.mode;
    browser.state->mouse = c.mouse;
    browser.draw();
    EXPECT_EQ(browser.state->current, c.current) << c.what;
    // The event must be used up even where it had no effect, or it would act on a later frame, for
    // instance once help is closed.
    EXPECT_FALSE(browser.state->mouse) << c.what;
  }
}

TEST(ThemeFrame, TheSelectionIsScrolledIntoView) {
  Browser browser(numbered(60));
  browser.state->current = 40;
  browser.draw();
  // Scrolling down goes no further than needed: position 40 on row 23 puts 40 - 23 = 17 on the top
  // row.
  EXPECT_EQ(browser.state->window, 17u) << "the selection on the last of 24 rows";
  EXPECT_EQ(browser.text(23, 0, 11), "❯ Theme 140");
  browser.state->current = 3;
  browser.draw();
  // A selection above the window becomes the top row itself, so going from 17 back to 3 gives a
  // window of 3.
  EXPECT_EQ(browser.state->window, 3u);
  EXPECT_EQ(browser.text(0, 0, 11), "❯ Theme 103");
}

// The box spans columns 10 to 69 and rows 1 to 22, that is 60 by 22 cells, with its text starting
// in column 11. The last expected string ends mid-word because 40 cells are read.
TEST(ThemeFrame, HelpWindowOnEightyByTwentyFour) {
  Browser browser({"Night"});
  browser.state->mode = Mode::help;
  browser.draw();
  EXPECT_EQ(browser.at(10, 1).char_.grapheme, "╭");
  EXPECT_EQ(browser.at(69, 1).char_.grapheme, "╮");
  EXPECT_EQ(browser.at(10, 22).char_.grapheme, "╰");
  EXPECT_EQ(browser.text(3, 11, 22), "  ^C, q, ESC   — Quit.");
  EXPECT_EQ(browser.text(21, 11, 40), "  w            — Write theme to auto con");
  EXPECT_EQ(browser.at(13, 3).style, (Style{.fg = black, .bg = white}));
  EXPECT_EQ(browser.at(10, 1).style, (Style{.fg = black, .bg = white}));
}

TEST(ThemeFrame, SaveWindowOnEightyByTwentyFour) {
  Browser browser({"Rose Pine"});
  browser.state->mode = Mode::save;
  browser.draw();
  EXPECT_EQ(browser.at(0, 4).char_.grapheme, "╭");
  EXPECT_EQ(browser.at(0, 20).char_.grapheme, "╰");
  EXPECT_EQ(browser.text(6, 3, 20), "To apply this theme,");
  EXPECT_EQ(browser.text(8, 3, 18), "theme = Rose Pine ");
  EXPECT_EQ(browser.text(15, 3, 33), "config-file = ?auto/theme.nimbrel");
}

TEST(ThemeFrame, AnEmptyListShowsNoThemeAndAnEmptyThemeLine) {
  Browser browser({"Night"});
  ASSERT_TRUE(browser.state->text_input.insertSliceAtCursor("zzz"));
  // No theme name holds "zzz", so the filtered list becomes empty and the frame has no selection
  // to draw.
  ASSERT_TRUE(filterThemes(*browser.state));
  browser.draw();
  // The message is placed at row 24 / 2 - 1 = 11 and column 80 / 2 - 7 = 33.
  EXPECT_EQ(browser.text(11, 33, 15), "No theme found!");
  EXPECT_EQ(browser.text(0, 0, 8), "        ") << "the list pane is covered";
  browser.state->mode = Mode::save;
  browser.draw();
  EXPECT_EQ(browser.text(8, 3, 9), "theme =  ");
}

TEST(ThemeFrame, SearchFieldShowsEllipsesWhereTextIsHidden) {
  // The box is 40 wide on 80 columns: 38 cells inside the border.
  Browser browser({"Night"});
  browser.state->mode = Mode::search;
  // The text is 51 graphemes long for 38 cells, and its different last letter shows which end of
  // it is visible.
  ASSERT_TRUE(browser.state->text_input.insertSliceAtCursor(std::string(50, 'a') + "z"));
  browser.draw();
  const std::uint16_t field_col = 21;
  const std::uint16_t field_row = 20;
  EXPECT_EQ(browser.at(field_col, field_row).char_.grapheme, "…") << "text scrolled off the left";
  EXPECT_EQ(browser.at(field_col + 36, field_row).char_.grapheme, "z") << "the cursor's grapheme shown";
  // The inside of the box is columns 21 to 58: the ellipsis takes 21, "z" takes 57 and the cursor,
  // standing after the text, takes 58.
  EXPECT_EQ(browser.screen.ui.screen.cursor_col, field_col + 37);
  EXPECT_EQ(browser.screen.ui.screen.cursor_row, field_row);
  EXPECT_TRUE(browser.screen.ui.screen.cursor_vis);
}

TEST(ThemeFrame, SearchFieldWithTheCursorAtTheStartEndsInAnEllipsis) {
  Browser browser({"Night"});
  browser.state->mode = Mode::search;
  // Typed, then the cursor taken back to the start by a new field.
  ThemePreview& state = *browser.state;
  ASSERT_TRUE(state.text_input.insertSliceAtCursor(std::string(50, 'b')));
  for (int i = 0; i < 50; ++i) state.text_input.moveBackwardWordwise();
  // The checks below need the cursor at the very start, so the test stops here if the moves did
  // not bring it there.
  ASSERT_EQ(state.text_input.beforeCursor(), "");
  browser.draw();
  EXPECT_EQ(browser.text(20, 21, 37), std::string(37, 'b'));
  EXPECT_EQ(browser.at(58, 20).char_.grapheme, "…");
  EXPECT_EQ(browser.screen.ui.screen.cursor_col, 21);
}

}  // namespace
}  // namespace nimbrel::cli::listThemes
