/*
 * Prints short texts into terminals a few columns wide and compares the cells, row flags, log
 * lines and cursor they leave with expected values. Two tables drive parameterised tests: one for
 * printing, whose cases prepare the terminal through a setup function, and one for inserting
 * blanks between margins. The other tests share a fixture that makes terminals of a chosen size.
 * Modes, margins and cursor position are set directly on the terminal, so they must be in place
 * before the print or shift they are meant to affect. Tests of overwriting and shifting print
 * first, then move the cursor back over the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Width that row() pads to. Tests that compare against row() or index the last column as cols - 1
// have to make their terminal 6 columns wide as well, though they write the 6 out.
constexpr std::uint16_t cols = 6;

// Clustering is off in a new terminal. Cases about printing without it therefore pass a setup that
// leaves it alone.
void clustering(Terminal& terminal) { terminal.modes.set(Mode::grapheme_cluster, true); }

// One text printed in one go on a terminal of 6 columns and 3 rows. Rows beyond those listed are
// not compared, so a case that must show that nothing reached row 1 lists an empty second row.
struct PrintCase {
  const char* name;
  std::u32string text;
  // The first rows of the active area, every column.
  std::vector<std::vector<CellContent>> rows;
  std::uint16_t x, y;  // the cursor afterwards
  // True when the last column was just filled: the cursor stays on that column and the wrap is put
  // off until the next character comes.
  bool pending_wrap = false;
  // A setup given by a case replaces clustering() rather than adding to it, so one that needs both
  // calls clustering() itself. Being a plain function pointer, it takes only lambdas without
  // captures.
  void (*setup)(Terminal&) = clustering;

  // GoogleTest finds this by argument-dependent lookup and shows the name in failures instead of
  // the raw bytes of the struct.
  friend void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }
};

// Fills up to six columns with default cells, so an expectation need only spell out its left part.
// A longer list would be cut to six without notice, which is why the tests on 8 columns write out
// whole rows.
std::vector<CellContent> row(std::vector<CellContent> cells) {
  cells.resize(cols);
  return cells;
}
// Has to stay above print_cases, which copies it: both are built at program start, in the order
// they are defined.
const std::vector<CellContent> empty_row = row({});

// Puts the cursor on column 5 without printing, so no wrap is pending yet and the first narrow
// character still fits there.
void lastColumn(Terminal& terminal) {
  clustering(terminal);
  moveCursor(terminal, cols - 1, 0);
}
// Without wraparound a narrow character still sets the pending wrap, but the next one overwrites
// column 5 instead of moving on. A wide one, which needs two columns, is dropped.
void lastColumnNoWraparound(Terminal& terminal) {
  lastColumn(terminal);
  terminal.modes.set(Mode::wraparound, false);
}

// A wide character takes two cells, the character and a spacer tail, so two unjoined wide ones
// leave x at 4. Some cases change a cluster already printed. With VS16 at the last column, the
// heart first sits narrow on column 5; the selector then makes it two columns wide, so it moves to
// columns 0 and 1 of row 1, a spacer head stays behind on column 5, and the cursor ends at 2, 1.
const PrintCase print_cases[] = {
    {"combining mark joins", U"e\u0301", {row({narrow(U"e\u0301")})}, 1, 0},
    {"combining mark joins without clustering", U"e\u0301", {row({narrow(U"e\u0301")})}, 1, 0, false,
     [](Terminal&) {}},
    {"latin-1 starts its own cell", U"e\u00B4", {row({narrow(U"e"), narrow(U"\u00B4")})}, 2, 0},
    {"VS16 widens a heart", U"\u2764\uFE0F", {row({wide(U"\u2764\uFE0F"), tail()})}, 2, 0},
    {"VS15 narrows a watch", U"\u231A\uFE0E", {row({narrow(U"\u231A\uFE0E"), narrow()})}, 1, 0},
    {"VS15 dropped after a base without a sequence", U"\U0001F600\uFE0E", {row({wide(U"\U0001F600"), tail()})}, 2,
     0},
    {"VS16 dropped after a", U"a\uFE0F", {row({narrow(U"a")})}, 1, 0},
    {"VS16 without clustering joins a pictograph narrow", U"\u2764\uFE0F", {row({narrow(U"\u2764\uFE0F")})}, 1, 0,
     false, [](Terminal&) {}},
    {"VS16 without clustering dropped after #", U"#\uFE0F", {row({narrow(U"#")})}, 1, 0, false, [](Terminal&) {}},
    {"ZWJ sequence", U"\U0001F469\u200D\U0001F4BB", {row({wide(U"\U0001F469\u200D\U0001F4BB"), tail()})}, 2, 0},
    {"ZWJ sequence without clustering", U"\U0001F469\u200D\U0001F4BB",
     {row({wide(U"\U0001F469\u200D"), tail(), wide(U"\U0001F4BB"), tail()})}, 4, 0, false, [](Terminal&) {}},
    {"two regional indicators join, a third starts anew", U"\U0001F1E9\U0001F1EA\U0001F1EB",
     {row({wide(U"\U0001F1E9\U0001F1EA"), tail(), wide(U"\U0001F1EB"), tail()})}, 4, 0},
    {"Hangul syllable from jamo", U"\u1100\u1161\u11A8", {row({wide(U"\u1100\u1161\u11A8"), tail()})}, 2, 0},
    {"Devanagari conjunct", U"\u0915\u094D\u0937", {row({wide(U"\u0915\u094D\u0937"), tail()})}, 2, 0},
    {"ZWNJ breaks the conjunct", U"\u0915\u200C\u0937", {row({narrow(U"\u0915\u200C"), narrow(U"\u0937")})}, 2, 0},
    {"skin tone joins a modifier base", U"\U0001F44D\U0001F3FB", {row({wide(U"\U0001F44D\U0001F3FB"), tail()})}, 2,
     0},
    {"skin tone after a heart stands alone", U"\u2764\U0001F3FB",
     {row({narrow(U"\u2764"), wide(U"\U0001F3FB"), tail()})}, 3, 0},
    {"zero width at column 0 dropped", U"\u0301", {empty_row}, 0, 0},
    {"DEC special graphics", U"qx`~", {row({narrow(U"\u2500"), narrow(U"\u2502"), narrow(U"\u25C6"), narrow(U"\u00B7")})},
     4, 0, false, [](Terminal& t) { t.screen().cursor.charset.charsets[0] = Charset::dec_special; }},
    {"british pound", U"#a", {row({narrow(U"\u00A3"), narrow(U"a")})}, 2, 0, false,
     [](Terminal& t) { t.screen().cursor.charset.charsets[0] = Charset::british; }},
    {"8-bit set above U+00FF shows a space", U"\u0101", {row({narrow(U" ")})}, 1, 0, false,
     [](Terminal& t) { t.screen().cursor.charset.charsets[0] = Charset::dec_special; }},
    {"single shift applies once", U"qq", {row({narrow(U"\u2500"), narrow(U"q")})}, 2, 0, false,
     [](Terminal& t) {
       // Only slot 2 gets the special set, so just the character printed under the shift is
       // mapped: the first q becomes U+2500 and the second stays q.
       t.screen().cursor.charset.charsets[2] = Charset::dec_special;
       t.screen().cursor.charset.single_shift = CharsetSlot::g2;
     }},
    {"single shift is spent on the character, not its spacer head", U"\u4E2Dq",
     {row({{}, {}, {}, {}, {}, head()}), row({wide(U" "), tail(), narrow(U"q")})}, 3, 1, false,
     [](Terminal& t) {
       // The ideograph does not fit on column 5, so a spacer head is written before the character
       // itself. Were the shift spent on the head, the ideograph would appear unmapped. Instead it
       // is mapped to a space that keeps its width of two, and the q after it is plain, which
       // leaves x at 3.
       lastColumn(t);
       t.screen().cursor.charset.charsets[2] = Charset::dec_special;
       t.screen().cursor.charset.single_shift = CharsetSlot::g2;
     }},
    {"narrow at the last column waits to wrap", U"a", {row({{}, {}, {}, {}, {}, narrow(U"a")})}, 5, 0, true,
     lastColumn},
    {"pending wrap moves on to the next row", U"ab", {row({{}, {}, {}, {}, {}, narrow(U"a")}), row({narrow(U"b")})},
     1, 1, false, lastColumn},
    {"wide at the last column wraps behind a spacer head", U"\u4E2D",
     {row({{}, {}, {}, {}, {}, head()}), row({wide(U"\u4E2D"), tail()})}, 2, 1, false, lastColumn},
    {"wide at the last column without wraparound dropped", U"\u4E2D", {empty_row, empty_row}, 5, 0, false,
     lastColumnNoWraparound},
    {"narrow without wraparound overwrites the last column", U"ab", {row({{}, {}, {}, {}, {}, narrow(U"b")}), empty_row},
     5, 0, true, lastColumnNoWraparound},
    {"wide in a one-column region prints a blank", U"\u4E2D", {empty_row}, 2, 0, true,
     [](Terminal& t) {
       // Both margins are inclusive, so the region is column 2 alone. Wrapping could not help a
       // wide character here, since no row of the region has two columns for it.
       t.scrolling_region.left = t.scrolling_region.right = 2;
       moveCursor(t, 2, 0);
     }},
    {"VS16 at the last column moves the heart to the next row", U"\u2764\uFE0F",
     {row({{}, {}, {}, {}, {}, head()}), row({wide(U"\u2764\uFE0F"), tail()})}, 2, 1, false, lastColumn},
    {"VS16 at the last column without wraparound dropped", U"\u2764\uFE0F",
     {row({{}, {}, {}, {}, {}, narrow(U"\u2764")}), empty_row}, 5, 0, true, lastColumnNoWraparound},
    {"a conjunct grows at the last column and takes its marks along", U"\u0915\u094D\u0937",
     {row({{}, {}, {}, {}, {}, head()}), row({wide(U"\u0915\u094D\u0937"), tail()})}, 2, 1, false, lastColumn},
    {"VS15 at the last column clears the pending wrap", U"\u231A\uFE0E",
     {row({{}, {}, {}, {}, narrow(U"\u231A\uFE0E"), narrow()})}, 5, 0, false,
     [](Terminal& t) {
       // The watch first fills columns 4 and 5 and leaves a wrap pending. Narrowing it frees
       // column 5, so the cursor now waits on a free cell and the pending wrap has to go.
       clustering(t);
       moveCursor(t, cols - 2, 0);
     }},
    {"VS16 in a one-column region keeps the cluster narrow", U"\u2764\uFE0F",
     {row({{}, {}, {}, {}, {}, narrow(U"\u2764\uFE0F")}), empty_row}, 5, 0, true,
     [](Terminal& t) {
       // The region is column 5 alone, so the next row has no more room than this one. The
       // selector joins the heart where it is, and the cluster stays one column wide.
       clustering(t);
       t.scrolling_region.left = t.scrolling_region.right = cols - 1;
       moveCursor(t, cols - 1, 0);
     }},
    {"status line takes no text", U"ab", {empty_row}, 0, 0, false,
     [](Terminal& t) { t.status_display = Terminal::StatusDisplay::status_line; }},
};

class Printing : public ::testing::TestWithParam<PrintCase> {};

TEST_P(Printing, LeavesTheCellsAndCursor) {
  const PrintCase& c = GetParam();
  // Declared before the terminal so that it is destroyed after it and is still there when the
  // terminal gives back its memory.
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = 3});
  c.setup(terminal);
  printChecked(terminal, c.text);
  const Screen& screen = terminal.screen();
  for (std::uint32_t y = 0; y < c.rows.size(); ++y) EXPECT_EQ(activeRow(screen, y), c.rows[y]) << "row " << y;
  EXPECT_EQ(screen.cursor.x, c.x);
  EXPECT_EQ(screen.cursor.y, c.y);
  EXPECT_EQ(screen.cursor.pending_wrap, c.pending_wrap);
}

// Parameter names must be unique within a suite and free of spaces and punctuation. The case names
// are plain phrases, so they go through caseName() and have to stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, Printing, ::testing::ValuesIn(print_cases),
                         [](const auto& info) { return caseName(info.param.name); });

// Holds the allocator as a member so that it outlives the terminals, which are locals of the test
// bodies.
class PrintTest : public ::testing::Test {
 protected:
  Terminal make(std::uint16_t width, std::uint16_t height) {
    return *Terminal::init(allocator, {.cols = width, .rows = height});
  }

  CountingAllocator allocator;
};

// The first four letters fill row 0 and leave a wrap pending; only the e carries it out. The row
// left behind is then marked as wrapped and the row entered as its continuation.
TEST_F(PrintTest, SoftWrapMarksBothRows) {
  Terminal terminal = make(4, 3);
  printChecked(terminal, U"abcde");
  const Screen& screen = terminal.screen();
  EXPECT_TRUE(activeRowWord(screen, 0).wrap());
  EXPECT_FALSE(activeRowWord(screen, 0).cont());
  EXPECT_TRUE(activeRowWord(screen, 1).cont());
  EXPECT_FALSE(activeRowWord(screen, 1).wrap());
}

TEST_F(PrintTest, SoftWrapKeepsTheSemanticContent) {
  Terminal terminal = make(4, 3);
  Screen::Cursor& cursor = terminal.screen().cursor;
  cursor.semantic_content = 2;
  cursor.semantic_content_clear_eol = true;
  printChecked(terminal, U"abcde");
  EXPECT_EQ(cursor.semantic_content, 2);
  EXPECT_TRUE(cursor.semantic_content_clear_eol);
  EXPECT_EQ(activeRowWord(terminal.screen(), 1).semanticPrompt(), Row::SemanticPrompt::prompt_continuation);
  // The cursor is on row 1 by now, so this reads the cell of the e, printed after the wrap. It
  // shows that the value survived the wrap for printing too, not just in the cursor.
  EXPECT_EQ(terminal.screen().cursorRowCell(0).semanticContent(), 2);
}

// The letters fill columns 1 to 3, so the ideograph wraps to column 1, the left margin, not to
// column 0. Neither row gets a wrap flag, because the text ran to a margin and not to the edge of
// the screen.
TEST_F(PrintTest, WrapInsideMarginsIsNoSoftWrap) {
  Terminal terminal = make(6, 3);
  terminal.scrolling_region.left = 1;
  terminal.scrolling_region.right = 3;
  moveCursor(terminal, 1, 0);
  printChecked(terminal, U"abc\u4E2D");
  const Screen& screen = terminal.screen();
  EXPECT_EQ(activeRow(screen, 0), row({{}, narrow(U"a"), narrow(U"b"), narrow(U"c")}));
  EXPECT_EQ(activeRow(screen, 1), row({{}, wide(U"\u4E2D"), tail()}));
  EXPECT_FALSE(activeRowWord(screen, 0).wrap());
  EXPECT_FALSE(activeRowWord(screen, 1).cont());
}

// Only the screen's own last column gets a spacer head. At a margin further left, column 3 here,
// the cell stays blank and the row is not marked as wrapped.
TEST_F(PrintTest, WideAtTheRightMarginLeavesABlankNotASpacerHead) {
  Terminal terminal = make(6, 3);
  terminal.scrolling_region.right = 3;
  moveCursor(terminal, 3, 0);
  printChecked(terminal, U"\u4E2D");
  const Screen& screen = terminal.screen();
  EXPECT_EQ(activeRow(screen, 0), empty_row);
  EXPECT_FALSE(activeRowWord(screen, 0).wrap());
  EXPECT_EQ(activeRow(screen, 1), row({wide(U"\u4E2D"), tail()}));
}

// The ideograph covers columns 0 and 1 and the x follows on column 2. Whichever half is
// overwritten, the other must not be left as half a character, and the x must not move.
TEST_F(PrintTest, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
  struct Case {
    std::uint16_t x;
    std::vector<CellContent> row;
  };
  const Case cases[] = {
      {0, row({narrow(U"a"), narrow(), narrow(U"x")})},  // over the left half
      {1, row({narrow(), narrow(U"a"), narrow(U"x")})},  // over the spacer tail
  };
  for (const Case& c : cases) {
    Terminal terminal = make(6, 2);
    printChecked(terminal, U"\u4E2Dx");
    moveCursor(terminal, c.x, 0);
    printChecked(terminal, U"a");
    EXPECT_EQ(activeRow(terminal.screen(), 0), c.row) << c.x;
  }
}

// A spacer head on column 5 belongs to the wide character that starts the next row. Overwriting
// either half of that character removes it, so the head turns into an ordinary blank one row above
// the print. The row still counts as wrapped.
TEST_F(PrintTest, OverwritingAWrappedWideCharacterNarrowsTheSpacerHeadAbove) {
  for (const std::uint16_t x : {0, 1}) {
    Terminal terminal = make(6, 3);
    moveCursor(terminal, cols - 1, 0);
    printChecked(terminal, U"\u4E2D");
    moveCursor(terminal, x, 1);
    printChecked(terminal, U"a");
    EXPECT_EQ(activeRow(terminal.screen(), 0)[cols - 1], narrow()) << x;
    EXPECT_TRUE(activeRowWord(terminal.screen(), 0).wrap()) << x;
  }
}

TEST_F(PrintTest, ZeroWidthWithoutABaseIsLogged) {
  LogCapture log;
  Terminal terminal = make(6, 2);
  printChecked(terminal, U"\u0301");
  EXPECT_THAT(log.lines(), ElementsAre("warning(terminal): zero-width character with no prior character, ignoring"));
  EXPECT_EQ(activeRow(terminal.screen(), 0), empty_row);

  // The dropped mark left the cursor on column 0, so the same print can be repeated with
  // clustering on. There it is dropped without a warning, and the earlier line must be gone for
  // that to show.
  log.clear();
  terminal.modes.set(Mode::grapheme_cluster, true);
  printChecked(terminal, U"\u0301");
  EXPECT_THAT(log.lines(), IsEmpty());
}

// After the e the cursor still stands on column 5. The mark must therefore join the cell under the
// cursor, not the one to its left as it would without a pending wrap.
TEST_F(PrintTest, ZeroWidthAtThePendingWrapJoinsTheLastColumn) {
  Terminal terminal = make(6, 2);
  moveCursor(terminal, cols - 1, 0);
  printChecked(terminal, U"e\u0301");
  EXPECT_EQ(activeRow(terminal.screen(), 0)[cols - 1], narrow(U"e\u0301"));
  EXPECT_TRUE(terminal.screen().cursor.pending_wrap);
}

// Code points that join an existing cluster do not count. After the heart both VS16 and the
// combining mark leave the heart as the previous character, until the x gets a cell of its own.
TEST_F(PrintTest, PreviousCharacterIsTheLastOneGivenCells) {
  Terminal terminal = make(6, 2);
  EXPECT_EQ(terminal.previous_char, std::nullopt);
  terminal.modes.set(Mode::grapheme_cluster, true);
  printChecked(terminal, U"\u2764\uFE0F");
  EXPECT_EQ(terminal.previous_char, U'\u2764');
  printChecked(terminal, U"\u0301");
  EXPECT_EQ(terminal.previous_char, U'\u2764');
  printChecked(terminal, U"x");
  EXPECT_EQ(terminal.previous_char, U'x');
}

TEST_F(PrintTest, CellsTakeTheCursorsStyleProtectionAndSemanticContent) {
  Terminal terminal = make(6, 2);
  Screen& screen = terminal.screen();
  const Style red = foreground({0xff, 0, 0});
  screen.cursor.style = red;
  // Each direct write to cursor.style is followed by this call before printing goes on, both for
  // the red and for the return to the default.
  ASSERT_TRUE(screen.manualStyleUpdate());
  screen.cursor.protected_ = true;
  screen.cursor.semantic_content = 2;
  printChecked(terminal, U"ab");

  screen.cursor.style = {};
  ASSERT_TRUE(screen.manualStyleUpdate());
  screen.cursor.protected_ = false;
  screen.cursor.semantic_content = 0;
  // Only the b is overwritten. The a keeps what the cursor had when it was printed, though the
  // cursor has changed since.
  moveCursor(terminal, 1, 0);
  printChecked(terminal, U"c");

  EXPECT_EQ(readActive(screen, 0, 0).style, red);
  EXPECT_EQ(readActive(screen, 1, 0).style, Style{});
  const Cell& kept = screen.cursorRowCell(0);
  const Cell& overwritten = screen.cursorRowCell(1);
  EXPECT_TRUE(kept.isProtected());
  EXPECT_EQ(kept.semanticContent(), 2);
  EXPECT_FALSE(overwritten.isProtected());
  EXPECT_EQ(overwritten.semanticContent(), 0);
}

TEST_F(PrintTest, CellsTakeTheCursorsHyperlinkAndLoseOldOnes) {
  Terminal terminal = make(6, 2);
  Screen& screen = terminal.screen();
  ASSERT_TRUE(screen.startHyperlink("https://example.com", "a"));
  printChecked(terminal, U"ab");
  const TestLink link{"https://example.com", "a"};
  EXPECT_EQ(readActive(screen, 0, 0).link, link);
  EXPECT_EQ(readActive(screen, 1, 0).link, link);

  screen.endHyperlink();
  moveCursor(terminal, 0, 0);
  printChecked(terminal, U"x");
  EXPECT_EQ(readActive(screen, 0, 0).link, std::nullopt);
  // The b still carries the link, so the row flag has to stay. It may go only when the y replaces
  // the last linked cell.
  EXPECT_TRUE(activeRowWord(screen, 0).link());
  printChecked(terminal, U"y");
  EXPECT_EQ(readActive(screen, 1, 0).link, std::nullopt);
  EXPECT_FALSE(activeRowWord(screen, 0).link());
}

// The same letter without its mark replaces the cluster. No cell of the row then holds more than
// one code point, so the flag must not outlast it.
TEST_F(PrintTest, GraphemeOverwrittenByPlainTextClearsTheRowFlag) {
  Terminal terminal = make(6, 2);
  printChecked(terminal, U"e\u0301");
  EXPECT_TRUE(activeRowWord(terminal.screen(), 0).grapheme());
  moveCursor(terminal, 0, 0);
  printChecked(terminal, U"e");
  EXPECT_FALSE(activeRowWord(terminal.screen(), 0).grapheme());
  EXPECT_EQ(activeRow(terminal.screen(), 0), row({narrow(U"e")}));
}

TEST_F(PrintTest, KittyPlaceholderMarksTheRow) {
  Terminal terminal = make(6, 2);
  printChecked(terminal, U"\U0010EEEE");
  EXPECT_TRUE(activeRowWord(terminal.screen(), 0).kittyPlaceholder());
}

TEST_F(PrintTest, InsertModeShiftsTheRowWithinTheMargins) {
  Terminal terminal = make(8, 2);
  printChecked(terminal, U"abcdefgh");
  // Set after the row is filled, since the margin would otherwise have wrapped the text at column
  // 5. The X pushes c, d and e to columns 3 to 5, the f drops out at the margin, and g and h
  // beyond it stay put.
  terminal.scrolling_region.right = 5;
  terminal.modes.set(Mode::insert, true);
  moveCursor(terminal, 2, 0);
  printChecked(terminal, U"X");
  EXPECT_EQ(activeRow(terminal.screen(), 0),
            (std::vector{narrow(U"a"), narrow(U"b"), narrow(U"X"), narrow(U"c"), narrow(U"d"), narrow(U"e"),
                         narrow(U"g"), narrow(U"h")}));
  EXPECT_EQ(terminal.screen().cursor.x, 3);
}

// The row is moved by the character's width, not by one: b, c and d go from columns 1 to 3 to
// columns 3 to 5, which just fills the row.
TEST_F(PrintTest, InsertModeMakesRoomForAWideCharacter) {
  Terminal terminal = make(6, 2);
  printChecked(terminal, U"abcd");
  terminal.modes.set(Mode::insert, true);
  moveCursor(terminal, 1, 0);
  printChecked(terminal, U"\u4E2D");
  EXPECT_EQ(activeRow(terminal.screen(), 0),
            row({narrow(U"a"), wide(U"\u4E2D"), tail(), narrow(U"b"), narrow(U"c"), narrow(U"d")}));
}

struct InsertCase {
  const char* name;
  std::u32string text;  // printed from column 0 before the margins are set
  // Columns count from 0 and both margins are inclusive. The count may exceed the room: from x 2
  // to a right margin of 5 there are four columns, so a count of 9 clears those four.
  std::uint16_t left, right, x, count;
  // The whole row, since nothing pads it: eight cells, including the ones outside the margins.
  std::vector<CellContent> row;

  friend void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }
};

// Wide characters are kept whole or blanked. With the ideograph on columns 4 and 5, a shift by one
// would put its tail past a right margin of 5, so column 5 ends blank. With the margin at 4 it
// straddles the margin and loses both halves: the d moves into column 4, and column 5 is blanked
// though it lies outside the margins.
const InsertCase insert_cases[] = {
    {"shifts within the margins", U"abcdefgh", 0, 5, 2, 1,
     {narrow(U"a"), narrow(U"b"), narrow(), narrow(U"c"), narrow(U"d"), narrow(U"e"), narrow(U"g"), narrow(U"h")}},
    {"more than room clears to the margin", U"abcdefgh", 0, 5, 2, 9,
     {narrow(U"a"), narrow(U"b"), narrow(), narrow(), narrow(), narrow(), narrow(U"g"), narrow(U"h")}},
    {"wide cut at the margin is blanked", U"abcd\u4E2Dgh", 0, 5, 0, 1,
     {narrow(), narrow(U"a"), narrow(U"b"), narrow(U"c"), narrow(U"d"), narrow(), narrow(U"g"), narrow(U"h")}},
    {"wide across the margin is blanked", U"abcd\u4E2Dgh", 0, 4, 0, 1,
     {narrow(), narrow(U"a"), narrow(U"b"), narrow(U"c"), narrow(U"d"), narrow(), narrow(U"g"), narrow(U"h")}},
    {"cursor on a spacer tail blanks the wide character", U"a\u4E2Ddefg", 0, 5, 2, 1,
     {narrow(U"a"), narrow(), narrow(), narrow(), narrow(U"d"), narrow(U"e"), narrow(U"g"), narrow()}},
    {"wide characters inside move whole", U"a\u4E2Dbcdef", 0, 7, 0, 2,
     {narrow(), narrow(), narrow(U"a"), wide(U"\u4E2D"), tail(), narrow(U"b"), narrow(U"c"), narrow(U"d")}},
    {"graphemes move with their cells", U"ae\u0301bcdef", 0, 7, 1, 2,
     {narrow(U"a"), narrow(), narrow(), narrow(U"e\u0301"), narrow(U"b"), narrow(U"c"), narrow(U"d"),
      narrow(U"e")}},
    {"cursor left of the margins does nothing", U"abcdefgh", 2, 5, 1, 1,
     {narrow(U"a"), narrow(U"b"), narrow(U"c"), narrow(U"d"), narrow(U"e"), narrow(U"f"), narrow(U"g"),
      narrow(U"h")}},
    {"at the right margin clears one cell", U"abcdefgh", 0, 5, 5, 3,
     {narrow(U"a"), narrow(U"b"), narrow(U"c"), narrow(U"d"), narrow(U"e"), narrow(), narrow(U"g"), narrow(U"h")}},
};

class InsertBlanks : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertBlanks, ShiftsTheRow) {
  const InsertCase& c = GetParam();
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 8, .rows = 2});
  printChecked(terminal, c.text);
  terminal.scrolling_region.left = c.left;
  terminal.scrolling_region.right = c.right;
  moveCursor(terminal, c.x, 0);
  // Set by hand so that the check below means something. The pending wrap must be cleared even
  // where the cursor lies outside the margins and the row itself stays as it was.
  terminal.screen().cursor.pending_wrap = true;
  terminal.insertBlanks(c.count);
  EXPECT_SCREEN_INTACT(terminal.screen());
  EXPECT_EQ(activeRow(terminal.screen(), 0), c.row);
  EXPECT_FALSE(terminal.screen().cursor.pending_wrap);
  EXPECT_EQ(terminal.screen().cursor.x, c.x);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertBlanks, ::testing::ValuesIn(insert_cases),
                         [](const auto& info) { return caseName(info.param.name); });

// A shift whose run would leave the row is refused, rather than writing
// into the next row's cells.
TEST_F(PrintTest, ShiftPastTheRowsEndIsNotMade) {
  Terminal terminal = make(6, 2);
  // The text wraps, so g and h start row 1. A shift that ran over the end of row 0 would damage
  // them.
  printChecked(terminal, U"abcdefgh");
  Screen& screen = terminal.screen();
  moveCursor(terminal, 0, 0);
  // The first two numbers of each call add up to 7, one more than the six columns of the row. Both
  // calls must leave the two rows as they are.
  screen.shiftCursorRowRight(2, 5, 1);
  screen.shiftCursorRowRight(4, 3, 1);
  ASSERT_SCREEN_INTACT(screen);
  EXPECT_EQ(activeRow(screen, 0), row({narrow(U"a"), narrow(U"b"), narrow(U"c"), narrow(U"d"), narrow(U"e"),
                                       narrow(U"f")}));
  EXPECT_EQ(activeRow(screen, 1), row({narrow(U"g"), narrow(U"h")}));
}

TEST_F(PrintTest, InsertedBlanksCarryTheBackgroundAndLinksMoveAlong) {
  Terminal terminal = make(6, 2);
  Screen& screen = terminal.screen();
  ASSERT_TRUE(screen.startHyperlink("https://example.com", std::nullopt));
  printChecked(terminal, U"ab");
  screen.endHyperlink();
  // Only the background is set. The blank is expected to hold that colour as its own content, by
  // palette index, where a printed cell would hold a character.
  Style background;
  background.bg_color = Style::Color::fromPalette(4);
  screen.cursor.style = background;
  ASSERT_TRUE(screen.manualStyleUpdate());
  moveCursor(terminal, 0, 0);
  terminal.insertBlanks(2);
  ASSERT_SCREEN_INTACT(screen);

  const Cell& blank = screen.cursorRowCell(0);
  EXPECT_EQ(blank.contentTag(), Cell::ContentTag::bg_color_palette);
  EXPECT_EQ(blank.colorPalette(), 4);
  EXPECT_EQ(readActive(screen, 2, 0).text, U"a");
  // The b and its link moved together from column 1 to column 3. The link was started without an
  // id, so it is matched by the number 0.
  EXPECT_EQ(readActive(screen, 3, 0).link, (TestLink{"https://example.com", std::nullopt, 0}));
}

}  // namespace
}  // namespace nimbrel::terminal
