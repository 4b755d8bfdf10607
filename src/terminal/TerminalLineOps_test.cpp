// Inserting lines, deleting and erasing characters, scrolling down and the
// alignment test, as tables of a small screen before and after, and against
// a model of row marks on a terminal whose active area spans pages.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using Rows = std::vector<std::u32string>;

// A cell as one character: its code point, '.' when empty, '>' for a
// spacer head and '<' for a spacer tail.
char32_t mark(const CellContent& cell) {
  switch (cell.wide) {
    case Cell::Wide::spacer_head:
      return U'>';
    case Cell::Wide::spacer_tail:
      return U'<';
    case Cell::Wide::narrow:
    case Cell::Wide::wide:
      break;
  }
  // Only the first code point of a cluster is shown, so expected texts say nothing about the code
  // points that follow it.
  return cell.text.empty() ? U'.' : cell.text.front();
}

// Gives one character per cell, so an index into a string is a column: a wide character shows as
// two, itself and then '<'. Blank cells at the end of a row are kept as dots.
Rows activeText(const Screen& screen) {
  Rows rows;
  for (std::uint16_t y = 0; y < screen.rows(); ++y) {
    std::u32string line;
    for (const CellContent& cell : activeRow(screen, y)) line += mark(cell);
    rows.push_back(line);
  }
  return rows;
}

// Prints each row's text from its first column.
void fill(Terminal& terminal, const Rows& rows) {
  for (std::uint16_t y = 0; y < rows.size(); ++y) {
    moveCursor(terminal, 0, y);
    // A text as wide as the screen ends with its wrap pending, not taken, so it stays on its row.
    // Rows beyond the list are not touched.
    printChecked(terminal, rows[y]);
  }
}

// Each row has a letter of its own, so the expected rows show where every row came from.
const Rows lettered = {U"AAAAAAAA", U"BBBBBBBB", U"CCCCCCCC", U"DDDDDDDD", U"EEEEEEEE", U"FFFFFFFF"};

// One edit on a screen of 8 columns and 6 rows. Both lists of rows may be shorter than the screen,
// the rest being blank, and the cursor's row has no expected value because it must stay at y.
struct EditCase {
  std::string name;
  Rows before;
  ScrollingRegion region;  // right 0: the last column
  std::uint16_t x, y;
  std::function<void(Terminal&)> op;
  Rows after;
  std::uint16_t expected_x;
};

