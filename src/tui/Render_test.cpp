/*
 * These tests pin the exact bytes a render sends to the terminal. A test fills the cells,
 * capabilities and screen settings of a small TestUi, renders, and compares the result with a
 * string that frame() builds from the parts around the cells. The TestUi keeps the last frame
 * between calls, so a second render in the same test shows what is left out when nothing, or only
 * one cell, has changed. Tests of failing output pass a RecordingWriter that breaks at a chosen
 * operation and check the returned error, the bytes that got through or the refresh flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "tui/Ui.h"
#include "tui/UiTesting.h"

namespace nimbrel::tui {
namespace {

using namespace testing;

// The cursor is hidden in every expected frame, so a test that wants it visible must expect the
// show sequence again after the cells.
const std::string start = std::string(sync_on) + std::string(hide_cursor);
// The bar is how the recording writer shows a flush, so a frame that matches was flushed once,
// after the synchronized update ended.
const std::string end = std::string(sync_off) + "|";

// What a render writes around its cells, from the top of the drawing area.
std::string frame(std::string_view origin, std::string_view cells, std::string_view after = "") {
  // The style reset has to come before the cells: the walk starts from a default style and writes
  // only differences from it, so colours left on in the terminal would otherwise leak into the
  // first cells.
  return start + std::string(origin) + std::string(sgr_reset) + std::string(cells) + std::string(after) + end;
}

// On the primary screen the drawing area is reached by relative moves, so the origin depends on
// where the last render left the cursor. The first render ends on row 1, and the second starts
// with a carriage return and one reverse index. With the cursor visible, the first render has
// already moved back up to row 0 to show it, so the second needs the carriage return alone. The
// alternate screen uses absolute positions and has no such dependence.
TEST(Render, TheSecondOfTwoIdenticalRendersWritesOnlyTheFrame) {
  struct Case {
    const char* what;
    bool alt_screen;
    bool kitty_graphics;
    bool cursor_visible;
    std::string first;
    std::string second;
  };
  // With kitty graphics the deletion is expected in the second frame too, even though no cell
  // changed.
  const std::string delete_images = "\x1b_Ga=d\x1b\\";
  const Case cases[] = {
      {"primary", false, false, false, frame("\r", "\n\rab"), frame("\r\x1bM", "")},
      {"alternate", true, false, false, frame("\x1b[H", "\x1b[2;1Hab"), frame("\x1b[H", "")},
      {"kitty graphics", false, true, false, frame("\r", delete_images + "\n\rab"),
       frame("\r\x1bM", delete_images)},
      {"primary cursor", false, false, true, frame("\r", "\n\rab", "\r\x1bM\x1b[1C\x1b[?25h"),
       frame("\r", "", "\r\x1b[1C\x1b[?25h")},
      {"alternate cursor", true, false, true, frame("\x1b[H", "\x1b[2;1Hab", "\x1b[1;2H\x1b[?25h"),
       frame("\x1b[H", "", "\x1b[1;2H\x1b[?25h")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestUi test(3, 2, c.alt_screen);
    test.input.caps.kitty_graphics.store(c.kitty_graphics);
    test.at(0, 1).char_.grapheme = "a";
    test.at(1, 1).char_.grapheme = "b";
    test.ui.screen.cursor_vis = c.cursor_visible;
    test.ui.screen.cursor_col = 1;
    EXPECT_EQ(test.render(), c.first);
    EXPECT_EQ(test.render(), c.second);
  }
}

// One cell "x" in each style, from the default.
TEST(Render, WritesEachStyleFromItsOwnSequence) {
  struct Case {
    const char* what;
    Style style;
    std::string sgr;
    SgrForm form = SgrForm::standard;
    bool workaround = true;
  };
  const Color red123 = Color::rgb(1, 2, 3);
  // Indexes below 16 have short forms for foreground and background: 3 gives 30+3=33 and 11 gives
  // 90+(11-8)=93. Underline colours have none, so index 3 is written in full. Bold with dim gives
  // four sequences because each of the two changes sets the other attribute again after its own.
  const Case cases[] = {
      {"fg base", {.fg = Color::index(3)}, "\x1b[33m"},
      {"fg bright", {.fg = Color::index(11)}, "\x1b[93m"},
      {"fg indexed", {.fg = Color::index(200)}, "\x1b[38:5:200m"},
      {"fg indexed legacy", {.fg = Color::index(200)}, "\x1b[38;5;200m", SgrForm::legacy},
      {"fg direct", {.fg = red123}, "\x1b[38:2:1:2:3m"},
      {"fg direct legacy", {.fg = red123}, "\x1b[38;2;1;2;3m", SgrForm::legacy},
      {"bg base", {.bg = Color::index(0)}, "\x1b[40m"},
      {"bg bright", {.bg = Color::index(11)}, "\x1b[103m"},
      {"bg indexed legacy", {.bg = Color::index(16)}, "\x1b[48;5;16m", SgrForm::legacy},
      {"bg direct", {.bg = red123}, "\x1b[48:2:1:2:3m"},
      {"ul indexed has no short form", {.ul = Color::index(3)}, "\x1b[58:5:3m"},
      {"ul indexed legacy", {.ul = Color::index(3)}, "\x1b[58;5;3m", SgrForm::legacy},
      {"ul direct, workaround", {.ul = red123}, "\x1b[58:2::1:2:3m"},
      {"ul direct, workaround even legacy", {.ul = red123}, "\x1b[58:2::1:2:3m", SgrForm::legacy},
      {"ul direct", {.ul = red123}, "\x1b[58:2:1:2:3m", SgrForm::standard, false},
      {"ul direct legacy", {.ul = red123}, "\x1b[58;2;1;2;3m", SgrForm::legacy, false},
      {"single underline", {.ul_style = UnderlineStyle::single}, "\x1b[4m"},
      {"double underline", {.ul_style = UnderlineStyle::double_}, "\x1b[4:2m"},
      {"curly underline", {.ul_style = UnderlineStyle::curly}, "\x1b[4:3m"},
      {"dotted underline", {.ul_style = UnderlineStyle::dotted}, "\x1b[4:4m"},
      {"dashed underline", {.ul_style = UnderlineStyle::dashed}, "\x1b[4:5m"},
      {"bold", {.bold = true}, "\x1b[1m"},
      {"dim", {.dim = true}, "\x1b[2m"},
      {"bold and dim", {.bold = true, .dim = true}, "\x1b[1m\x1b[2m\x1b[2m\x1b[1m"},
      {"italic", {.italic = true}, "\x1b[3m"},
      {"blink", {.blink = true}, "\x1b[5m"},
      {"reverse", {.reverse = true}, "\x1b[7m"},
      {"invisible", {.invisible = true}, "\x1b[8m"},
      {"strikethrough", {.strikethrough = true}, "\x1b[9m"},
  };
  // A fresh one-cell screen per case keeps the previous style at its default, so just the
  // sequences of the style under test appear before the "x".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestUi test(1, 1);
    test.ui.sgr = c.form;
    test.ui.underline_color_workaround = c.workaround;
    test.at(0, 0) = {.char_ = {"x", 1}, .style = c.style};
    EXPECT_EQ(test.render(), frame("\r", c.sgr + "x"));
  }
}

// Two cells "a" and "b": what changes between them.
TEST(Render, WritesOnlyWhatChangesFromCellToCell) {
  struct Case {
    const char* what;
    Cell a;
    Cell b;
    std::string written;
  };
  // Sequence 22 ends bold and dim together, so the one that stays must be set again: dropping bold
  // gives 22 and then 2, dropping dim gives 22 and then 1. A link that both cells share is opened
  // once and closed after the last cell, since it would otherwise run on into the next frame.
  const Case cases[] = {
      {"bold off while dim stays",
       {.char_ = {"a", 1}, .style = {.bold = true, .dim = true}},
       {.char_ = {"b", 1}, .style = {.dim = true}},
       "\x1b[1m\x1b[2m\x1b[2m\x1b[1ma\x1b[22m\x1b[2mb"},
      {"dim off while bold stays",
       {.char_ = {"a", 1}, .style = {.bold = true, .dim = true}},
       {.char_ = {"b", 1}, .style = {.bold = true}},
       "\x1b[1m\x1b[2m\x1b[2m\x1b[1ma\x1b[22m\x1b[1mb"},
      {"same style",
       {.char_ = {"a", 1}, .style = {.fg = Color::index(1)}},
       {.char_ = {"b", 1}, .style = {.fg = Color::index(1)}},
       "\x1b[31mab"},
      {"back to default colours",
       {.char_ = {"a", 1}, .style = {.fg = Color::index(1), .bg = Color::index(2), .ul = Color::index(3)}},
       {.char_ = {"b", 1}},
       "\x1b[31m\x1b[42m\x1b[58:5:3ma\x1b[39m\x1b[49m\x1b[59mb"},
      {"attributes off",
       {.char_ = {"a", 1},
        .style = {.ul_style = UnderlineStyle::curly, .italic = true, .blink = true, .reverse = true,
                  .invisible = true, .strikethrough = true}},
       {.char_ = {"b", 1}},
       "\x1b[4:3m\x1b[3m\x1b[5m\x1b[7m\x1b[8m\x1b[9ma\x1b[24m\x1b[23m\x1b[25m\x1b[27m\x1b[28m\x1b[29mb"},
      {"link end",
       {.char_ = {"a", 1}, .link = {"https://example.org", "id=7"}},
       {.char_ = {"b", 1}},
       "\x1b]8;id=7;https://example.org\x1b\\a\x1b]8;;\x1b\\b"},
      {"link kept",
       {.char_ = {"a", 1}, .link = {"https://example.org", ""}},
       {.char_ = {"b", 1}, .link = {"https://example.org", ""}},
       "\x1b]8;;https://example.org\x1b\\ab\x1b]8;;\x1b\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestUi test(2, 1);
    test.at(0, 0) = c.a;
    test.at(1, 0) = c.b;
    EXPECT_EQ(test.render(), frame("\r", c.written));
  }
}

// After "x" the cursor is at column 1, so reaching "z" at column 3 takes a move of 2. Going down
// two rows takes two line feeds, a carriage return and a move of 2 from the left edge. The saved
// cursor, row 2 and column 3, is what makes the next render go up two rows before it writes "w".
TEST(Render, MovesOnThePrimaryScreenRelatively) {
  TestUi test(4, 3);
  test.at(0, 0).char_.grapheme = "x";
  test.at(3, 0).char_.grapheme = "z";
  test.at(2, 2).char_.grapheme = "y";
  EXPECT_EQ(test.render(), frame("\r", "x\x1b[2Cz\n\n\r\x1b[2Cy"));
  EXPECT_EQ(test.ui.state.cursor, (CursorPosition{2, 3}));
  test.at(0, 0).char_.grapheme = "w";
  EXPECT_EQ(test.render(), frame("\r\x1bM\x1bM", "w"));
}

// Cell 4 is default in both frames and so compares as unchanged, yet the terminal still shows half
// of the wide character there. The skipped mark left by the first render forces it to be written,
// which gives two spaces rather than one, and writing it clears the mark.
TEST(Render, RewritesTheCellAWideCharacterCoveredOnceItIsGone) {
  TestUi test(5, 1);
  test.at(3, 0).char_ = {"\xe4\xb8\x80", 2};
  EXPECT_EQ(test.render(), frame("\r", "\x1b[3C\xe4\xb8\x80"));
  EXPECT_TRUE(test.ui.last.cells[4].skipped);
  test.at(3, 0) = Cell{};
  EXPECT_EQ(test.render(), frame("\r", "\x1b[3C  "));
  EXPECT_FALSE(test.ui.last.cells[4].skipped);
}

// The measured width also decides which cell comes next: the heart takes 2, so the walk goes from
// cell 0 to cell 2. A mark of width 0 would never move the walk on, hence the minimum of 1.
TEST(Render, MeasuresACellOfWidthZero) {
  TestUi test(4, 1);
  test.input.caps.width_method.store(WidthMethod::unicode);
  test.at(0, 0).char_ = {"\xe2\x9d\xa4\xef\xb8\x8f", 0};  // heart with the emoji selector: 2
  test.at(2, 0).char_ = {"\xcc\x81", 0};                  // a lone combining mark, raised to 1
  test.at(3, 0).char_.grapheme = "z";
  EXPECT_EQ(test.render(), frame("\r", "\xe2\x9d\xa4\xef\xb8\x8f\xcc\x81z"));
}

TEST(Render, RefreshWritesEveryCellOnceAndEndsEvenOnFailure) {
  TestUi test(2, 1);
  test.at(0, 0).char_.grapheme = "a";
  test.render();
  test.ui.refresh = true;
  EXPECT_EQ(test.render(), frame("\r", "a "));
  EXPECT_FALSE(test.ui.refresh);
  EXPECT_EQ(test.render(), frame("\r", ""));

  // Operations count from 1, so these fail at the start of the update, at hiding the cursor, at
  // the first cell and at the final flush. The refresh flag must be down after each, or it would
  // carry over into later renders.
  for (const std::size_t failing : {1u, 2u, 5u, 8u}) {
    RecordingWriter broken(failing);
    test.ui.refresh = true;
    EXPECT_EQ(test.ui.render(broken), fail(Error::WriteFailed)) << failing;
    EXPECT_FALSE(test.ui.refresh) << failing;
  }
}

// The writer fails once and then works again, so the end of the update can still get through. A
// terminal left in a synchronized update could hold back what it shows. No bar is expected, as
// this path records no flush.
TEST(Render, AFailedWriteEndsTheFrameWithTheSynchronizedUpdateOff) {
  TestUi test(3, 1);
  test.at(0, 0).char_.grapheme = "a";
  test.at(1, 0).char_.grapheme = "b";
  RecordingWriter broken(6, RecordingWriter::Failing::once);  // "b"
  EXPECT_EQ(test.ui.render(broken), fail(Error::WriteFailed));
  EXPECT_EQ(broken.take(), start + "\r" + std::string(sgr_reset) + "a" + std::string(sync_off));
}

// A cell with an image is never passed over as unchanged, so both frames carry the placement.
// Fields that are not set leave no key behind: the second image has a clip with nothing in it and
// gives the same bytes as one without a clip.
TEST(Render, WritesAnImagePlacementOnEveryRender) {
  TestUi test(2, 1);
  test.at(0, 0).image = ImagePlacement{
      .img_id = 7,
      .z_index = -1,
      .offset = ImagePlacement::Offset{1, 2},
      .clip = ImagePlacement::Clip{.x = 3, .height = 4},
      .size = ImagePlacement::Size{.rows = 5},
  };
  test.at(1, 0).image = ImagePlacement{.img_id = 8, .clip = ImagePlacement::Clip{}};
  const std::string placed = "\x1b_Ga=p,i=7,X=1,Y=2,x=3,h=4,r=5,z=-1,C=1\x1b\\ \x1b_Ga=p,i=8,C=1\x1b\\ ";
  EXPECT_EQ(test.render(), frame("\r", placed));
  EXPECT_EQ(test.render(), frame("\r", placed));
}

TEST(Render, WritesScaledTextAndExplicitWidthsWhereTheTerminalKnowsThem) {
  struct Case {
    const char* what;
    bool scaled_text;
    bool explicit_width;
    TextScale scale;
    std::string written;
  };
  const Case cases[] = {
      {"whole scale", true, false, {.scale = 2}, "\x1b]66;s=2:w=1;a\x1b\\"},
      {"fraction", true, false, {.scale = 3, .numerator = 1, .denominator = 2, .vertical_alignment = 1},
       "\x1b]66;s=3:w=1:n=1:d=2:v=1;a\x1b\\"},
      {"scale unknown to the terminal", false, false, {.scale = 2}, "a"},
      {"explicit width needs width 2", false, true, {}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestUi test(4, 3);
    test.input.caps.scaled_text.store(c.scaled_text);
    test.input.caps.explicit_width.store(c.explicit_width);
    test.at(0, 0) = {.char_ = {"a", 1}, .scale = c.scale};
    EXPECT_EQ(test.render(), frame("\r", c.written));
  }
  // The explicit form starts at width 2, so this wide character gets it while the "a" of width 1
  // above stays plain.
  TestUi wide(4, 1);
  wide.input.caps.explicit_width.store(true);
  wide.at(0, 0).char_ = {"\xe4\xb8\x80", 2};
  EXPECT_EQ(wide.render(), frame("\r", "\x1b]66;w=2;\xe4\xb8\x80\x1b\\"));
}

// Scale 2 at width 1 covers columns 0 and 1 of rows 0 and 1. The three "-" cells lie in that block
// and must not appear, as writing them would draw over the glyph. The walk passes them and then
// places the cursor afresh for "b" at column 2 of row 1.
TEST(Render, LeavesTheCellsOfAScaledGlyphToTheTerminal) {
  TestUi test(4, 3);
  test.input.caps.scaled_text.store(true);
  test.at(0, 0) = {.char_ = {"a", 1}, .scale = {.scale = 2}};
  for (const auto& [col, row] : {std::pair{1, 0}, {0, 1}, {1, 1}}) test.at(col, row).char_.grapheme = "-";
  test.at(2, 1).char_.grapheme = "b";
  EXPECT_EQ(test.render(), frame("\r", "\x1b]66;s=2:w=1;a\x1b\\\n\r\x1b[2Cb"));
}

// Both shapes come after the cells, the mouse shape first, and the second render must find them
// already set.
TEST(Render, WritesShapesOnlyWhenTheyChange) {
  TestUi test(1, 1);
  test.ui.screen.mouse_shape = MouseShape::ew_resize;
  test.ui.screen.cursor_shape = 5;
  EXPECT_EQ(test.render(), frame("\r", "", "\x1b]22;ew-resize\x1b\\\x1b[5 q"));
  EXPECT_EQ(test.render(), frame("\r", ""));
}

}  // namespace
}  // namespace nimbrel::tui
