/*
 * Feeds escape sequences to a small terminal, snapshots it, and checks the record and uniforms
 * that addCursor derives from the snapshot. The fixture holds the font grid, terminal, snapshot,
 * cell contents and uniforms that the calls in a test share. A test first shows its bytes and may
 * then alter the snapshot before adding a cursor. Since records gather in the lists, a test with
 * several cases empties them between additions.
 */
#include "renderer/CursorCell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "font/sprite/DrawFunction.h"
#include "renderer/TestFontGrid.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestStream.h"

namespace nimbrel::renderer {
namespace {

using font::sprite::Sprite;
using terminal::Rgb;
using testing::TestFontGrid;

constexpr Rgb default_background{1, 2, 3};
constexpr Rgb default_foreground{250, 240, 230};
// The position that fresh uniforms hold, which stays when no block was drawn.
constexpr std::array<std::uint16_t, 2> no_block{0xFFFF, 0xFFFF};

config::TerminalColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {config::Color{r, g, b}}; }
const config::TerminalColor cell_foreground{config::TerminalColor::CellForeground{}};
const config::TerminalColor cell_background{config::TerminalColor::CellBackground{}};

// A terminal 8 columns wide after `bytes`, and the snapshot of it.
class CursorTest : public ::testing::Test {
 protected:
  void show(std::string_view bytes) {
    screen_.feed(bytes);
    ASSERT_TRUE(snapshot_.update(*screen_.terminal));
    // Written after the update so that these colours stand whatever the terminal reported; their
    // distinct values show which default a result came from.
    snapshot_.colors.background = default_background;
    snapshot_.colors.foreground = default_foreground;
    ASSERT_TRUE(contents_.resize(snapshot_.cols, snapshot_.rows));
  }

  void add(CursorStyle style, const CursorSettings& settings = {}) {
    addCursor(fonts_.grid, heapAllocator(), contents_, uniforms_, snapshot_, style, settings);
  }

  // The first list is the layer behind the text and the last the one in front, matching the two
  // that addCursor chooses from.
  std::span<const CellText> behind() const { return contents_.lists().front().items(); }
  std::span<const CellText> inFront() const { return contents_.lists().back().items(); }
  // Expects one record across both lists and returns it; a cursor must have been added before the
  // call.
  const CellText& only() const {
    const auto list = behind().empty() ? inFront() : behind();
    EXPECT_EQ(behind().size() + inFront().size(), 1u);
    return list.front();
  }

  // Asks the test's grid for a sprite with the metrics and width that addCursor uses, so both
  // requests should lead to the same atlas place.
  font::Glyph sprite(Sprite sprite, std::uint8_t cell_width) {
    font::RenderOptions options;
    options.metrics = fonts_.grid.metrics();
    options.cell_width = cell_width;
    return fonts_.grid.renderGlyph(heapAllocator(), font::CollectionIndex::sprite(), std::uint32_t(sprite), options)
        ->glyph;
  }

