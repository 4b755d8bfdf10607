/*
 * Draws the preview panel for one temporary theme file on a test screen, then checks single cells
 * and whole rows. Each panel test builds a Preview, which writes the file, lists it as the one
 * entry and filters; the test may then adjust `state`, calls draw() and reads the cells back.
 * Adjustments must come before draw() to show in the cells. Expected positions are worked out by
 * hand from the panel's left edge, so a change of layout shifts many of them together. The last
 * test checks fileUri() by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/Arena.h"
#include "cli/ThemePreview.h"
#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"
#include "tui/UiTesting.h"

namespace nimbrel::cli::listThemes {
namespace {

using tui::Color;
using tui::Style;

// With the default 100 columns the panel is 70 wide, so its centre is at offset 35, the number
// many positions below start from.
constexpr std::uint16_t preview_column = 30;

// One theme file, previewed on a composed screen of `cols` x `rows`.
struct Preview {
  Preview(std::string name, std::string_view contents, std::uint16_t cols = 100, std::uint16_t rows = 50)
      : name(std::move(name)), screen(cols, rows) {
    environment.variables = {{"HOME", folder / "home"}};
    // The constructor's parameter hides the member and has been moved from, hence `this->name`
    // here and below.
    path = folder / this->name;
    testing::writeFile(path, contents);
    entries.push_back({path, this->name});
    state = std::make_unique<ThemePreview>(heapAllocator(), entries, environment);
    EXPECT_TRUE(filterThemes(*state));
  }

  // A failed ASSERT returns from draw() but not from the calling test, whose later checks still
  // run.
  void draw() { ASSERT_TRUE(loadTheme(*state, arena, tui::Window::of(screen.ui.screen), preview_column)); }

  const tui::Cell& at(std::uint16_t col, std::uint16_t row) { return screen.at(col, row); }

  // The graphemes of `row` from column `from`, `count` cells.
  std::string text(std::uint16_t row, std::uint16_t from, std::uint16_t count) {
    // The result is counted in bytes, not cells: "│" is one cell but three bytes, so an offset
    // into the string matches a column only while the text before it is ASCII.
    std::string bytes;
    for (std::uint16_t col = from; col < from + count; ++col) bytes += at(col, row).char_.grapheme;
    return bytes;
  }
  // The row's text from the panel's left edge to the right edge, trailing blanks dropped.
  std::string panelRow(std::uint16_t row) {
    std::string bytes = text(row, preview_column, std::uint16_t(screen.ui.screen.width - preview_column));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
  }

  testing::TemporaryDirectory folder;
  platform::testing::TestEnvironment environment;
  std::string name;
  std::string path;
  std::vector<ThemeEntry> entries;
  std::unique_ptr<ThemePreview> state;
  tui::testing::TestUi screen;
  config::Arena arena;
};

constexpr Color black = Color::rgb(0, 0, 0);
constexpr Color white = Color::rgb(0xFF, 0xFF, 0xFF);
constexpr Color red = Color::rgb(0xFF, 0, 0);

const std::string theme_colors = "background = #102030\nforeground = #e0d0c0\npalette = 2=#00ff00\n";
constexpr Color theme_bg = Color::rgb(0x10, 0x20, 0x30);
constexpr Color theme_fg = Color::rgb(0xE0, 0xD0, 0xC0);

TEST(ThemePreviewPanel, NothingSelectedCoversTheWholeScreen) {
  Preview preview("Calm", theme_colors, 80, 24);
  preview.state->filtered.clear();
  preview.draw();
  // The 15 characters centred on 80 columns start at 40 - 7 = 33, and row 11 is one above the
  // middle of 24.
  EXPECT_EQ(preview.text(11, 33, 15), "No theme found!");
  for (const auto& [col, row] : {std::pair{0, 0}, {33, 11}, {79, 23}}) {
    EXPECT_EQ(preview.at(std::uint16_t(col), std::uint16_t(row)).style, (Style{.fg = black, .bg = white}));
  }
}

TEST(ThemePreviewPanel, AnEmptyFileShowsWhyInRed) {
  Preview preview("Empty", "", 100, 40);
  preview.state->color_scheme = tui::ColorScheme::dark;
  preview.draw();
  // Centred on the panel of 70 columns: starting at 35 minus half the length.
  const std::string opening = "Unable to open Empty from:";
  // The 26 characters start at 35 - 13 = 22 within the panel, and the three lines take rows 19 to
  // 21 around the middle of 40.
  EXPECT_EQ(preview.text(19, std::uint16_t(preview_column + 35 - 13), 26), opening);
  EXPECT_EQ(preview.at(std::uint16_t(preview_column + 22), 19).style, (Style{.fg = red, .bg = black}));
  EXPECT_EQ(preview.panelRow(21).substr(35 - 8), "error.FileIsEmpty");
  const std::uint16_t path_col = std::uint16_t(preview_column + 35 - preview.path.size() / 2);
  EXPECT_EQ(preview.text(20, path_col, std::uint16_t(preview.path.size())), preview.path);
  // The path is compared unescaped, which holds while neither the folder nor the theme's name has
  // a character that fileUri() escapes.
  EXPECT_EQ(preview.at(path_col, 20).link.uri, "file://" + preview.path);
  // The list pane is not drawn on.
  EXPECT_EQ(preview.at(0, 20).char_.grapheme, " ");
  EXPECT_EQ(preview.at(0, 20).style, Style{});
}

TEST(ThemePreviewPanel, HeaderPaletteAndSampleInTheThemesColours) {
  Preview preview("Calm", theme_colors);
  preview.draw();
  const Style text{.fg = theme_fg, .bg = theme_bg};
  EXPECT_EQ(preview.panelRow(1).substr(33), "Calm");
  EXPECT_TRUE(preview.at(preview_column + 35 - 2, 1).style.bold && preview.at(preview_column + 33, 1).style.italic);
  EXPECT_EQ(preview.at(preview_column + 33, 1).link.uri, "file://" + preview.path);
  EXPECT_EQ(preview.at(preview_column, 0).style, text);
  // The palette from row 4: labels in decimal, two rows of blocks.
  EXPECT_EQ(preview.text(4, preview_column, 16), "  0 ████  1 ████");
  // An entry takes 8 cells: a label of 3, a blank and 4 blocks. With 8 entries to a line, entry 15
  // starts at 7 * 8 = 56 in the second line, at row 7.
  EXPECT_EQ(preview.text(7, preview_column + 56, 8), " 15 ████");
  EXPECT_EQ(preview.at(preview_column + 20, 4).style.fg, Color::rgb(0, 0xFF, 0));
  EXPECT_EQ(preview.at(preview_column + 20, 5).style.fg, Color::rgb(0, 0xFF, 0));
  // The sample from row 10, its rules to the right edge.
  EXPECT_EQ(preview.panelRow(10), "  → bat fizzbuzz.zig");
  // Two blank cells and the segment's 8 fill offsets 0 to 9, so 60 more cells reach the panel's
  // edge at 70.
  EXPECT_EQ(preview.panelRow(11), "  ───────┬" + [] {
    std::string rule;
    for (int i = 10; i < 70; ++i) rule += "─";
    return rule;
  }());
  EXPECT_EQ(preview.panelRow(15), "     2   │");
  // Without cursor and selection colours: background on foreground.
  const std::string selected = preview.panelRow(27);
  EXPECT_EQ(selected, "    14   │             try stdout.print(\"{d}\\n\", .{i});");
  EXPECT_EQ(preview.at(preview_column + 23, 27).style, (Style{.fg = theme_bg, .bg = theme_fg}));
  // Turns a byte count into an offset: of the 57 bytes, "│" accounts for 2 more than its one cell,
  // and 1 more comes off for the last index, which gives 54.
  const auto semicolon = std::uint16_t(preview_column + selected.size() - 2 - 1);
  EXPECT_EQ(preview.at(semicolon, 27).char_.grapheme, ";");
  EXPECT_EQ(preview.at(semicolon, 27).style, (Style{.fg = theme_bg, .bg = theme_fg}));
  // The prose below it.
  EXPECT_THAT(preview.panelRow(35), ::testing::StartsWith("  Lorem ipsum dolor"));
  EXPECT_EQ(preview.at(preview_column + 8, 35).style.fg, Color::rgb(0, 0xFF, 0));
}

TEST(ThemePreviewPanel, HexLabels) {
  Preview preview("Calm", theme_colors);
  preview.state->hex = true;
  preview.draw();
  EXPECT_EQ(preview.text(4, preview_column, 11), " 00 ████ 01");
  EXPECT_EQ(preview.text(7, preview_column + 56, 8), " 0f ████");
}

TEST(ThemePreviewPanel, ProblemsPushThePaletteDown) {
  for (const std::uint16_t cols : {100, 80}) {
    SCOPED_TRACE(cols);
    Preview preview("Calm", theme_colors + "no-such-key = 1\n", cols);
    preview.draw();
    // The title has 51 characters: in a panel of 70 it starts at 35 - 25 = 10, in one of 50 it
    // starts at 0 and loses its final colon.
    const std::string title = "Problems were encountered trying to load the theme:";
    const std::size_t panel = cols - preview_column;
    // A panel under 52 columns starts the title at its edge.
    EXPECT_EQ(preview.panelRow(4), (std::string(panel >= 52 ? panel / 2 - 25 : 0, ' ') + title).substr(0, panel));
    std::string diagnostic = ("  " + preview.path + ":4:no-such-key: unknown field").substr(0, panel);
    diagnostic.erase(diagnostic.find_last_not_of(' ') + 1);
    EXPECT_EQ(preview.panelRow(6), diagnostic);
    EXPECT_EQ(preview.at(preview_column + 2, 6).style.fg, red);
    EXPECT_EQ(preview.text(7, preview_column, 8), "  0 ████");
  }
}

TEST(ThemePreviewPanel, ASpaceInThePathIsEscapedInItsLink) {
  Preview preview("Rose Pine", theme_colors);
  preview.draw();
  const std::uint16_t col = std::uint16_t(preview_column + 35 - 4);
  EXPECT_EQ(preview.text(1, col, 9), "Rose Pine");
  EXPECT_THAT(std::string(preview.at(col, 1).link.uri), ::testing::EndsWith("/Rose%20Pine"));
}

TEST(ThemePreviewPanel, ThirtyFourRowsHoldHeaderPaletteAndSampleExactly) {
  Preview preview("Calm", theme_colors, 100, 34);
  preview.draw();
  // The 10 rows above the sample and its own 24 make 34, so sample row 23 lands on the last row,
  // 33.
  EXPECT_EQ(preview.panelRow(33), "  ✦ at 10:24:07 →");
}

TEST(ThemePreviewPanel, ProseWordsCarryTheirStyles) {
  Preview preview("Calm", theme_colors);
  preview.draw();
  const auto underlined = [](tui::UnderlineStyle underline) {
    return Style{.fg = theme_fg, .bg = theme_bg, .ul_style = underline};
  };
  const std::pair<std::string, Style> words[] = {
      {" ipsum ", {.fg = Color::rgb(0, 0xFF, 0), .bg = theme_bg}},
      {" consectetur ", {.fg = theme_fg, .bg = theme_bg, .bold = true}},
      {" Praesent ", {.fg = theme_fg, .bg = theme_bg, .bold = true, .italic = true}},
      {" auctor ", underlined(tui::UnderlineStyle::single)},
      {" dui ", underlined(tui::UnderlineStyle::double_)},
      {" odio ", underlined(tui::UnderlineStyle::curly)},
      {" enim ", underlined(tui::UnderlineStyle::dotted)},
      {" erat ", underlined(tui::UnderlineStyle::dashed)},
      {" dolor ", {.fg = theme_fg, .bg = theme_bg}},
  };
  for (const auto& [word, style] : words) {
    SCOPED_TRACE(word);
    bool found = false;
    for (std::uint16_t row = 35; row < 50 && !found; ++row) {
      const std::string line = preview.panelRow(row);
      // The blanks around each word keep it from matching inside a longer one, and only its first
      // match is checked. The prose is ASCII, so `at` is also a column offset; the + 1 below steps
      // over the leading blank.
      const std::size_t at = line.find(word);
      if (at == std::string::npos) continue;
      found = true;
      EXPECT_EQ(preview.at(std::uint16_t(preview_column + at + 1), row).style, style);
    }
    EXPECT_TRUE(found);
  }
}

TEST(FileUri, EscapesWhatIsNoPathCharacter) {
  config::Arena arena;
  // "%" is itself escaped, so that decoding the link gives the same path back, and "é" is escaped
  // as its two UTF-8 bytes.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "file:///"},
      {"/themes/Rose Pine", "file:///themes/Rose%20Pine"},
      {"/a-b._~!$&'()*+,;=:@/c", "file:///a-b._~!$&'()*+,;=:@/c"},
      {"/%?#\xC3\xA9", "file:///%25%3F%23%C3%A9"},
  };
  for (const auto& [path, uri] : cases) EXPECT_EQ(*fileUri(arena, path), uri);
}

}  // namespace
}  // namespace nimbrel::cli::listThemes