// Two DCH cases differ in where the deleted range ends. In "ab中de", deleting 3 from column 0 ends
// between 中 in column 2 and its tail in column 3, so both are blanked and one blank shifts into
// column 0. In "abc中ef", deleting 2 from column 1 ends just left of 中, which moves whole from
// columns 3 and 4 to 1 and 2.
const std::vector<EditCase>& editCases() {
  static const std::vector<EditCase> cases = {
      {"IL 2 moves rows down and loses the bottom ones", lettered, {.bottom = 5}, 3, 1,
       [](Terminal& t) { t.insertLines(2); },
       {U"AAAAAAAA", U"........", U"........", U"BBBBBBBB", U"CCCCCCCC", U"DDDDDDDD"}, 0},
      {"IL 100 clears down to the bottom margin", lettered, {.bottom = 4}, 0, 2,
       [](Terminal& t) { t.insertLines(100); },
       {U"AAAAAAAA", U"BBBBBBBB", U"........", U"........", U"........", U"FFFFFFFF"}, 0},
      {"IL within left and right margins moves only their columns", lettered, {.bottom = 5, .left = 2, .right = 5},
       3, 1, [](Terminal& t) { t.insertLines(1); },
       {U"AAAAAAAA", U"BB....BB", U"CCBBBBCC", U"DDCCCCDD", U"EEDDDDEE", U"FFEEEEFF"}, 2},
      {"IL outside left and right margins does nothing", lettered, {.bottom = 5, .left = 2, .right = 5}, 6, 1,
       [](Terminal& t) { t.insertLines(3); }, lettered, 6},
      {"IL below the bottom margin does nothing", lettered, {.bottom = 3}, 1, 4,
       [](Terminal& t) { t.insertLines(1); }, lettered, 1},
      {"SD scrolls the region down whatever the cursor row", lettered, {.top = 2, .bottom = 5}, 4, 0,
       [](Terminal& t) { t.scrollDown(2); },
       {U"AAAAAAAA", U"BBBBBBBB", U"........", U"........", U"CCCCCCCC", U"DDDDDDDD"}, 4},
      {"SD 0 does nothing", lettered, {.bottom = 5}, 4, 0, [](Terminal& t) { t.scrollDown(0); }, lettered, 4},
      {"RI on the top margin scrolls the region down", lettered, {.top = 1, .bottom = 4}, 5, 1,
       [](Terminal& t) { t.reverseIndex(); },
       {U"AAAAAAAA", U"........", U"BBBBBBBB", U"CCCCCCCC", U"DDDDDDDD", U"FFFFFFFF"}, 5},
      {"DCH 2 shifts the rest of the row left", {U"abcdefgh"}, {.bottom = 5}, 5, 0,
       [](Terminal& t) { t.deleteChars(2); }, {U"abcdeh.."}, 5},
      {"DCH stops at the right margin", {U"abcdefgh"}, {.bottom = 5, .left = 0, .right = 5}, 1, 0,
       [](Terminal& t) { t.deleteChars(2); }, {U"adef..gh"}, 1},
      {"DCH more than the row clears to the margin", {U"abcdefgh"}, {.bottom = 5}, 2, 0,
       [](Terminal& t) { t.deleteChars(100); }, {U"ab......"}, 2},
      {"DCH 0 does nothing", {U"abcdefgh"}, {.bottom = 5}, 2, 0, [](Terminal& t) { t.deleteChars(0); },
       {U"abcdefgh"}, 2},
      {"DCH splits a wide character it cuts", {U"ab中de"}, {.bottom = 5}, 0, 0,
       [](Terminal& t) { t.deleteChars(3); }, {U".de....."}, 0},
      {"DCH keeps a wide character it moves whole", {U"abc中ef"}, {.bottom = 5}, 1, 0,
       [](Terminal& t) { t.deleteChars(2); }, {U"a中<ef..."}, 1},
      {"ECH 3 takes the tail of a wide character it ends on", {U"ab中de"}, {.bottom = 5}, 0, 0,
       [](Terminal& t) { t.eraseChars(3); }, {U"....de.."}, 0},
      {"ECH splits a wide character it starts in", {U"ab中de"}, {.bottom = 5}, 3, 0,
       [](Terminal& t) { t.eraseChars(1); }, {U"ab..de.."}, 3},
      {"ECH 0 erases one cell and ignores margins", {U"abcdefgh"}, {.bottom = 5, .left = 0, .right = 2}, 5, 0,
       [](Terminal& t) { t.eraseChars(0); }, {U"abcde.gh"}, 5},
      {"ECH stops at the row's end", {U"abcdefgh"}, {.bottom = 5}, 6, 0, [](Terminal& t) { t.eraseChars(50); },
       {U"abcdef.."}, 6},
  };
  return cases;
}

class LineEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEdit, ChangesTheScreenAsExpected) {
  const EditCase& c = GetParam();
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 8, .rows = 6});
  fill(terminal, c.before);
  // The region is assigned directly below, so the mode is switched on to agree with cases that
  // have left and right margins.
  terminal.modes.set(Mode::enable_left_and_right_margin, true);
  terminal.scrolling_region = c.region;
  if (c.region.right == 0) terminal.scrolling_region.right = 7;
  moveCursor(terminal, c.x, c.y);
  // Set by hand so that each operation starts with a wrap pending, even in a column where printing
  // would not leave one.
  terminal.screen().cursor.pending_wrap = true;
  c.op(terminal);
  ASSERT_SCREEN_INTACT(terminal.screen());
  Rows expected = c.after;
  // Cases that list a single row thereby also check that the other five stay blank.
  for (std::size_t y = expected.size(); y < 6; ++y) expected.push_back(U"........");
  EXPECT_EQ(activeText(terminal.screen()), expected);
  EXPECT_EQ(terminal.screen().cursor.x, c.expected_x);
  EXPECT_EQ(terminal.screen().cursor.y, c.y);
}

