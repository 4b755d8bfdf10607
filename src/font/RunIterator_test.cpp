/*
 * Checks where a row is cut into runs and what a run's hash covers, using a grid with two faces
 * and a working shaper. The table of cases goes through one parameterized test: fill() turns a
 * short text into a row, and runs() walks it and gathers offsets, widths and faces, keeping the
 * hashes aside in hashes_. Two further tests rebuild a hash byte by byte and compare hashes within
 * one row. fill() only appends to the row, so a test calls it once.
 */
#include "font/RunIterator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/FontFixtures.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using terminal::Cell;
constexpr DesiredSize ten_points{.points = 10, .xdpi = 72, .ydpi = 72};
// The fixture face draws only space, A, H, x, _ and the wide U+6C34; the
// second face draws the Latin letters and combining marks.
constexpr CollectionIndex fixture(Style::regular, 0);
// The second number is the face's place in the order SetUp() adds them, so that order and these
// constants have to change together.
constexpr CollectionIndex dejavu(Style::regular, 1);
constexpr char32_t wide_water = 0x6C34;
constexpr char32_t acute = 0x0301;

// Leaves the hash out, which has tests of its own.
struct Expected {
  std::uint16_t offset;
  std::uint16_t cells;
  CollectionIndex font;
  bool operator==(const Expected&) const = default;
};

struct Case {
  const char* name;
  // A '.' stands for a cell without text. U+0301 cannot come first, as it needs a cell to join.
  std::u32string text;  // U+6C34 takes two cells; U+0301 joins the cell before it
  std::optional<terminal::RenderSnapshot::ColumnRange> selection;
  std::optional<std::uint16_t> cursor;
  // Counted in cells, not characters: what follows a wide character is two columns further on.
  std::vector<std::uint16_t> red_columns;  // another foreground
  std::vector<Expected> runs;
};

class RunIteratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = ten_points});
    for (std::string path : {testing::fixtureFont("plain"), std::string(testing::dejavu_sans)}) {
      auto font = platform::fonts::Font::open(*system_, path, 0, 12);
      ASSERT_TRUE(font);
      ASSERT_TRUE(collection.addDeferred(DeferredFace{.font = std::move(*font), .variations = {}}, {}));
    }
    ASSERT_TRUE(grid_.init(heapAllocator(), std::move(collection), {}, Metrics{}));
    auto shaper = Shaper::init(heapAllocator(), {});
    ASSERT_TRUE(shaper);
    shaper_.emplace(std::move(*shaper));
  }
  void TearDown() override {
    // The row's arrays were grown from the heap allocator and have to go back to the same one.
    row_.release(heapAllocator());
    shaper_.reset();
    grid_.deinit(heapAllocator());
  }

  void fill(const Case& c) {
    // Cells, styles and graphemes are indexed by the same column, so they grow together here.
    const auto push = [&](Cell cell, const terminal::Style& style, terminal::RenderSnapshot::GraphemeSlice slice) {
      ASSERT_TRUE(row_.cells.append(heapAllocator(), cell));
      ASSERT_TRUE(row_.styles.append(heapAllocator(), style));
      ASSERT_TRUE(row_.graphemes.append(heapAllocator(), slice));
    };
    for (char32_t codepoint : c.text) {
      if (codepoint == acute) {
        Cell& last = row_.cells.items().back();
        last.setContentTag(Cell::ContentTag::codepoint_grapheme);
        // The slice is a start in the row's shared code points and a length. The length is fixed
        // at 1, so a cell in these texts can carry one mark only.
        row_.graphemes.items().back() = {std::uint32_t(row_.codepoints.size()), 1};
        ASSERT_TRUE(row_.codepoints.append(heapAllocator(), codepoint));
        continue;
      }
      terminal::Style style;
      // The size before the push is the column the new cell will get.
      if (std::ranges::count(c.red_columns, row_.cells.size()) > 0) {
        style.fg_color = terminal::Style::Color::fromRgb({255, 0, 0});
      }
      Cell cell;
      cell.setCodepoint(codepoint == U'.' ? 0 : codepoint);
      if (codepoint == wide_water) cell.setWide(Cell::Wide::wide);
      push(cell, style, {});
      if (codepoint == wide_water) {
        Cell tail;
        tail.setWide(Cell::Wide::spacer_tail);
        // The tail gets the wide cell's style; a different one would cut the run between the two
        // halves.
        push(tail, style, {});
      }
    }
    row_.selection = c.selection;
  }

  // hashes_ grows in step with the result, so after a single call hashes_[i] belongs to run i. An
  // error fails the test and ends the walk, since asking again could repeat it without end.
  std::vector<Expected> runs(std::optional<std::uint16_t> cursor) {
    std::vector<Expected> found;
    RunIterator iterator(heapAllocator(), grid_, *shaper_, row_, cursor);
    while (true) {
      auto run = iterator.next();
      EXPECT_TRUE(run);
      if (!run || !*run) break;
      found.push_back({(*run)->offset, (*run)->cells, (*run)->font_index});
      hashes_.push_back((*run)->hash);
    }
    return found;
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  SharedGrid grid_;
  std::optional<Shaper> shaper_;
  RunIterator::Row row_;
  std::vector<std::uint64_t> hashes_;
};

