/*
 * Tests the layout as plain arithmetic first, then the records that drawing leaves in the cell
 * contents. The fixture lays out and draws on row 1 of a grid three columns by two rows, using a
 * real font grid. It reads the row's list back as short strings such as "1u", a column and a kind.
 * The failure test makes a missing glyph, a full list and a failed rendering happen in turn and
 * checks that the rest is still drawn.
 */
#include "renderer/PreeditCells.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/sprite/DrawFunction.h"
#include "renderer/TestFontGrid.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::renderer {
namespace {

using testing::TestFontGrid;

// Upper-case letters stand for wide code points.
std::vector<PreeditCodepoint> text(std::u32string_view letters) {
  std::vector<PreeditCodepoint> codepoints;
  // The width is set by hand here, so the cases do not depend on Unicode width tables.
  for (char32_t c : letters) codepoints.push_back({c, c >= U'A' && c <= U'Z'});
  return codepoints;
}

TEST(LayoutPreedit, EndsOnTheLastColumnAndNeverStartsBeforeColumnZero) {
  const struct {
    const char* name;
    std::u32string_view text;
    std::uint16_t cursor;
    std::uint16_t cols;
    // The fields are row, first column, last column and first code point; the row is 1 throughout
    // because the loop below passes 1 as the cursor's row.
    std::optional<PreeditLayout> layout;
  } cases[] = {
      {"fits right of the cursor", U"abc", 2, 10, PreeditLayout{1, 2, 4, 0}},
      {"fills the row exactly", U"abc", 5, 8, PreeditLayout{1, 5, 7, 0}},
      {"moved left by one", U"abcd", 5, 8, PreeditLayout{1, 4, 7, 0}},
      {"a wide one moved left", U"aB", 6, 8, PreeditLayout{1, 5, 7, 0}},
      {"a wide one at the edge", U"B", 3, 4, PreeditLayout{1, 2, 3, 0}},
      {"only its end shows", U"abcde", 1, 3, PreeditLayout{1, 0, 2, 2}},
      {"never left of column 0", U"abB", 0, 3, PreeditLayout{1, 0, 2, 0}},
      {"a wide one in one column", U"B", 0, 1, PreeditLayout{1, 0, 0, 0}},
      {"empty", U"", 2, 8, std::nullopt},
      {"cursor outside the grid", U"a", 8, 8, std::nullopt},
  };
  // For "a wide one moved left", the cursor is at 6 of 8 and the width is 3: the text would end on
  // column 8, so it starts at 5.
  for (const auto& c : cases) {
    const auto codepoints = text(c.text);
    EXPECT_EQ(layoutPreedit({codepoints}, c.cursor, 1, c.cols), c.layout) << c.name;
  }
}

// Three different components, so that swapped colour channels would show.
constexpr terminal::Rgb foreground{11, 22, 33};

class PreeditTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(contents_.resize(3, 2)); }

  void draw(std::u32string_view letters, std::uint16_t cursor, Allocator& allocator = heapAllocator()) {
    // Kept in a local because Preedit holds just a span over these code points, which must outlive
    // both calls.
    const auto codepoints = text(letters);
    const auto layout = layoutPreedit({codepoints}, cursor, 1, contents_.cols());
    ASSERT_TRUE(layout);
    addPreedit(fonts_.grid, allocator, contents_, {codepoints}, *layout, foreground);
  }

  // Renders the underline sprite with the options that drawing uses, so that its place in the
  // atlas identifies underline records.
  font::Glyph underline() {
    font::RenderOptions options;
    options.metrics = fonts_.grid.metrics();
    options.cell_width = 1;
    return fonts_.grid
        .renderGlyph(heapAllocator(), font::CollectionIndex::sprite(), std::uint32_t(font::sprite::Sprite::underline),
                     options)
        ->glyph;
  }

  // Each record of row 1 as its column and "u" for an underline or the
  // glyph's width in cells.
  std::vector<std::string> records() {
    const font::Glyph line = underline();
    std::vector<std::string> found;
    // The list at index 2 holds the text of grid row 1, as the check of grid_pos below confirms.
    for (const CellText& record : contents_.lists()[2].items()) {
      EXPECT_EQ(record.color, (std::array<std::uint8_t, 4>{11, 22, 33, 255}));
      EXPECT_EQ(record.atlas, 0);
      EXPECT_EQ(record.bools, 0);
      EXPECT_EQ(record.grid_pos[1], 1);
      // Position and size must both match the sprite's; a record that differs in either counts as
      // a glyph.
      const bool is_line = record.glyph_pos == std::array{line.atlas_x, line.atlas_y} &&
                           record.glyph_size == std::array{line.width, line.height};
      found.push_back(std::to_string(record.grid_pos[0]) + (is_line ? "u" : "g"));
    }
    return found;
  }

  TestFontGrid fonts_{testing::dejavu_sans_mono};
  CellContents contents_{heapAllocator()};
};

TEST_F(PreeditTest, EachCodepointUnderlinedAndAWideOnesSecondCellOnlyInsideTheGrid) {
  // The width is 3 and the room 2, so the start moves from 1 to 0: a takes column 0 and W takes 1
  // and 2.
  draw(U"aW", 1);  // W is wide; moved one left, both its cells inside
  EXPECT_THAT(records(), ::testing::ElementsAre("0g", "0u", "1g", "1u", "2u"));
  // Empties the row, so that the next comparison sees only the second drawing.
  contents_.clearRow(1);
  // The text is four cells wide but cannot start left of 0, so W begins on column 2 and its second
  // underline, at column 3, is left out.
  draw(U"abW", 0);  // W on the last column, its second cell past the edge
  EXPECT_THAT(records(), ::testing::ElementsAre("0g", "0u", "1g", "1u", "2g", "2u"));
}

TEST_F(PreeditTest, FailuresLeaveOutOnlyWhatFailed) {
  nimbrel::testing::LogCapture log;
  draw(U"\U0010FFFDa", 0);  // no face has U+10FFFD
  // The missing code point gets neither glyph nor underline, yet a stays in column 1.
  EXPECT_THAT(records(), ::testing::ElementsAre("1g", "1u"));

  contents_.clearRow(1);
  nimbrel::testing::SwitchedAllocator switched;
  CellContents small(switched);
  ASSERT_TRUE(small.resize(1, 2));
  // Switched on after resize, which still needs to allocate the row lists.
  switched.failing = true;
  // Two filler records leave space for just one more before the list has to grow.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(small.addText(1, CellText{}));
  const auto codepoints = text(U"a");
  // Rendering uses the heap allocator, so the failure can come only from adding to the list.
  addPreedit(fonts_.grid, heapAllocator(), small, {codepoints}, *layoutPreedit({codepoints}, 0, 1, 1), foreground);
  EXPECT_EQ(small.lists()[2].items().size(), 3u);  // the glyph fits, its underline does not

  fonts_.fillCodepointCache();
  // Here the contents can grow and the font grid gets the failing allocator, so the error comes
  // from rendering and no record is tried.
  draw(U"b", 0, switched);
  // One line for each of the three failures, in the order they were caused; nothing is logged for
  // the underlines of code points that were left out.
  EXPECT_THAT(log.lines(),
              ::testing::ElementsAre("warning(generic_renderer): failed to find font for preedit codepoint=10FFFD",
                                     "warning(generic_renderer): error building preedit cell, will be invalid x=0 "
                                     "y=1, err=error.OutOfMemory",
                                     "warning(generic_renderer): error rendering preedit glyph err=error.OutOfMemory"));
}

}  // namespace
}  // namespace nimbrel::renderer