// GoogleTest wants unique test names without spaces or punctuation, so the readable case names go
// through caseName.
INSTANTIATE_TEST_SUITE_P(Tables, LineEdit, ::testing::ValuesIn(editCases()),
                         [](const auto& info) { return caseName(info.param.name); });

// The row reads "abcdefg" with only c and d protected, and erasing 5 from column 1 covers b to f.
// ISO mode keeps c and d; with DEC protection or none, all five cells go.
TEST(EraseChars, OnlyIsoProtectionKeepsProtectedCells) {
  const struct {
    ProtectedMode mode;
    std::u32string after;
  } cases[] = {{ProtectedMode::iso, U"a.cd..g."}, {ProtectedMode::dec, U"a.....g."}, {ProtectedMode::off, U"a.....g."}};
  for (const auto& c : cases) {
    Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 8, .rows = 2});
    printChecked(terminal, U"ab");
    // The cursor's flag applies to cells as they are printed, so setting it between prints
    // protects c and d alone.
    terminal.screen().cursor.protected_ = true;
    printChecked(terminal, U"cd");
    terminal.screen().cursor.protected_ = false;
    printChecked(terminal, U"efg");
    terminal.screen().protected_mode = c.mode;
    moveCursor(terminal, 1, 0);
    terminal.eraseChars(5);
    ASSERT_SCREEN_INTACT(terminal.screen());
    EXPECT_EQ(activeText(terminal.screen())[0], c.after) << int(c.mode);
  }
}

// A terminal of 1000 columns has 47 rows a page: 60 rows span two pages.
class SpanningPages : public ::testing::Test {
 protected:
  static constexpr std::uint16_t cols = 1000;
  static constexpr std::uint16_t rows = 60;

  void SetUp() override {
    // Each row is marked in its first and last cell, with a style on odd
    // rows so that copies between pages carry styles along.
    for (std::uint16_t y = 0; y < rows; ++y) {
      // The marks run from '0' to 'k' over the 60 rows, all distinct and none equal to the '.' of
      // a blank row.
      marks.push_back(char32_t(U'0' + y));
      // The row number is part of the colour, so every odd row needs a style of its own.
      terminal.screen().cursor.style = y % 2 == 1 ? foreground({1, 2, std::uint8_t(y)}) : Style{};
      // Assigning cursor.style alone is not enough: this call brings the cursor's style id in line
      // with it before anything is printed.
      ASSERT_TRUE(terminal.screen().manualStyleUpdate());
      for (const std::uint16_t x : {0, cols - 1}) {
        moveCursor(terminal, x, y);
        printChecked(terminal, std::u32string(1, marks.back()));
      }
    }
    // Back to the default style, so the tests start without a colour left on the cursor.
    terminal.screen().cursor.style = {};
    ASSERT_TRUE(terminal.screen().manualStyleUpdate());
  }

  // Reads one mark per row and checks that the last cell agrees with the first, which catches a
  // row copied only in part. A mismatch is reported and the reading goes on.
  std::vector<char32_t> shown() const {
    std::vector<char32_t> found;
    for (std::uint16_t y = 0; y < rows; ++y) {
      const char32_t first = mark(readActive(terminal.screen(), 0, y));
      EXPECT_EQ(mark(readActive(terminal.screen(), cols - 1, y)), first) << y;
      found.push_back(first);
    }
    return found;
  }

  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = cols, .rows = rows});
  // The expected mark of each row, from top to bottom. Tests apply the same edit to this list and
  // to the terminal, then compare.
  std::vector<char32_t> marks;
};

