/*
 * Exercises clearCells and moveCells on small pages whose rows mix graphemes, links, styles and
 * placeholders. The tests look at the cells, at the row flags that say what a row may hold and,
 * for moves, at the grapheme map's keys. Each test ends its work on a page with the page's own
 * consistency check, so that references and map entries left behind by a clear or move can show
 * up.
 */
#include <gtest/gtest.h>

#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

// Has room for fillRow on both rows: four graphemes of one chunk each out of eight, and two
// strings per link out of four chunks.
constexpr PageCapacity small = {
    .cols = 6, .rows = 2, .styles = 16, .hyperlink_bytes = 4 * 48, .grapheme_bytes = 8 * 16, .string_bytes = 4 * 32};

Style boldStyle() {
  Style style;
  style.flags.set(Style::Flag::bold, true);
  return style;
}

Style redStyle() {
  Style style;
  style.fg_color = Style::Color::fromPalette(1);
  return style;
}

const std::u32string placeholder(1, Page::kitty_placeholder);

// A row with every kind of managed memory: a styled grapheme, a link, a styled
// cell, a placeholder, a grapheme and a plain cell.
void fillRow(TestPage& p, std::size_t y) {
  ASSERT_TRUE(p.write(y, 0, U"e\u0301"));
  ASSERT_TRUE(p.setStyle(y, 0, boldStyle()));
  ASSERT_TRUE(p.write(y, 1, U"l"));
  ASSERT_TRUE(p.setLink(y, 1, {"https://example.com/", "a"}));
  ASSERT_TRUE(p.write(y, 2, U"s"));
  ASSERT_TRUE(p.setStyle(y, 2, redStyle()));
  ASSERT_TRUE(p.write(y, 3, placeholder));
  ASSERT_TRUE(p.write(y, 4, U"a\u0308"));
  ASSERT_TRUE(p.write(y, 5, U"z"));
}