  // The second font supplies the lock symbol; the failure test builds a grid without it to see the
  // lookup come back empty.
  TestFontGrid fonts_{testing::dejavu_sans_mono, font::EmbeddedFont::font_awesome};
  terminal::StreamTerminal screen_{8, 3};
  terminal::RenderSnapshot snapshot_{heapAllocator()};
  CellContents contents_{heapAllocator()};
  Uniforms uniforms_;
};

// U+6C34 is a wide character: "a" at column 0, its head at 1, its tail at 2.
TEST_F(CursorTest, PlacedOnItsCellAndAcrossBothCellsOfAWideCharacter) {
  // Escape positions count from 1 and expected columns from 0: the move to row 2, column 3 puts
  // the cursor on the tail at column 2, and the record is expected at column 1 with two cells.
  const struct {
    const char* name;
    const char* move;  // to the cursor's cell
    CursorStyle style;
    std::uint16_t column;
    std::uint8_t cells;
    bool block;
  } cases[] = {
      {"block on a narrow cell", "\x1b[2;1H", CursorStyle::block, 0, 1, true},
      {"block on a wide head", "\x1b[2;2H", CursorStyle::block, 1, 2, true},
      {"block on a wide tail", "\x1b[2;3H", CursorStyle::block, 1, 2, true},
      {"block past the text", "\x1b[2;5H", CursorStyle::block, 4, 1, true},
      {"hollow on a wide tail", "\x1b[2;3H", CursorStyle::block_hollow, 1, 2, false},
      {"bar", "\x1b[2;1H", CursorStyle::bar, 0, 1, false},
      {"underline on a wide head", "\x1b[2;2H", CursorStyle::underline, 1, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(std::string("\x1b[2J\x1b[2;1Ha\xE6\xB0\xB4") + c.move);
    // A record or block position left from the case before would spoil the counts and the check
    // for no block.
    contents_.clearCursors();
    uniforms_ = {};
    add(c.style);
    ASSERT_EQ(behind().size(), c.block ? 1u : 0u);
    ASSERT_EQ(inFront().size(), c.block ? 0u : 1u);
    const CellText& record = only();
    EXPECT_EQ(record.grid_pos, (std::array<std::uint16_t, 2>{c.column, 1}));
    // Every shape but the bar, a stroke thin, spans its cells.
    if (c.style != CursorStyle::bar) {
      EXPECT_EQ(record.glyph_size[0], c.cells * fonts_.grid.metrics().cell_width);
    }
    EXPECT_EQ(record.bools, CellText::is_cursor_glyph);
    EXPECT_EQ(record.atlas, 0);
    if (c.block) {
      EXPECT_EQ(uniforms_.cursor_pos, (std::array<std::uint16_t, 2>{c.column, 1}));
      EXPECT_EQ(uniforms_.cursor_wide, c.cells == 2);
    } else {
      EXPECT_EQ(uniforms_.cursor_pos, no_block);
    }
  }
}

// Shapes are told apart by atlas position: one passes when its record points at the place the grid
// gives for the expected sprite at one cell's width.
TEST_F(CursorTest, EachShapeDrawsItsOwnSprite) {
  const std::pair<CursorStyle, Sprite> shapes[] = {{CursorStyle::block, Sprite::cursor_rect},
                                                   {CursorStyle::block_hollow, Sprite::cursor_hollow_rect},
                                                   {CursorStyle::bar, Sprite::cursor_bar},
                                                   {CursorStyle::underline, Sprite::cursor_underline}};
  show("\x1b[1;1H");
  for (const auto& [style, expected] : shapes) {
    contents_.clearCursors();
    add(style);
    const font::Glyph glyph = sprite(expected, 1);
    EXPECT_EQ(only().glyph_pos, (std::array{glyph.atlas_x, glyph.atlas_y})) << int(style);
  }
}

TEST_F(CursorTest, LockIsTheTextPresentationOfTheLockSymbolInFront) {
  show("\x1b[1;4H");
  add(CursorStyle::lock);
  ASSERT_EQ(inFront().size(), 1u);
  font::RenderOptions options;
  options.metrics = fonts_.grid.metrics();
  options.cell_width = 1;
  // The same symbol, presentation and options as the cursor's own request, so the two glyphs can
  // be compared by place and size.
  const auto lock = fonts_.grid.renderCodepoint(heapAllocator(), 0xF023, font::Presentation::text, options);
  ASSERT_TRUE(lock && *lock);
  EXPECT_FALSE((*lock)->color);
  const CellText& record = inFront()[0];
  EXPECT_EQ(record.glyph_pos, (std::array{(*lock)->glyph.atlas_x, (*lock)->glyph.atlas_y}));
  EXPECT_EQ(record.glyph_size, (std::array{(*lock)->glyph.width, (*lock)->glyph.height}));
  EXPECT_EQ(record.grid_pos, (std::array<std::uint16_t, 2>{3, 0}));
  EXPECT_EQ(uniforms_.cursor_pos, no_block);
}

TEST_F(CursorTest, NoCursorOutsideTheViewport) {
  show("");
  // The snapshot is otherwise complete, so the missing place alone makes addCursor return early.
  snapshot_.cursor.viewport.reset();
  add(CursorStyle::block);
  EXPECT_TRUE(behind().empty());
  EXPECT_EQ(uniforms_.cursor_pos, no_block);
}

// Cells: 0 red on blue, 1 bold with the default foreground, 2 bold red,
// 3 inverse without a background, 4 plain.
TEST_F(CursorTest, GlyphAndTextColoursFollowTheSettingsAndTheCell) {
  // Reads the palette when called, after show has updated the snapshot, which is why the expected
  // colours are functions rather than values.
  const auto palette = [&](std::size_t i) { return snapshot_.colors.palette[i]; };
  const config::BoldColor bright{config::BoldColor::Bright{}};
  const config::BoldColor bold_rgb{config::Color{7, 8, 9}};
  // Values differ within a row where precedence matters: with 9, 9, 9 in the snapshot and 1, 1, 1
  // configured, only the first may reach the glyph.
  const struct {
    const char* name;
    std::uint16_t column;
    std::optional<Rgb> program;
    std::optional<config::TerminalColor> color;
    std::optional<config::TerminalColor> text;
    std::optional<config::BoldColor> bold;
    std::function<Rgb()> glyph;
    std::function<Rgb()> under;
  } cases[] = {
      {"defaults", 4, {}, {}, {}, {}, [] { return default_foreground; }, [] { return default_background; }},
      {"program colour first", 0, Rgb{9, 9, 9}, rgb(1, 1, 1), {}, {}, [] { return Rgb{9, 9, 9}; },
       [] { return default_background; }},
      {"configured colour", 0, {}, rgb(4, 5, 6), rgb(6, 5, 4), {}, [] { return Rgb{4, 5, 6}; },
       [] { return Rgb{6, 5, 4}; }},
      {"cell colours", 0, {}, cell_foreground, cell_background, {}, [&] { return palette(1); },
       [&] { return palette(4); }},
      {"inverse cell swaps them", 3, {}, cell_foreground, cell_background, {}, [] { return default_background; },
       [] { return default_foreground; }},
      {"bold takes the bright colour", 2, {}, cell_foreground, {}, bright, [&] { return palette(9); },
       [] { return default_background; }},
      {"bold default takes the bold colour", 1, {}, {}, cell_foreground, bold_rgb, [] { return default_foreground; },
       [] { return Rgb{7, 8, 9}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // C is bold red because the red is added while B's bold still holds; the resets keep the other
    // cells apart. Red is palette entry 1 and its bright form entry 9. The final move adds 1 since
    // the table's columns count from 0.
    show("\x1b[2J\x1b[1;1H\x1b[31;44mA\x1b[m\x1b[1mB\x1b[31mC\x1b[m\x1b[7mD\x1b[mE" +
         fmt::format("\x1b[1;{}H", c.column + 1));
    snapshot_.colors.cursor = c.program;
    contents_.clearCursors();
    add(CursorStyle::block, {.color = c.color, .text = c.text, .bold_color = c.bold});
    const Rgb glyph = c.glyph();
    const Rgb under = c.under();
    EXPECT_EQ(only().color, (std::array<std::uint8_t, 4>{glyph.r, glyph.g, glyph.b, 255}));
    EXPECT_EQ(uniforms_.cursor_color, (std::array<std::uint8_t, 4>{under.r, under.g, under.b, 255}));
  }
}

// The alpha is opacity times 255, rounded up: 0.1 gives 25.5 and so 26. Without focus the opacity
// is ignored, so 0.5 gives 255.
TEST_F(CursorTest, OpacityRoundsUpWithFocusOnly) {
  const struct {
    double opacity;
    bool focused;
    std::uint8_t alpha;
  } cases[] = {{0.5, true, 128}, {0.1, true, 26}, {0.0, true, 0}, {1.0, true, 255}, {0.5, false, 255}};
  show("");
  for (const auto& c : cases) {
    contents_.clearCursors();
    add(CursorStyle::bar, {.opacity = c.opacity, .focused = c.focused});
    EXPECT_EQ(only().color[3], c.alpha) << c.opacity << (c.focused ? " focused" : "");
  }
}

// Covers both ways the lock glyph can be lacking, an empty lookup and an error, each logged with
// its own text.
TEST_F(CursorTest, FailuresAreLoggedAndDrawNoCursor) {
  nimbrel::testing::LogCapture log;
  {
    TestFontGrid without_lock{testing::dejavu_sans_mono};
    show("");
    addCursor(without_lock.grid, heapAllocator(), contents_, uniforms_, snapshot_, CursorStyle::lock, {});
  }
  fonts_.fillCodepointCache();
  nimbrel::testing::SwitchedAllocator failing;
  failing.failing = true;
  addCursor(fonts_.grid, failing, contents_, uniforms_, snapshot_, CursorStyle::lock, {});
  EXPECT_THAT(
      log.lines(),
      ::testing::ElementsAre("warning(generic_renderer): failed to find lock symbol for cursor codepoint=0xF023",
                             "warning(generic_renderer): error rendering cursor glyph err=error.OutOfMemory"));
  EXPECT_TRUE(inFront().empty());
}

}  // namespace
}  // namespace nimbrel::renderer