// The cases build on each other, since neither the terminal nor the marks are reset between them.
// Row 46 is the last of the first page and row 47 the first of the second, so the cases start
// before, on and after the boundary.
TEST_F(SpanningPages, InsertLinesMatchesAModelAcrossThePageBoundary) {
  const struct {
    std::uint16_t top, bottom, y, count;
  } cases[] = {{0, 59, 40, 3}, {0, 59, 46, 1}, {0, 59, 47, 5}, {10, 50, 30, 15}, {0, 59, 0, 59}, {45, 48, 45, 2}};
  for (const auto& c : cases) {
    terminal.scrolling_region.top = c.top;
    terminal.scrolling_region.bottom = c.bottom;
    // Starting in column 500 makes the return to the left margin visible.
    moveCursor(terminal, 500, c.y);
    terminal.insertLines(c.count);
    ASSERT_SCREEN_INTACT(terminal.screen()) << c.y;
    const std::uint16_t n = std::min<std::uint16_t>(c.count, c.bottom - c.y + 1u);
    // Blank rows go in at the cursor, then the rows pushed past the bottom margin are dropped. For
    // bottom 48, row 45 and count 2, the old rows 47 and 48 land on 49 and 50 and are erased, so
    // the old row 49 is back in its place.
    marks.insert(marks.begin() + c.y, n, U'.');
    marks.erase(marks.begin() + c.bottom + 1, marks.begin() + c.bottom + 1 + n);
    EXPECT_EQ(shown(), marks) << c.y << " " << c.count;
    EXPECT_EQ(terminal.screen().cursor.x, 0);
    EXPECT_EQ(terminal.screen().cursor.y, c.y);
  }
}

TEST_F(SpanningPages, ReverseIndexOnTheTopMarginScrollsAcrossThePageBoundary) {
  // The region runs from row 40 to 52, across the page boundary between rows 46 and 47.
  terminal.scrolling_region = {.top = 40, .bottom = 52, .left = 0, .right = cols - 1};
  const std::vector<char32_t> before = marks;
  moveCursor(terminal, 7, 40);
  terminal.reverseIndex();
  ASSERT_SCREEN_INTACT(terminal.screen());
  marks.insert(marks.begin() + 40, U'.');
  // After the insertion the region's old last row, 52, sits at index 53 and is the one lost.
  marks.erase(marks.begin() + 53);
  EXPECT_EQ(shown(), marks);
  // Unlike insertLines, reverseIndex keeps the cursor's column.
  EXPECT_EQ(terminal.screen().cursor.x, 7);
}

TEST_F(SpanningPages, DecalnFillsEveryRowAndResetsTheRegion) {
  terminal.modes.set(Mode::origin, true);
  terminal.scrolling_region = {.top = 3, .bottom = 50, .left = 0, .right = cols - 1};
  terminal.screen().cursor.style = foreground({9, 9, 9});
  // A flag on top of the colour: decaln must drop the flag but keep the foreground.
  terminal.screen().cursor.style.flags.bits = 1;
  ASSERT_TRUE(terminal.screen().manualStyleUpdate());
  moveCursor(terminal, 30, 49);
  ASSERT_TRUE(terminal.decaln());
  ASSERT_SCREEN_INTACT(terminal.screen());
  EXPECT_EQ(terminal.scrolling_region, (ScrollingRegion{0, rows - 1, 0, cols - 1}));
  EXPECT_FALSE(terminal.modes.get(Mode::origin));
  EXPECT_EQ(terminal.screen().cursor.x, 0);
  EXPECT_EQ(terminal.screen().cursor.y, 0);
  // The first and last rows and both sides of the page boundary, because the style must be present
  // in each page's own set.
  for (const std::uint16_t y : {0, 46, 47, 59}) {
    for (const std::uint16_t x : {0, 500, 999}) {
      const CellContent cell = readActive(terminal.screen(), x, y);
      EXPECT_EQ(cell.text, U"E");
      EXPECT_EQ(cell.style, foreground({9, 9, 9})) << "underline and flags are reset";
    }
  }
}

// Wide characters that a column boundary would split.
class WideBoundary : public ::testing::Test {
 protected:
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 10, .rows = 4});
  // Declared after terminal, since members are initialised in order and this reference needs the
  // terminal to exist.
  Screen& screen = terminal.screen();
};

// Boundary n is the line between columns n - 1 and n. 中 stands in column 4 with its tail in 5, so
// only boundary 5 splits it. Boundaries 0 and 10 are the row's edges, with a cell on one side
// only.
TEST_F(WideBoundary, ClearsOnlyAWideCharacterTheBoundarySplits) {
  const struct {
    std::uint16_t boundary;
    std::u32string after;
  } cases[] = {
      {5, U"abcd..gh.."},  // between the wide character and its tail
      {4, U"abcd中<gh.."},   // left of it
      {6, U"abcd中<gh.."},   // right of it: the left cell is a tail
      {3, U"abcd中<gh.."},   // narrow on the left
      {0, U"abcd中<gh.."},
      {10, U"abcd中<gh.."},
  };
  for (const auto& c : cases) {
    // Printed again for each case, as an earlier one may have blanked the wide character.
    fill(terminal, {U"abcd中gh.."});
    screen.clearWideAtBoundary(c.boundary);
    ASSERT_SCREEN_INTACT(screen);
    EXPECT_EQ(activeText(screen)[0], c.after) << c.boundary;
  }
}

