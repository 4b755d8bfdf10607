/*
 * Feeds escape sequences to a terminal, rebuilds the renderer's cells from it and checks the
 * resulting text records, background colours and uniforms; no target is drawn. Data runs one way
 * through Rig::frame: terminal, snapshot, contents. Some tests expect exact values, others compare
 * the renderer with a second one that has just built everything from nothing. Such a pair must
 * share one Grid, because text records hold atlas positions. A Grid is declared before the Rigs
 * that use it, so that it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/Config.h"
#include "font/EmbeddedFonts.h"
#include "renderer/generic/Renderer.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestRandomChange.h"

namespace nimbrel::renderer::generic {
namespace {

using font::sprite::Sprite;
using terminal::ChangingTerminal;
using terminal::Rgb;
using ColumnRange = terminal::RenderSnapshot::ColumnRange;

// At 72 dots per inch a point is one pixel, so 12 points make 12 pixels.
constexpr font::DesiredSize size{.points = 12, .xdpi = 72, .ydpi = 72};
// The channels differ within each colour and between the two, so swapped channels or swapped
// colours fail a comparison.
constexpr Rgb default_background{10, 20, 30};
constexpr Rgb default_foreground{200, 210, 220};

terminal::ColorSet colors() {
  terminal::ColorSet colors;
  colors.background.default_value = default_background;
  colors.foreground.default_value = default_foreground;
  return colors;
}

// The first star opens the Result, the second the record it holds. The record ends with this
// function, so the value returned must hold copies.
DerivedConfig defaultConfig() {
  auto config = config::Config::makeDefault();
  EXPECT_TRUE(config);
  return DerivedConfig::from(**config);
}

// A shared grid over one face: the embedded JetBrains Mono, or an installed
// font.
class Grid {
 public:
  // An empty path picks the embedded font, any other is opened at the same size. The face moves
  // into the collection and the collection into the grid, so each is used up by the next step.
  explicit Grid(std::string_view path = {}) {
    auto face = path.empty() ? font::Face::initFromMemory(
                                   *system_, font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular), size)
                             : opened(path);
    EXPECT_TRUE(face);
    // Taken before the face is moved from below.
    metrics_ = font::Metrics::calc(face->getMetrics());
    font::Collection collection(heapAllocator(), font::Collection::LoadOptions{.size = size});
    EXPECT_TRUE(collection.addFace(std::move(*face), {}));
    EXPECT_TRUE(grid.init(heapAllocator(), std::move(collection), {}, metrics_));
  }
  // Runs before the members are destroyed, so the font system still exists while the grid lets go
  // of its font. The allocator must be the one given to init.
  ~Grid() { grid.deinit(heapAllocator()); }

  // Looks a sprite up as the renderer does: the sprite's number stands in the glyph field and a
  // special index in place of a font. Comparing atlas positions works only if the grid returns the
  // glyph it has already placed, so the options must ask for the same one: the grid's metrics and
  // a width of one cell.
  font::Glyph sprite(Sprite sprite) {
    font::RenderOptions options;
    options.metrics = grid.metrics();
    options.cell_width = 1;
    return grid.renderGlyph(heapAllocator(), font::CollectionIndex::sprite(), std::uint32_t(sprite), options)->glyph;
  }

  font::SharedGrid grid;

 private:
  Result<font::Face> opened(std::string_view path) {
    auto font = TRY(platform::fonts::Font::open(*system_, path, 0, size.pixels()));
    return font::Face::initFromFont(std::move(font), size);
  }

  // Initialised before the constructor's body, which opens the face through it.
  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  font::Metrics metrics_{};
};

// A renderer together with the link cells that its rebuilds read. The allocator argument reaches
// the renderer alone; the shaper and the link set stay on the heap, so a failing allocator does
// not disturb them.
struct Rig {
  explicit Rig(Grid& grid, const DerivedConfig& config = defaultConfig(), Allocator& allocator = heapAllocator())
      : renderer(allocator, grid.grid, *font::Shaper::init(heapAllocator(), {}), config) {}

  // What a frame does: the snapshot refreshed, then the cells rebuilt.
  Result<void> frame(terminal::Terminal& terminal, const std::optional<Preedit>& preedit = std::nullopt,
                     bool cursor_shown = false) {
    // The rebuild sees the snapshot and not the terminal, so this has to come first. If it fails,
    // the rebuild is not run and the contents stay as the last frame left them.
    TRY(renderer.snapshot().update(terminal));
    return renderer.rebuildCells(preedit, CursorStyle::block, cursor_shown, links);
  }
  // The first and last lists belong to the cursor, so row 0 is list 1 and a grid of 5 rows has 7
  // lists.
  std::span<const CellText> row(std::uint16_t y) const { return renderer.contents().lists()[y + 1].items(); }

  LinkCellSet links{heapAllocator()};
  Renderer renderer;
};

// One entry for each record, in list order and with repeats: a letter with two marks at column 0
// gives {0, 0, 0}.
std::vector<std::uint16_t> columnsOf(std::span<const CellText> texts) {
  std::vector<std::uint16_t> columns;
  for (const CellText& text : texts) columns.push_back(text.grid_pos[0]);
  return columns;
}

// Compares place and size in the atlas but not colour, which callers check themselves. Atlas 0 is
// the one without colour, and zero `bools` rules out a cursor record, which carries 0b10.
bool drawsSprite(const CellText& text, const font::Glyph& glyph) {
  return text.glyph_pos == std::array{glyph.atlas_x, glyph.atlas_y} &&
         text.glyph_size == std::array{glyph.width, glyph.height} && text.atlas == 0 && text.bools == 0;
}

bool sameBytes(std::span<const CellText> a, std::span<const CellText> b) {
  // Equal sizes are settled first, so memcmp stays within both spans. Two empty lists are equal
  // without calling it, since it may not be given a null pointer even for zero bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// Whether row `y` of `kept` is as in `fresh`, or drawn empty after a failure.
bool sameRow(const CellContents& kept, const CellContents& fresh, std::uint16_t y, bool or_empty) {
  const auto backgrounds = [y](const CellContents& contents) {
    // Backgrounds lie row after row: with 12 columns, row 2 is entries 24 to 35.
    return contents.backgrounds().subspan(std::size_t(y) * contents.cols(), contents.cols());
  };
  const auto kept_row = backgrounds(kept);
  if (std::ranges::equal(kept_row, backgrounds(fresh)) &&
      sameBytes(kept.lists()[y + 1].items(), fresh.lists()[y + 1].items())) {
    return true;
  }
  // Both halves must be blank. A row that lost its text but kept its backgrounds is half built and
  // does not pass.
  return or_empty && kept.lists()[y + 1].items().empty() &&
         std::ranges::all_of(kept_row, [](CellBg bg) { return bg == CellBg{}; });
}

::testing::AssertionResult sameContents(const Renderer& kept, const Renderer& fresh, bool rows_may_be_empty = false) {
  const CellContents& a = kept.contents();
  const CellContents& b = fresh.contents();
  // Settled before the rows, because the loop and sameRow use one size to index both contents.
  if (a.cols() != b.cols() || a.rows() != b.rows()) return ::testing::AssertionFailure() << "sizes differ";
  if (kept.uniforms().grid_size != fresh.uniforms().grid_size) return ::testing::AssertionFailure() << "grid_size";
  if (kept.uniforms().padding_extend != fresh.uniforms().padding_extend) {
    return ::testing::AssertionFailure() << "padding_extend";
  }
  for (std::uint16_t y = 0; y < a.rows(); ++y) {
    if (!sameRow(a, b, y, rows_may_be_empty)) return ::testing::AssertionFailure() << "row " << y;
  }
  // No row covers the cursor's two lists, so they are compared here. The allowance for empty rows
  // does not reach them.
  if (!sameBytes(a.lists().front().items(), b.lists().front().items()) ||
      !sameBytes(a.lists().back().items(), b.lists().back().items()) ||
      kept.uniforms().cursor_pos != fresh.uniforms().cursor_pos) {
    return ::testing::AssertionFailure() << "cursor";
  }
  return ::testing::AssertionSuccess();
}

// Plain, with the cursor drawn, and with a pre-edit following the cursor.
TEST(CellRebuild, KeptUpToDateEqualsAFullRebuild) {
  Grid grid;
  DerivedConfig config = defaultConfig();
  // With this setting `padding_extend` depends on the edge rows, so a stale decision in the kept
  // renderer shows as a difference.
  config.window_padding_color = config::WindowPaddingColor::extend;
  const PreeditCodepoint typed[] = {{U'\u3042', true}, {U'x', false}};
  const std::optional<Preedit> preedits[] = {std::nullopt, std::nullopt, Preedit{typed}};
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    const bool cursor_shown = variant == 1;
    ChangingTerminal terminal(12, 5, 1, colors());
    Rig kept(grid, config);
    // The seed is fixed and set again for each variant, so a failure comes back at the same
    // variant and batch.
    std::mt19937 random(5611);
    for (int batch = 0; batch < 150; ++batch) {
      SCOPED_TRACE(batch);
      // Runs one to four times: a remainder of 0 still makes one change, a remainder of 3 makes
      // four.
      for (int i = int(random() % 4); i >= 0; --i) terminal::randomChange(terminal, random);
      ASSERT_TRUE(kept.frame(*terminal.terminal, preedits[variant], cursor_shown));
      // Has no earlier contents, so it builds every row now. Equality then means that the kept
      // renderer overlooked no row that needed rebuilding.
      Rig fresh(grid, config);
      ASSERT_TRUE(fresh.frame(*terminal.terminal, preedits[variant], cursor_shown));
      ASSERT_TRUE(sameContents(kept.renderer, fresh.renderer));
    }
  }
}

// The size is written straight into the snapshot and Rig::frame is not used, as its update would
// take the size from a terminal. Having no cells is a success and not an error.
TEST(CellRebuild, ASizeWithoutCellsRebuildsNothing) {
  Grid grid;
  for (const auto& [cols, rows] : {std::pair<std::uint16_t, std::uint16_t>{0, 0}, {0, 3}, {4, 0}}) {
    Rig rig(grid);
    rig.renderer.snapshot().cols = cols;
    rig.renderer.snapshot().rows = rows;
    ASSERT_TRUE(rig.renderer.rebuildCells(std::nullopt, CursorStyle{}, false, rig.links));
    const CellContents& contents = rig.renderer.contents();
    EXPECT_EQ(contents.backgrounds().size(), 0u);
    // The lists follow the rows even without columns: {0, 3} gives 5 empty lists, {4, 0} gives the
    // cursor's 2.
    EXPECT_EQ(contents.lists().size(), std::size_t(rows) + 2);
    for (const auto& list : contents.lists()) EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(rig.renderer.uniforms().grid_size, (std::array{cols, rows}));
    // 0xFFFF in both places means that no cell holds the cursor.
    EXPECT_EQ(rig.renderer.uniforms().cursor_pos, (std::array<std::uint16_t, 2>{0xFFFF, 0xFFFF}));
    // The rebuild still counts as one, although it made no records.
    EXPECT_TRUE(rig.renderer.cellsRebuilt());
  }
}

// Inverse, faint, invisible and a palette background, as the records show
// them.
TEST(CellRebuild, CellColoursReachTheRecords) {
  Grid grid;
  ChangingTerminal terminal(8, 2, 1, colors());
  // Column 0 is inverse, 1 faint, 2 invisible and 3 on palette colour 1. The resets in between
  // keep one attribute from reaching the next letter.
  terminal.feed("\x1b[7ma\x1b[0m\x1b[2mb\x1b[0m\x1b[8mc\x1b[0m\x1b[41md");
  Rig rig(grid);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  const CellContents& contents = rig.renderer.contents();
  const auto bg = [&](std::uint16_t x) { return contents.backgrounds()[x]; };
  const Rgb red = rig.renderer.snapshot().colors.palette[1];
  // Inverse turns the foreground into an opaque background. The two cells after it have no
  // background of their own, so they carry the default colour with alpha 0.
  EXPECT_EQ(bg(0), (CellBg{200, 210, 220, 255}));
  EXPECT_EQ(bg(1), (CellBg{10, 20, 30, 0}));
  EXPECT_EQ(bg(2), (CellBg{10, 20, 30, 0}));
  EXPECT_EQ(bg(3), (CellBg{red.r, red.g, red.b, 255}));
  const auto texts = rig.row(0);
  ASSERT_EQ(columnsOf(texts), (std::vector<std::uint16_t>{0, 1, 3})) << "nothing of the invisible cell";
  EXPECT_EQ(texts[0].color, (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
  // Faint text keeps its colour and lowers only the alpha, to 127 under the default configuration.
  EXPECT_EQ(texts[1].color, (std::array<std::uint8_t, 4>{200, 210, 220, 127}));
  // The third record is the letter at column 3, because the invisible cell made none.
  EXPECT_EQ(texts[2].color, (std::array<std::uint8_t, 4>{200, 210, 220, 255}));
}

// Underline, overline, the glyph and strikethrough, in that order; the
// underline in its own colour.
TEST(CellRebuild, DecorationsAroundTheGlyph) {
  Grid grid;
  ChangingTerminal terminal(8, 1, 1, colors());
  // SGR 4 underlines, 53 overlines, 9 strikes through, and 58;2 gives the underline the direct
  // colour 1, 2, 3.
  terminal.feed("\x1b[4;53;9;58;2;1;2;3ma");
  Rig rig(grid);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  const auto texts = rig.row(0);
  // List order is drawing order, so the underline and overline lie beneath the glyph and the
  // strikethrough on top of it.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_TRUE(drawsSprite(texts[0], grid.sprite(Sprite::underline)));
  EXPECT_EQ(texts[0].color, (std::array<std::uint8_t, 4>{1, 2, 3, 255}));
  EXPECT_TRUE(drawsSprite(texts[1], grid.sprite(Sprite::overline)));
  // The letter has no sprite to compare with, so it is told only by not being the line that
  // follows it.
  EXPECT_FALSE(drawsSprite(texts[2], grid.sprite(Sprite::strikethrough)));
  EXPECT_TRUE(drawsSprite(texts[3], grid.sprite(Sprite::strikethrough)));
  // Starts at 1 because record 0, the underline, has the colour of its own checked above.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(texts[i].color, (std::array<std::uint8_t, 4>{200, 210, 220, 255}));
}

// Columns 0 and 1 and 2 are in a highlighted link: plain text gets a single
// underline, singly underlined text a double one, curly text a single one.
TEST(CellRebuild, LinkTextIsUnderlinedTwiceWhenItAlreadyIsOnce) {
  Grid grid;
  ChangingTerminal terminal(8, 1, 1, colors());
  // The letters are plain, single, curly, single and double underlined. The last two lie outside
  // the link and must keep what they have.
  terminal.feed("a\x1b[4mb\x1b[4:3mc\x1b[4md\x1b[21me");
  Rig rig(grid);
  for (std::uint16_t x : {0, 1, 2}) ASSERT_TRUE(rig.links.insert(x, 0));
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  const Sprite expected[] = {Sprite::underline, Sprite::underline_double, Sprite::underline, Sprite::underline,
                             Sprite::underline_double};
  std::vector<const CellText*> underlines(5, nullptr);
  for (const CellText& text : rig.row(0)) {
    // The first record of a column is its underline, as underlines come before glyphs; later
    // records of that column are passed over.
    if (underlines[text.grid_pos[0]] == nullptr) underlines[text.grid_pos[0]] = &text;
  }
  for (std::uint16_t x = 0; x < 5; ++x) {
    ASSERT_NE(underlines[x], nullptr) << x;
    EXPECT_TRUE(drawsSprite(*underlines[x], grid.sprite(expected[x]))) << "column " << x;
  }
}

struct PaddingCase {
  const char* name;
  config::WindowPaddingColor padding;
  const char* top;
  const char* bottom;
  // PlainBottom loses the bit of value 8 and gives 0x7, PromptTop loses the bit of value 4 and
  // gives 0xB. So 8 follows the bottom row and 4 the top one, while the two low bits stay set in
  // both.
  std::uint8_t expected;
};

// Erasing fills the whole line with the current background and leaves the cursor where it was, so
// each cell of the row is red.
constexpr const char* red_row = "\x1b[41m\x1b[2K";
// The reset comes first because the red background set for the top row would otherwise still be in
// force.
constexpr const char* plain_row = "\x1b[0mtext";

// A fully red edge row extends, unless it starts a prompt (OSC 133;A) or holds a Powerline glyph,
// here U+E0B0 written at column 0. With `extend_always` the rows do not matter, and with
// `background` nothing extends.
const PaddingCase padding_cases[] = {
    {"BothEdgesColoured", config::WindowPaddingColor::extend, red_row, red_row, 0xF},
    {"PlainBottom", config::WindowPaddingColor::extend, red_row, plain_row, 0x7},
    {"PromptTop", config::WindowPaddingColor::extend, "\x1b]133;A\x07\x1b[41m\x1b[2K", red_row, 0xB},
    {"PowerlineTop", config::WindowPaddingColor::extend, "\x1b[41m\x1b[2K\xee\x82\xb0", red_row, 0xB},
    {"AlwaysWhateverTheRows", config::WindowPaddingColor::extend_always, plain_row, plain_row, 0xF},
    {"Background", config::WindowPaddingColor::background, red_row, red_row, 0},
};

class PaddingExtension : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingExtension, FromTheEdgeRows) {
  const PaddingCase& c = GetParam();
  Grid grid;
  DerivedConfig config = defaultConfig();
  config.window_padding_color = c.padding;
  ChangingTerminal terminal(6, 3, 1, colors());
  // Rows 1 and 3 are the edges of a three-row terminal; the middle row stays blank and has no say.
  terminal.feed(std::string("\x1b[1;1H") + c.top + "\x1b[3;1H" + c.bottom);
  Rig rig(grid, config);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(rig.renderer.uniforms().padding_extend, c.expected);
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, PaddingExtension, ::testing::ValuesIn(padding_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's tests run under the suite name Table/PaddingExtension, so this plain test can use
// the bare name without a clash of fixtures.
TEST(PaddingExtension, AnEdgeRowThatChangesLaterDecidesAgain) {
  Grid grid;
  DerivedConfig config = defaultConfig();
  config.window_padding_color = config::WindowPaddingColor::extend;
  ChangingTerminal terminal(6, 3, 1, colors());
  terminal.feed(std::string("\x1b[1;1H") + red_row + "\x1b[3;1H" + red_row);
  Rig rig(grid, config);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  // The cursor is still on the bottom row, as erasing did not move it, so only that row turns
  // plain. The untouched top row must keep its bit: 0xF becomes 0x7.
  terminal.feed("\x1b[0m\x1b[2K");
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(rig.renderer.uniforms().padding_extend, 0x7);
}

// DejaVu Sans joins "ff", "fi" and "fl" into ligatures; the glyph records
// show where a run was split.
struct RunCase {
  const char* name;
  const char* bytes;  // the cursor ends where they leave it
  // Columns of row 0, both ends included: {0, 0} selects the first cell alone.
  std::optional<ColumnRange> selection;
  bool break_at_cursor;
  // A joined pair leaves one record, at its first column; a split pair leaves one at each.
  std::vector<std::uint16_t> glyph_columns;
};

// A line break takes the cursor off the row, so those cases show the text or the selection alone.
// "fi" and "fl" stay two glyphs even then. A cursor on either cell splits "ff", one just behind it
// does not. A selection splits it only when an edge falls between the two letters.
const RunCase run_cases[] = {
    {"FfJoined", "ff\r\n", {}, true, {0}},
    {"FiSplit", "fi\r\n", {}, true, {0, 1}},
    {"FlSplit", "fl\r\n", {}, true, {0, 1}},
    {"CursorCellAlone", "ff\x1b[1;2H", {}, true, {0, 1}},
    {"CursorOnTheFirstCell", "ff\x1b[1;1H", {}, true, {0, 1}},
    {"CursorAfterTheRun", "ff", {}, true, {0}},
    {"CursorKeptInTheRunWhenNotBreaking", "ff\x1b[1;2H", {}, false, {0}},
    {"SelectionStart", "ff\r\n", ColumnRange{1, 3}, true, {0, 1}},
    {"SelectionEnd", "ff\r\n", ColumnRange{0, 0}, true, {0, 1}},
    {"SelectionAround", "ff\r\n", ColumnRange{0, 3}, true, {0}},
};

class RunBreaksThroughTheRebuild : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunBreaksThroughTheRebuild, GlyphsWhereTheRunsSplit) {
  const RunCase& c = GetParam();
  Grid grid(testing::dejavu_sans);
  DerivedConfig config = defaultConfig();
  config.shaping_break_cursor = c.break_at_cursor;
  // Two rows let the line break move the cursor away without scrolling the text off row 0.
  ChangingTerminal terminal(6, 2, 1, colors());
  terminal.feed(c.bytes);
  if (c.selection) {
    auto& pages = terminal.screen().pages;
    // The selection is made before the frame, since the snapshot taken there is all the rebuild
    // sees.
    const auto from = pages.pin({terminal::point::Tag::viewport, c.selection->start, 0});
    const auto to = pages.pin({terminal::point::Tag::viewport, c.selection->end, 0});
    ASSERT_TRUE(terminal.screen().select(terminal::Selection::untracked(*from, *to, false)));
  }
  Rig rig(grid, config);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(columnsOf(rig.row(0)), c.glyph_columns);
}

INSTANTIATE_TEST_SUITE_P(Table, RunBreaksThroughTheRebuild, ::testing::ValuesIn(run_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The row the cursor leaves is shaped again: its ligature, split while the
// cursor stood inside it, joins once more.
TEST(CellRebuild, ARowTheCursorLeavesIsShapedAgain) {
  Grid grid(testing::dejavu_sans);
  ChangingTerminal terminal(6, 2, 1, colors());
  terminal.feed("ff\x1b[1;2H");
  Rig rig(grid);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(columnsOf(rig.row(0)), (std::vector<std::uint16_t>{0, 1}));
  // No cell of row 0 changes here, so the cursor's move alone must cause its rebuild.
  terminal.feed("\x1b[2;1H");
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(columnsOf(rig.row(0)), (std::vector<std::uint16_t>{0}));
  // Moving back checks the other direction: a row the cursor enters is shaped again too.
  terminal.feed("\x1b[1;2H");
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(columnsOf(rig.row(0)), (std::vector<std::uint16_t>{0, 1}));
}

// A placeholder cell's marks number its place in an image: they are never
// drawn, though the same marks on a letter show.
TEST(CellRebuild, PlaceholderCellsDrawNoneOfTheirMarks) {
  Grid grid(testing::dejavu_sans);
  ChangingTerminal terminal(8, 2, 1, colors());
  // U+10EEEE, the placeholder character of the Kitty graphics protocol.
  const std::string placeholder = "\xf4\x8e\xbb\xae";
  const std::string first = "\xcc\x85", second = "\xcc\x8d", third = "\xcc\x8e";  // U+0305, U+030D, U+030E
  // The foreground, palette index 1, names the image. The first mark of a cell gives its row and
  // the second its column, so these three are columns 0, 1 and 2 of image row 0. The letter on the
  // next line carries two of the same marks as ordinary text.
  terminal.feed("\x1b[38;5;1m" + placeholder + first + first + placeholder + first + second + placeholder + first +
                third + "\r\n\x1b[0mA" + second + third);
  Rig rig(grid);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  EXPECT_EQ(columnsOf(rig.row(0)), std::vector<std::uint16_t>{});
  EXPECT_EQ(columnsOf(rig.row(1)), (std::vector<std::uint16_t>{0, 0, 0})) << "the letter and its two marks";
}

// The pre-edit's columns keep what they had; the glyphs of the rest of the
// run are drawn all the same.
TEST(CellRebuild, PreeditColumnsAreLeftToThePreedit) {
  Grid grid;
  ChangingTerminal terminal(8, 2, 1, colors());
  terminal.feed("\x1b[41mabcdef\x1b[0m\r\n");
  Rig rig(grid);
  ASSERT_TRUE(rig.frame(*terminal.terminal));
  ASSERT_TRUE(rig.row(1).empty());
  const Rgb red = rig.renderer.snapshot().colors.palette[1];
  const auto& source = rig.renderer.snapshot().rowList()[0];
  // Row 0's cells are built into row 1, which is blank. Columns that are left alone therefore stay
  // blank instead of turning red, which tells them apart from rebuilt ones.
  ASSERT_TRUE(rig.renderer.rebuildRow(1, source, ColumnRange{1, 2}, rig.links));
  EXPECT_EQ(columnsOf(rig.row(1)), (std::vector<std::uint16_t>{0, 3, 4, 5}));
  // Row 1 starts at entry 8 in a grid of 8 columns.
  const auto row = rig.renderer.contents().backgrounds().subspan(8, 8);
  for (std::uint16_t x = 0; x < 6; ++x) {
    const bool left = x == 1 || x == 2;
    const CellBg expected = left ? CellBg{10, 20, 30, 0} : CellBg{red.r, red.g, red.b, 255};
    EXPECT_EQ(row[x], expected) << "column " << x;
  }
}

// The cursor is drawn after the rows, unless a pre-edit is shown: then the
// pre-edit takes the cursor's cells and no cursor is drawn.
TEST(CellRebuild, APreeditReplacesTheCursor) {
  Grid grid;
  ChangingTerminal terminal(8, 2, 1, colors());
  // Escape positions count from 1, so the cursor ends at column 2, on the "c".
  terminal.feed("abcdef\x1b[1;3H");
  Rig rig(grid);
  ASSERT_TRUE(rig.frame(*terminal.terminal, std::nullopt, true));
  // The block cursor is in the front list, which is drawn before the rows and so lies under the
  // text.
  ASSERT_EQ(rig.renderer.contents().lists().front().items().size(), 1u);
  EXPECT_EQ(rig.renderer.contents().lists().front().items()[0].bools, 0b10);
  EXPECT_EQ(rig.renderer.uniforms().cursor_pos, (std::array<std::uint16_t, 2>{2, 0}));

  const PreeditCodepoint typed[] = {{U'x', false}, {U'y', false}};
  terminal.feed("\x1b[1;7Hg\x1b[1;3H");  // the pre-edit is drawn when its row changes
  ASSERT_TRUE(rig.frame(*terminal.terminal, Preedit{typed}, true));
  EXPECT_TRUE(rig.renderer.contents().lists().front().items().empty());
  EXPECT_EQ(rig.renderer.uniforms().cursor_pos, (std::array<std::uint16_t, 2>{0xFFFF, 0xFFFF}));
  std::vector<std::uint16_t> columns = columnsOf(rig.row(0));
  // Two typed characters from the cursor on take columns 2 and 3. Their records are removed here
  // so that the rest can be compared exactly.
  std::erase(columns, std::uint16_t(2));
  std::erase(columns, std::uint16_t(3));
  EXPECT_EQ(columns, (std::vector<std::uint16_t>{0, 1, 4, 5, 6})) << "the row's own glyphs around the pre-edit";
  EXPECT_EQ(std::ranges::count(columnsOf(rig.row(0)), 2), 2) << "the pre-edit glyph and its underline";
}

// Every allocation of the renderer fails in turn, over a first frame and a
// second after changes and a size change. A failed frame leaves the previous contents; a
// failed row is drawn empty and logged; once allocations succeed again the
// next frame matches a full rebuild (rows drawn empty wait for a change),
// and nothing leaks. The grid's caches are filled beforehand, as a running
// renderer has them, so that only the renderer's own memory is walked.
TEST(CellRebuild, FailedAllocationsLeaveConsistentContentsAndLeakNothing) {
  Grid grid;
  // Covers what needs memory in different ways: bold text, a combining mark, a possible ligature,
  // coloured cells and an underline.
  const std::string first = "\x1b[?2027h\x1b[1mbold\x1b[0m e\xcc\x81 ff\r\n\x1b[41m\x1b[K\x1b[0mred\r\n\x1b[4mthird";
  const std::string second = "\x1b[4;1Hfourth \x1b[1;1H\x1b[3mnew\x1b[?5h";
  // The second half goes ahead even if the first frame failed, so each failure point meets the
  // same terminal states. The result is true only if both frames succeeded.
  const auto run = [&](Rig& rig, ChangingTerminal& terminal) {
    terminal.feed(first);
    const bool ok = rig.frame(*terminal.terminal).has_value();
    terminal.feed(second);
    terminal.screen().pages.scroll(terminal::scroll::DeltaRow{-1});
    EXPECT_TRUE(terminal.terminal->resize(13, 5));
    return rig.frame(*terminal.terminal).has_value() && ok;
  };
  {
    // Only the shared grid outlasts this block, and with it the glyphs that were cached.
    ChangingTerminal terminal(12, 5, 1, colors());
    Rig warm(grid);
    ASSERT_TRUE(run(warm, terminal));
  }
  std::set<std::string> messages;
  // Fails the first allocation, then the second, and so on. The loop ends after a pass that
  // reached no failure, when each allocation has had its turn.
  for (std::size_t fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    // Declared outside the block below, so it outlives the renderer that returns memory to it.
    testing::FailingAllocator allocator(fail_at);
    testing::LogCapture captured;
    {
      ChangingTerminal terminal(12, 5, 1, colors());
      Rig rig(grid, defaultConfig(), allocator);
      // The result is ignored because either frame may fail here; the frame after it must succeed.
      run(rig, terminal);
      ASSERT_TRUE(rig.frame(*terminal.terminal));
      // Uses the heap, so its memory is not counted in `live_bytes`.
      Rig fresh(grid);
      ASSERT_TRUE(fresh.frame(*terminal.terminal));
      EXPECT_TRUE(sameContents(rig.renderer, fresh.renderer, true));
    }
    // Read after the block has destroyed the renderer, when everything it took must be back.
    EXPECT_EQ(allocator.live_bytes, 0u);
    // Gathered over all passes, since the test does not fix which allocation leads to which
    // message.
    for (const std::string& line : captured.lines()) messages.insert(line);
    if (!allocator.failed()) break;
  }
  EXPECT_TRUE(messages.contains("warning(generic_renderer): error building row y=0 err=error.OutOfMemory"));
  EXPECT_TRUE(messages.contains("warning(generic_renderer): error caching font shaping results err=error.OutOfMemory"));
}

}  // namespace
}  // namespace nimbrel::renderer::generic
