/*
 * Checks how a row's cells decide the room a glyph gets, which code points keep their exact
 * colour, and what addGlyph appends. The first tests call fitFor and keepsExactColor on rows
 * written as strings. The fixture then builds a real grid from one monospace face, so that the
 * expected record can be read back from the grid itself instead of from fixed pixel numbers.
 */
#include "renderer/AddGlyph.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "support/FontFixtures.h"

namespace nimbrel::renderer {
namespace {

using font::Constraint;

// A dot stands for an empty cell: it becomes code point 0, while a space stays U+0020, so that
// both kinds of blank can be told apart in the cases.
std::vector<GlyphCell> row(std::u32string_view text) {
  std::vector<GlyphCell> cells;
  for (char32_t c : text) cells.push_back({c == U'.' ? U'\0' : c, false});
  return cells;
}

// U+F015 is an icon, U+2500 a box-drawing line.
TEST(FitFor, AnIconTakesTheBlankCellAfterIt) {
  const struct {
    std::u32string_view row;
    std::uint16_t column;
    std::uint8_t constraint_width;
  } cases[] = {
      {U"\uF015 a", 0, 2},       {U"\uF015.a", 0, 2},      {U"\uF015\u2002", 0, 2},
      {U"\uF015a", 0, 1},        {U"\uF015\uF015 ", 0, 1}, {U"\uF015\uF015 ", 1, 1},
      {U"\u2500\uF015 ", 1, 2},  {U"a \uF015", 2, 1},      {U"a ", 0, 1},
  };
  // An icon gets 2 cells only when the cell after it is blank and the one before it is not another
  // icon. A line before it does not count as one, so column 1 of the line-icon-space row still
  // gets 2. An icon in the last column has no cell to take and gets 1.
  for (const auto& c : cases) {
    const auto cells = row(c.row);
    EXPECT_EQ(fitFor(cells, c.column).constraint_width, c.constraint_width)
        << "column " << c.column << " of a row of " << cells.size();
  }
  std::vector<GlyphCell> wide = row(U"a ");
  // A wide character has two cells of its own, so it gets 2 without a blank being needed.
  wide[0].wide = true;
  EXPECT_EQ(fitFor(wide, 0).constraint_width, 2);
}

TEST(FitFor, LettersKeepTheirGlyphAndSymbolsFitTheirCells) {
  EXPECT_FALSE(fitFor(row(U"a"), 0).constraint.doesAnything());
  EXPECT_EQ(fitFor(row(U"\u2192"), 0).constraint.size, Constraint::Size::fit);
  EXPECT_EQ(fitFor(row(U"\uE0B0"), 0).constraint.size, Constraint::Size::stretch);
}

TEST(KeepsExactColor, JoiningGlyphsOnly) {
  // The values are the edges of the ranges: 0x2500 and 0x259F are inside, their outer neighbours
  // 0x24FF and 0x25A0 outside, and likewise 0xE0B0 to 0xE0D7.
  for (char32_t c : std::initializer_list<char32_t>{0x2500, 0x259F, 0xE0B0, 0xE0D7, 0x1FB00, 0x1CC00}) {
    EXPECT_TRUE(keepsExactColor(c));
  }
  for (char32_t c : std::initializer_list<char32_t>{0x24FF, 0x25A0, 0xE0AF, 0xE0D8, 0xF015, U'a'}) {
    EXPECT_FALSE(keepsExactColor(c));
  }
}

const font::CollectionIndex mono(font::Style::regular, 0);

class AddGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const font::DesiredSize size{.points = 14, .xdpi = 72, .ydpi = 72};
    auto opened = platform::fonts::Font::open(*system_, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0,
                                              size.pixels());
    ASSERT_TRUE(opened);
    auto face = font::Face::initFromFont(std::move(*opened), size);
    ASSERT_TRUE(face);
    // Metrics and glyph indices are read here because the face is moved into the collection below.
    settings_.metrics = font::Metrics::calc(face->getMetrics());
    a_ = *face->glyphIndex(U'a');
    space_ = *face->glyphIndex(U' ');
    font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = size});
    ASSERT_TRUE(collection.addFace(std::move(*face), {}));
    ASSERT_TRUE(grid_.init(heapAllocator(), std::move(collection), {}, settings_.metrics));
    // Two columns and eight rows, so row 7 is the last one the tests can fill.
    ASSERT_TRUE(contents_.resize(2, 8));
  }
  void TearDown() override { grid_.deinit(heapAllocator()); }

  // The list of a row lies one place after its number.
  std::span<const CellText> text(std::uint16_t row) const { return contents_.lists()[row + 1].items(); }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  GlyphSettings settings_;
  font::SharedGrid grid_;
  CellContents contents_{heapAllocator()};
  std::uint32_t a_ = 0, space_ = 0;
};

TEST_F(AddGlyphTest, AppendsTheGlyphWhereTheGridPutIt) {
  const auto cells = row(U" a");
  const font::shape::Cell shaped{.glyph_index = a_, .x = 0, .x_offset = 2, .y_offset = -1};
  ASSERT_TRUE(addGlyph(grid_, heapAllocator(), settings_, contents_, 1, 7, cells, shaped, mono, {10, 20, 30},
                       200));
  ASSERT_EQ(text(7).size(), 1u);
  font::RenderOptions options;
  options.metrics = settings_.metrics;
  // Rendering the same glyph with equal options finds the entry addGlyph made, so its atlas
  // position is the one expected in the record. The size check at the end proves that no second
  // entry was added.
  const font::Glyph glyph = grid_.renderGlyph(heapAllocator(), mono, a_, options)->glyph;
  const CellText& added = text(7)[0];
  EXPECT_EQ(added.glyph_pos, (std::array{glyph.atlas_x, glyph.atlas_y}));
  EXPECT_EQ(added.glyph_size, (std::array{glyph.width, glyph.height}));
  EXPECT_EQ(added.bearings,
            (std::array<std::int16_t, 2>{std::int16_t(glyph.offset_x + 2), std::int16_t(glyph.offset_y - 1)}));
  EXPECT_EQ(added.grid_pos, (std::array<std::uint16_t, 2>{1, 7}));
  EXPECT_EQ(added.color, (std::array<std::uint8_t, 4>{10, 20, 30, 200}));
  EXPECT_EQ(added.atlas, 0);
  EXPECT_EQ(added.bools, 0);
  EXPECT_EQ(grid_.glyphs().size(), 1u);  // the same key as the renderer's
}

TEST_F(AddGlyphTest, NothingToDrawAddsNothingAndJoiningSpritesKeepTheirColour) {
  const auto cells = row(U" \u2500");
  // A glyph with no pixels is a success without a record, not an error.
  ASSERT_TRUE(addGlyph(grid_, heapAllocator(), settings_, contents_, 0, 0, cells, {.glyph_index = space_},
                       mono, {}, 255));
  EXPECT_EQ(text(0).size(), 0u);
  // For the sprite index, the glyph index is the code point itself.
  ASSERT_TRUE(addGlyph(grid_, heapAllocator(), settings_, contents_, 1, 0, cells, {.glyph_index = 0x2500},
                       font::CollectionIndex::sprite(), {}, 255));
  ASSERT_EQ(text(0).size(), 1u);
  EXPECT_EQ(text(0)[0].bools, CellText::no_min_contrast);
}

}  // namespace
}  // namespace nimbrel::renderer