// Row 0 soft-wraps with a spacer head into row 1, which starts with the
// wide character that did not fit; the cursor is on `cursor_row`.
void wrapWideAt(Terminal& terminal, std::uint16_t y, std::uint16_t cursor_row) {
  moveCursor(terminal, 0, y);
  // On 10 columns the letters fill columns 0 to 8. 中 needs two cells and finds one, so column 9
  // becomes a spacer head, 中 takes columns 0 and 1 of the next row, and b follows in column 2.
  printChecked(terminal, std::u32string(terminal.cols - 1u, U'a') + U"中b");
  moveCursor(terminal, 0, cursor_row);
}

TEST_F(WideBoundary, SpacerHeadAtTheRightEdgeOnlyOnAWrappedRow) {
  wrapWideAt(terminal, 0, 0);
  // With the flag off the head must survive the call; with the flag on again, the same call blanks
  // it.
  screen.cursor.page_row->setWrap(false);
  screen.clearWideAtBoundary(10);
  EXPECT_EQ(activeText(screen)[0], U"aaaaaaaaa>");
  screen.cursor.page_row->setWrap(true);
  screen.clearWideAtBoundary(10);
  ASSERT_SCREEN_INTACT(screen);
  EXPECT_EQ(activeText(screen)[0], U"aaaaaaaaa.");
}

// Boundary 0 parts the row from the one above, so the spacer head there goes and 中 stays. Boundary
// 1 cuts 中 itself, so both of its halves go and the head above with them.
TEST_F(WideBoundary, LeftEdgeOfAContinuedRow) {
  const struct {
    std::uint16_t boundary;
    Rows after;
  } cases[] = {
      {0, {U"aaaaaaaaa.", U"中<b......."}},
      {1, {U"aaaaaaaaa.", U"..b......."}},
  };
  for (const auto& c : cases) {
    wrapWideAt(terminal, 0, 1);
    screen.clearWideAtBoundary(c.boundary);
    ASSERT_SCREEN_INTACT(screen);
    const Rows shown = activeText(screen);
    EXPECT_EQ(Rows(shown.begin(), shown.begin() + 2), c.after) << c.boundary;
  }
}

TEST(WideBoundaryAcrossPages, FindsTheSpacerHeadInThePreviousPage) {
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 1000, .rows = 60});
  Screen& screen = terminal.screen();
  wrapWideAt(terminal, 46, 47);
  // The test means something only if rows 46 and 47 lie in different pages, so that is checked
  // first.
  ASSERT_NE(screen.cursor.pin->node, screen.pages.pin({point::Tag::active, 0, 46})->node);
  screen.clearWideAtBoundary(0);
  ASSERT_SCREEN_INTACT(screen);
  EXPECT_EQ(readActive(screen, 999, 46).wide, Cell::Wide::narrow);
  // The wide character itself starts at the boundary and is not split, so it stays.
  EXPECT_EQ(readActive(screen, 0, 47).wide, Cell::Wide::wide);
}

TEST(WideBoundaryAcrossPages, LooksAtNothingAboveTheFirstRow) {
  Terminal terminal = *Terminal::init(heapAllocator(), {.cols = 10, .rows = 4});
  Screen& screen = terminal.screen();
  printChecked(terminal, U"中");
  moveCursor(terminal, 0, 0);
  // Marks the very first row as a continuation although no row precedes it. Boundary 1 splits 中,
  // which would also lead to a spacer head in the row above, and the call must cope with there
  // being none.
  screen.cursor.page_row->setCont(true);
  screen.clearWideAtBoundary(1);
  ASSERT_SCREEN_INTACT(screen);
  EXPECT_EQ(activeText(screen)[0], U"..........");
}

}  // namespace
}  // namespace nimbrel::terminal