// Offsets and widths are in cells. "x.x.." has five, but the walk ends after the last with text,
// so one run of three remains. U+6C34 and "x" fill three cells; a cursor on column 0 cuts before
// column 1, and the second run covers the spacer tail and the "x".
const Case cases[] = {
    {"FiSplit", U"fi", {}, {}, {}, {{0, 1, dejavu}, {1, 1, dejavu}}},
    {"FlSplit", U"fl", {}, {}, {}, {{0, 1, dejavu}, {1, 1, dejavu}}},
    {"StSplit", U"st", {}, {}, {}, {{0, 1, dejavu}, {1, 1, dejavu}}},
    {"FfKept", U"ff", {}, {}, {}, {{0, 2, dejavu}}},
    {"TsKept", U"ts", {}, {}, {}, {{0, 2, dejavu}}},
    {"FontChange", U"xxf", {}, {}, {}, {{0, 2, fixture}, {2, 1, dejavu}}},
    {"CursorCellAlone", U"xxxx", {}, 1, {}, {{0, 1, fixture}, {1, 1, fixture}, {2, 2, fixture}}},
    {"CursorOnWideCellEndsAtItsTail", U"\u6C34x", {}, 0, {}, {{0, 1, fixture}, {1, 2, fixture}}},
    {"SelectionEdges", U"xxxxx", {{1, 2}}, {}, {}, {{0, 1, fixture}, {1, 2, fixture}, {3, 2, fixture}}},
    {"SelectionFromColumnZero", U"xxxx", {{0, 1}}, {}, {}, {{0, 2, fixture}, {2, 2, fixture}}},
    {"ForegroundChange", U"xxxx", {}, {}, {2}, {{0, 2, fixture}, {2, 1, fixture}, {3, 1, fixture}}},
    {"EmptyCellsInsideKeptTrailingDropped", U"x.x..", {}, {}, {}, {{0, 3, fixture}}},
    {"WideCellAndSpacer", U"x\u6C34x", {}, {}, {}, {{0, 4, fixture}}},
    {"GraphemeTakesTheFaceWithEveryCodepoint", U"xA\u0301x", {}, {}, {}, {{0, 1, fixture}, {1, 1, dejavu}, {2, 1, fixture}}},
    {"PlainLetterKeepsFirstFace", U"xAx", {}, {}, {}, {{0, 3, fixture}}},
    {"PlaceholderTakesTheSpacesFaceWhateverItsMarks", U"x\U0010EEEE\u0301x", {}, {}, {}, {{0, 3, fixture}}},
};

// The fixture is already a Test, so only the parameter interface is added to it.
class RunBreaks : public RunIteratorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RunBreaks, SplitAsExpected) {
  fill(GetParam());
  EXPECT_EQ(runs(GetParam().cursor), GetParam().runs);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, RunBreaks, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The hash covers each code point with its cell offset (32 bits each),
// then the cell count (64 bits) and the face (16 bits), all little-endian.
TEST_F(RunIteratorTest, HashIsWyhashOfCodepointsOffsetsCountAndFace) {
  // The trailing empty cell is dropped by the iterator, so the run is two cells wide and nothing
  // of the third reaches the hash.
  fill({"", U"xA.", {}, {}, {}, {}});
  ASSERT_EQ(runs(std::nullopt), (std::vector<Expected>{{0, 2, fixture}}));
  std::vector<std::uint8_t> bytes;
  const auto put = [&](std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
  };
  put('x', 4);
  put(0, 4);
  put('A', 4);
  put(1, 4);
  // After 16 bytes for the two code points and their offsets come 8 for the width and 2 for the
  // face, 26 in all.
  put(2, 8);
  put(fixture.packed(), 2);
  EXPECT_EQ(hashes_[0], Wyhash::hash(bytes, 0));
}

TEST_F(RunIteratorTest, SameTextAnywhereHashesAlikeOtherTextDoesNot) {
  fill({"", U"xAHxA", {}, {}, {}, {}});
  // The cursor on column 2 cuts the row into "xA", "H" and "xA". The last run starts at column 3,
  // yet its cells are hashed with offsets 0 and 1, just like the first run's.
  ASSERT_EQ(runs(2), (std::vector<Expected>{{0, 2, fixture}, {2, 1, fixture}, {3, 2, fixture}}));
  EXPECT_EQ(hashes_[0], hashes_[2]);
  EXPECT_NE(hashes_[0], hashes_[1]);
}

}  // namespace
}  // namespace nimbrel::font