TEST(PageCells, ClearCellsReleasesMemoryAndRederivesFlags) {
  struct Case {
    const char* what;
    std::size_t first;
    std::size_t count;
    bool grapheme;
    bool link;
    bool styled;
    bool placeholder;
  };
  // The flags expected after the clear. They describe the whole row, so a flag stays set while a
  // cell outside the run still needs it: clearing column 0 leaves the grapheme at column 4.
  const Case cases[] = {
      {"whole row: no rescan; a placeholder cell keeps its flag", 0, 6, false, false, false, true},
      {"one grapheme of two", 0, 1, true, true, true, true},
      // The run's own style ids still count: the rescan precedes the overwrite.
      {"both graphemes and the link", 0, 5, false, false, true, true},
      {"the link alone", 1, 1, true, false, true, true},
      {"a plain cell", 5, 1, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPage p(small);
    fillRow(p, 0);
    const std::vector<CellContent> before = p.read(0, 0, 6);

    p.page.clearCells(p.row(0), c.first, c.count);
    EXPECT_EQ(p.row(0).grapheme(), c.grapheme);
    EXPECT_EQ(p.row(0).link(), c.link);
    EXPECT_EQ(p.row(0).styled(), c.styled);
    // True in every case: a partial clear leaves this flag alone, and a whole-row clear scans
    // before the fill, while column 3 still holds its placeholder.
    EXPECT_EQ(p.row(0).kittyPlaceholder(), c.placeholder);
    for (std::size_t x = 0; x < 6; ++x) {
      if (x >= c.first && x < c.first + c.count) {
        // A zero word means that no content tag, style id or link bit survived, not just that the
        // text is gone.
        EXPECT_EQ(p.cell(0, x).word, 0u) << x;
      } else {
        EXPECT_EQ(p.read(0, x), before[x]) << x;
      }
    }
    EXPECT_EQ(p.check(), std::nullopt);
  }
}

TEST(PageCells, PartialClearsRescanTheRow) {
  TestPage p(small);
  ASSERT_TRUE(p.write(0, 0, U"a"));
  ASSERT_TRUE(p.setStyle(0, 0, boldStyle()));
  p.page.clearCells(p.row(0), 0, 1);
  EXPECT_TRUE(p.row(0).styled());  // scanned before the cell was overwritten
  // The flag left set by the first clear makes this one scan again, and now column 0 is blank.
  p.page.clearCells(p.row(0), 1, 1);
  EXPECT_FALSE(p.row(0).styled());

  ASSERT_TRUE(p.write(0, 3, placeholder));
  // Overwriting the placeholder leaves the row's flag set, so the flag means that a placeholder
  // may be there, not that one is.
  ASSERT_TRUE(p.write(0, 3, U"x"));
  EXPECT_TRUE(p.row(0).kittyPlaceholder());
  p.page.clearCells(p.row(0), 0, 5);  // only a whole row rescans for placeholders
  EXPECT_TRUE(p.row(0).kittyPlaceholder());
  p.page.clearCells(p.row(0), 0, 6);
  EXPECT_FALSE(p.row(0).kittyPlaceholder());
  EXPECT_EQ(p.check(), std::nullopt);
}

// Erasing with a background colour writes colour cells without text or style.
TEST(PageCells, ClearCellsWritesTheBlank) {
  Cell palette;
  palette.setContentTag(Cell::ContentTag::bg_color_palette);
  palette.setColorPalette(196);
  Cell rgb;
  rgb.setContentTag(Cell::ContentTag::bg_color_rgb);
  rgb.setColorRgb({0x12, 0x34, 0x56});
  for (const Cell& blank : {palette, rgb}) {
    TestPage p(small);
    fillRow(p, 0);
    // The run covers the link, the styled cell and the placeholder. clearCells copies the blank
    // without taking a style reference, so a blank must not carry a style id.
    p.page.clearCells(p.row(0), 1, 3, blank);
    for (std::size_t x = 1; x < 4; ++x) {
      EXPECT_EQ(p.cell(0, x), blank);
      EXPECT_EQ(p.cell(0, x).styleId(), 0);
      EXPECT_FALSE(p.cell(0, x).hasText());
    }
    EXPECT_EQ(p.check(), std::nullopt);
  }
}

TEST(PageCells, MoveCellsTakesMemoryAlong) {
  TestPage p(small);
  fillRow(p, 0);
  fillRow(p, 1);
  const std::vector<CellContent> moved = p.read(0, 0, 5);
  // Map keys are cell offsets, which depend on position and not on content, so both can be taken
  // before the move.
  const std::uint32_t src_key = p.page.offsetOf(p.cell(0, 0));
  const std::uint32_t dst_key = p.page.offsetOf(p.cell(1, 1));

  // Columns 0 to 4 land on columns 1 to 5. The destination is cleared first, which frees its link,
  // its style and the grapheme at column 4, taking the page from four graphemes to three.
  p.page.moveCells(p.row(0), 0, p.row(1), 1, 5);
  EXPECT_EQ(p.read(1, 1, 6), moved);
  for (std::size_t x = 0; x < 5; ++x) EXPECT_EQ(p.cell(0, x).word, 0u) << x;
  EXPECT_EQ(p.read(1, 0).text, U"e\u0301");  // outside the run
  // Three graphemes are left: the one at row 1 column 0 and the two moved.
  const std::byte* base = p.page.memory.data();
  EXPECT_EQ(p.page.grapheme_map.header(base).count, 3u);
  EXPECT_EQ(p.page.grapheme_map.get(base, src_key), nullptr);
  EXPECT_NE(p.page.grapheme_map.get(base, dst_key), nullptr);
  EXPECT_EQ(p.check(), std::nullopt);
}

TEST(PageCells, MovingOneGraphemeLeavesOneEntry) {
  TestPage p(small);
  ASSERT_TRUE(p.write(0, 4, U"a\u0308\u0301"));
  p.page.moveCells(p.row(0), 4, p.row(1), 0, 1);
  const std::byte* base = p.page.memory.data();
  // The entry is given a new key rather than copied, so the count stays at one.
  EXPECT_EQ(p.page.grapheme_map.header(base).count, 1u);
  EXPECT_NE(p.page.grapheme_map.get(base, p.page.offsetOf(p.cell(1, 0))), nullptr);
  EXPECT_EQ(p.read(1, 0).text, U"a\u0308\u0301");
  // Row 1 started empty, so only the move can have set this flag.
  EXPECT_TRUE(p.row(1).grapheme());
  EXPECT_EQ(p.check(), std::nullopt);
}

// A row without managed memory is moved as one block; its placeholder hint
// goes along.
TEST(PageCells, PlainCellsMoveAsABlock) {
  TestPage p(small);
  ASSERT_TRUE(p.write(0, 0, U"p"));
  ASSERT_TRUE(p.write(0, 1, placeholder));
  // The run includes a blank third cell. With no managed memory in row 0 the cells are copied
  // without moveCell, so the placeholder flag has to be passed on from row to row.
  p.page.moveCells(p.row(0), 0, p.row(1), 2, 3);
  EXPECT_EQ(p.read(1, 2).text, U"p");
  EXPECT_EQ(p.read(1, 3).text, placeholder);
  EXPECT_TRUE(p.row(1).kittyPlaceholder());
  EXPECT_EQ(p.check(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::terminal
