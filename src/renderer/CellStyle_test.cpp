/*
 * Runs a table of cells, styles, highlights and settings through cellDrawColors, then checks
 * opacityByte and highlightKind on their own. A table row starts from the common defaults and
 * changes just the settings it is about. The default colours, the red background and the palette
 * entries all differ, so an expected value tells which source a colour came from. Expected
 * backgrounds include the alpha, since colour and alpha are decided apart.
 */
#include "renderer/CellStyle.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace nimbrel::renderer {
namespace {

using terminal::Cell;
using terminal::Rgb;
using terminal::Style;
using Flag = Style::Flag;
using Kind = HighlightKind;

constexpr Rgb background{1, 2, 3};
constexpr Rgb foreground{250, 251, 252};
constexpr Rgb red{200, 0, 0};
constexpr Rgb own{10, 20, 30};

// At namespace scope, so the lambdas in the table can use them without a capture and still convert
// to plain function pointers.
const config::TerminalColor cell_foreground{config::TerminalColor::CellForeground{}};
const config::TerminalColor cell_background{config::TerminalColor::CellBackground{}};

terminal::RenderSnapshot::Colors colors() {
  terminal::RenderSnapshot::Colors colors;
  colors.background = background;
  colors.foreground = foreground;
  // Red holds the index and the other channels stay at 100, so an entry is recognised by its first
  // number: brightening entry 1 has to give {9, 100, 100}.
  for (std::size_t i = 0; i < colors.palette.size(); ++i) colors.palette[i] = {std::uint8_t(i), 100, 100};
  return colors;
}

// The selection colours are unset, to reach their fallback, while the search colours are fixed.
// Faint alpha and opacity are both below full strength, so a row that wrongly applies either one
// fails. An opacity of 0.5 becomes alpha 127, but does so only when background_opacity_cells is
// on.
CellColorSettings defaults() {
  return {
      .selection_background = {},
      .selection_foreground = {},
      .search_background = {config::Color{{0xff, 0xe0, 0x82}}},
      .search_foreground = {config::Color{{0, 0, 0}}},
      .search_selected_background = {config::Color{{0xf2, 0xa5, 0x7e}}},
      .search_selected_foreground = {config::Color{{0, 0, 0}}},
      .bold = {},
      .faint_alpha = 127,
      .background_opacity = 0.5,
      .background_opacity_cells = false,
  };
}

Cell text(char32_t codepoint) {
  Cell cell;
  cell.setCodepoint(codepoint);
  return cell;
}

// A cell whose content is a colour instead of a character, so its background comes from the cell
// and not from the style.
Cell backgroundCell(Rgb color) {
  Cell cell;
  cell.setContentTag(Cell::ContentTag::bg_color_rgb);
  cell.setColorRgb(color);
  return cell;
}

// Colours left out stay at the style's default, which means the cell has none of its own.
Style styled(std::initializer_list<Flag> flags, Style::Color bg = {}, Style::Color fg = {}) {
  Style style;
  for (Flag flag : flags) style.flags.set(flag, true);
  style.bg_color = bg;
  style.fg_color = fg;
  return style;
}

// One table row: the input, a change to the default settings, and the three expected results. The
// change is a function pointer, so its lambda must not capture anything.
struct Case {
  const char* name;
  Cell cell;
  Style style;
  Kind kind;
  void (*configure)(CellColorSettings&);
  CellBg background;
  Rgb text;
  std::uint8_t text_alpha;
};

constexpr auto as_is = [](CellColorSettings&) {};
// Defined ahead of the table, which copies it while being built; objects at namespace scope in one
// source file are initialised in the order they are written.
const Style::Color red_bg = Style::Color::fromRgb(red);

// An expected alpha of 0 goes with cells that have no background of their own; the colour is still
// checked, and is the default background or, for a full block, the foreground. Inverse and
// highlighted rows expect 255 even with cell opacity on. In the bold rows a palette index is
// raised by eight, 1 to 9 and 2 to 10, even when a bold colour is configured; that colour replaces
// the default foreground, including when the style spells it out as RGB.
const Case cases[] = {
    {"PlainWithoutBackgroundShowsTheWindow", text('a'), {}, Kind::none, as_is, {1, 2, 3, 0}, foreground, 255},
    {"OwnBackgroundIsOpaque", text('a'), styled({}, red_bg), Kind::none, as_is, {200, 0, 0, 255}, foreground, 255},
    {"PaletteBackground", text('a'), styled({}, Style::Color::fromPalette(7)), Kind::none, as_is,
     {7, 100, 100, 255}, foreground, 255},
    {"BackgroundCell", backgroundCell(own), {}, Kind::none, as_is, {10, 20, 30, 255}, foreground, 255},
    {"InverseWithoutBackground", text('a'), styled({Flag::inverse}), Kind::none, as_is, {250, 251, 252, 255},
     background, 255},
    {"InverseWithBackground", text('a'), styled({Flag::inverse}, red_bg), Kind::none, as_is,
     {250, 251, 252, 255}, red, 255},
    {"FullBlockTakesTheForegroundUnseen", text(0x2588), {}, Kind::none, as_is, {250, 251, 252, 0}, foreground, 255},
    {"FullBlockOverItsBackground", text(0x2588), styled({}, red_bg), Kind::none, as_is, {250, 251, 252, 255},
     foreground, 255},
    {"InverseFullBlockKeepsItsBackground", text(0x2588), styled({Flag::inverse}, red_bg), Kind::none, as_is,
     {200, 0, 0, 255}, red, 255},
    {"Faint", text('a'), styled({Flag::faint}), Kind::none, as_is, {1, 2, 3, 0}, foreground, 127},
    {"OpacityCellsThinOwnBackgrounds", text('a'), styled({}, red_bg), Kind::none,
     [](CellColorSettings& s) { s.background_opacity_cells = true; }, {200, 0, 0, 127}, foreground, 255},
    {"OpacityCellsLeaveInverseOpaque", text('a'), styled({Flag::inverse}, red_bg), Kind::none,
     [](CellColorSettings& s) { s.background_opacity_cells = true; }, {250, 251, 252, 255}, red, 255},
    {"OpacityCellsLeaveHighlightsOpaque", text('a'), styled({}, red_bg), Kind::search_match,
     [](CellColorSettings& s) { s.background_opacity_cells = true; }, {0xff, 0xe0, 0x82, 255}, {0, 0, 0}, 255},
    {"SelectionUnsetSwapsTheDefaults", text('a'), styled({}, red_bg), Kind::selection, as_is,
     {250, 251, 252, 255}, background, 255},
    {"SelectionOwnColours", text('a'), {}, Kind::selection,
     [](CellColorSettings& s) {
       // Both colours are set, so neither default may show through.
       s.selection_background = config::TerminalColor{config::Color{{4, 5, 6}}};
       s.selection_foreground = config::TerminalColor{config::Color{{7, 8, 9}}};
     },
     {4, 5, 6, 255}, {7, 8, 9}, 255},
    {"SelectionFollowsTheInverseCell", text('a'), styled({Flag::inverse}, red_bg), Kind::selection,
     [](CellColorSettings& s) {
       // The names refer to the cell as shown, after inverse. Inverse over red shows red text on
       // the default foreground, so cell-foreground gives the red background expected here and
       // cell-background the text.
       s.selection_background = cell_foreground;
       s.selection_foreground = cell_background;
     },
     {200, 0, 0, 255}, foreground, 255},
    {"SearchMatch", text('a'), {}, Kind::search_match, as_is, {0xff, 0xe0, 0x82, 255}, {0, 0, 0}, 255},
    {"SelectedSearchMatch", text('a'), {}, Kind::selected_search_match, as_is, {0xf2, 0xa5, 0x7e, 255}, {0, 0, 0},
     255},
    {"SearchFollowsTheCell", text('a'), styled({}, red_bg), Kind::search_match,
     [](CellColorSettings& s) {
       // Without inverse the cell shows the default foreground on red, so using the names
       // crosswise swaps the two.
       s.search_background = cell_foreground;
       s.search_foreground = cell_background;
     },
     {250, 251, 252, 255}, red, 255},
    {"FaintSelectedText", text('a'), styled({Flag::faint}), Kind::selection, as_is, {250, 251, 252, 255},
     background, 127},
    {"BoldBrightPalette", text('a'), styled({Flag::bold}, {}, Style::Color::fromPalette(1)), Kind::none,
     [](CellColorSettings& s) { s.bold = terminal::BoldColor{}; }, {1, 2, 3, 0}, {9, 100, 100}, 255},
    {"BoldOwnColourBrightensPaletteToo", text('a'), styled({Flag::bold}, {}, Style::Color::fromPalette(1)),
     Kind::none, [](CellColorSettings& s) { s.bold = terminal::BoldColor{terminal::BoldColor::Kind::color, own}; },
     {1, 2, 3, 0}, {9, 100, 100}, 255},
    {"BoldOwnColourForDefaultText", text('a'), styled({Flag::bold}), Kind::none,
     [](CellColorSettings& s) { s.bold = terminal::BoldColor{terminal::BoldColor::Kind::color, own}; },
     {1, 2, 3, 0}, own, 255},
    {"BoldOwnColourForTextInTheDefaultRgb", text('a'), styled({Flag::bold}, {}, Style::Color::fromRgb(foreground)),
     Kind::none, [](CellColorSettings& s) { s.bold = terminal::BoldColor{terminal::BoldColor::Kind::color, own}; },
     {1, 2, 3, 0}, own, 255},
    {"BoldBrightLeavesDefaultText", text('a'), styled({Flag::bold}), Kind::none,
     [](CellColorSettings& s) { s.bold = terminal::BoldColor{}; }, {1, 2, 3, 0}, foreground, 255},
    {"BoldInverseShowsBrightBackground", text('a'), styled({Flag::bold, Flag::inverse}, {}, Style::Color::fromPalette(2)),
     Kind::none, [](CellColorSettings& s) { s.bold = terminal::BoldColor{}; }, {10, 100, 100, 255}, background,
     255},
};

class CellColorsByKind : public ::testing::TestWithParam<Case> {};

TEST_P(CellColorsByKind, DrawnAsExpected) {
  const Case& c = GetParam();
  // A fresh copy for each row, so no change carries over to the next.
  CellColorSettings settings = defaults();
  c.configure(settings);
  const CellDrawColors drawn = cellDrawColors(c.cell, c.style, c.kind, colors(), settings);
  EXPECT_EQ(drawn.background, c.background);
  EXPECT_EQ(drawn.text, (std::array{c.text.r, c.text.g, c.text.b}));
  EXPECT_EQ(drawn.text_alpha, c.text_alpha);
}

// The row's name becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CellColorsByKind, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpacityByte, TruncatesAndClamps) {
  // 0.5 * 255 is 127.5, which is cut to 127 and not rounded up.
  EXPECT_EQ(opacityByte(0.5), 127);
  EXPECT_EQ(opacityByte(1.0), 255);
  // Just under one stays below 255: 254.745 is cut to 254.
  EXPECT_EQ(opacityByte(0.999), 254);
  EXPECT_EQ(opacityByte(7.0), 255);
  EXPECT_EQ(opacityByte(-1.0), 0);
  // NaN compares false with everything, so it needs a check of its own beside the negative value.
  EXPECT_EQ(opacityByte(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Columns 0-7: a wide character at 4-5; selection 2-4; a search match over
// 0-1 and the selected one over 3-6.
TEST(HighlightKind, SelectionFirstThenTheFirstMatchingHighlight) {
  terminal::RenderSnapshot::SnapshotRow row;
  for (int x = 0; x < 8; ++x) {
    Cell cell = text('a');
    // The head at 4 is inside the selection and its tail at 5 is not, which shows whether the tail
    // follows its head.
    if (x == 4) cell.setWide(Cell::Wide::wide);
    if (x == 5) cell.setWide(Cell::Wide::spacer_tail);
    ASSERT_TRUE(row.cells.append(heapAllocator(), cell));
  }
  row.selection = {{2, 4}};
  // The numbers are first column, last column and tag; a tag other than zero marks the selected
  // match.
  ASSERT_TRUE(row.highlights.append(heapAllocator(), {0, 1, 0}));
  ASSERT_TRUE(row.highlights.append(heapAllocator(), {3, 6, 1}));
  // Columns 3 and 4 lie in both the selection and the second match, and the selection wins. Column
  // 5 is looked up as column 4 and is selected too, although the match covers it. Column 6 has
  // just the match, and 7 lies past everything.
  const Kind expected[] = {Kind::search_match, Kind::search_match, Kind::selection, Kind::selection,
                           Kind::selection,    Kind::selection,    Kind::selected_search_match, Kind::none};
  for (std::uint16_t x = 0; x < 8; ++x) EXPECT_EQ(highlightKind(row, x), expected[x]) << "column " << x;
  // The lists in the row were grown with an allocator passed by hand, so they are given back the
  // same way.
  row.release(heapAllocator());
}

}  // namespace
}  // namespace nimbrel::renderer
