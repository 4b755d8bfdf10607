// Index, scroll up and delete lines on a small grid whose rows are marked
// by letters, as tables of the screen before and after.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;
using Rows = std::vector<std::string>;

// The tables below are written out for this grid: six strings of eight characters, rows A to F,
// with row 5 and column 7 the last. Changing either size means rewriting them.
constexpr std::uint16_t cols = 8;
constexpr std::uint16_t rows = 6;

// A cell as one character: its letter, '.' when empty, '#' for a blank in
// a background colour.
char mark(const Page& page, const Row& row, std::size_t x) {
  // The content tag is read before the codepoint because a blank made with a background colour
  // keeps that colour in place of text. The cast to char suits the ASCII letters that markRows
  // writes.
  const Cell& cell = page.getCells(row)[x];
  switch (cell.contentTag()) {
    case Cell::ContentTag::codepoint:
    case Cell::ContentTag::codepoint_grapheme:
      return cell.codepoint() == 0 ? '.' : char(cell.codepoint());
    case Cell::ContentTag::bg_color_palette:
    case Cell::ContentTag::bg_color_rgb:
      return '#';
  }
  return '?';
}

// Looks up each row through its own pin, since neighbouring rows may lie in different pages. The
// pin is dereferenced unchecked, so count must not exceed the rows that the tagged area has.
Rows text(const Screen& screen, point::Tag tag, std::uint32_t count) {
  Rows found;
  for (std::uint32_t y = 0; y < count; ++y) {
    const Pin pin = *screen.pages.pin({tag, 0, y});
    const Page& page = pin.node->page;
    std::string line;
    for (std::size_t x = 0; x < page.size.cols; ++x) line += mark(page, page.getRow(pin.y), x);
    found.push_back(line);
  }
  return found;
}

Rows activeText(const Screen& screen) { return text(screen, point::Tag::active, screen.rows()); }
// The rows beyond the active ones are the history. Without scrollback the difference is 0, so the
// loop in text() does not run, no history row is asked for and the result is an empty list.
Rows historyText(const Screen& screen) {
  return text(screen, point::Tag::history, std::uint32_t(screen.pages.total_rows - screen.rows()));
}

// Every cell of active row y holds the letter of its row: A, B, C, ...
void markRows(Screen& screen) {
  // The cursor is placed before each write, so the marks do not depend on wrapping at the last
  // column. A failed assertion leaves only this function; the calling test goes on with a partly
  // marked screen.
  for (std::uint16_t y = 0; y < screen.rows(); ++y) {
    for (std::uint16_t x = 0; x < screen.cols(); ++x) {
      screen.cursorAbsolute(grid::Row(y), grid::Column(x));
      ASSERT_TRUE(writeAtCursor(screen, U'A' + y));
    }
  }
}

// A terminal whose active rows are marked, on the primary screen or the
// alternate one.
struct MarkedTerminal {
  explicit MarkedTerminal(bool alternate = false, std::uint16_t height = rows)
      : terminal(*Terminal::init(allocator, {.cols = cols, .rows = height})) {
    // The switch comes before the marking, so that terminal.screen() is already the screen under
    // test when the letters are written.
    if (alternate) {
      EXPECT_TRUE(terminal.selectScreen(ScreenKey::alternate));
    }
    markRows(terminal.screen());
  }

  // Must stay above terminal: members are built in this order and destroyed in reverse, so the
  // allocator exists before Terminal::init uses it and outlives the terminal that frees into it.
  CountingAllocator allocator;
  Terminal terminal;
};

enum class Op { index, delete_lines, scroll_up };

// Cursor positions count from 0 at the top left of the screen, not of the region, so a case can
// place the cursor outside the margins. Index takes no count, and its cases leave n at 0.
struct Case {
  const char* what;
  ScrollingRegion region;
  std::uint16_t x, y;
  Op op;
  std::size_t n;
  Rows after;
  std::uint16_t x_after, y_after;
  Rows history_after;  // on the primary screen; the alternate keeps none
};

// Has to be defined before cases, which copies it while being built at startup; objects in one
// source file are initialised in the order of their definitions.
const Rows unchanged{"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"};
// All four margins are inclusive: bottom is 5 and right is 7 on this grid.
const ScrollingRegion full{.top = 0, .bottom = rows - 1, .left = 0, .right = cols - 1};

// History grows only in cases whose region starts at row 0, spans the full width and is scrolled
// by index or scroll up; delete lines and narrower regions discard what they shift out. With rows
// 1 to 4 and columns 2 to 5, row 1 turns from BBBBBBBB into BBCCCCBB, as only the inner four cells
// come from row 2. Counts are capped: deleting 10 lines at row 2 with the bottom margin at 4
// blanks three rows. Delete lines moves the cursor to the left margin when it acts and leaves it
// alone when it does nothing.
const Case cases[] = {
    {"line feed on the last row scrolls the whole screen",
     full, 3, 5, Op::index, 0,
     {"BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF", "........"}, 3, 5, {"AAAAAAAA"}},
    {"a region below the top shifts its rows only",
     {.top = 1, .bottom = 4, .left = 0, .right = cols - 1}, 3, 4, Op::index, 0,
     {"AAAAAAAA", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "........", "FFFFFFFF"}, 3, 4, {}},
    {"left and right margins shift only their columns",
     {.top = 1, .bottom = 4, .left = 2, .right = 5}, 3, 4, Op::index, 0,
     {"AAAAAAAA", "BBCCCCBB", "CCDDDDCC", "DDEEEEDD", "EE....EE", "FFFFFFFF"}, 3, 4, {}},
    {"a region from the top above the last row leaves the rows below it",
     {.top = 0, .bottom = 3, .left = 0, .right = cols - 1}, 0, 3, Op::index, 0,
     {"BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "........", "EEEEEEEE", "FFFFFFFF"}, 0, 3, {"AAAAAAAA"}},
    {"a one-row region at the top",
     {.top = 0, .bottom = 0, .left = 0, .right = cols - 1}, 6, 0, Op::index, 0,
     {"........", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"}, 6, 0, {"AAAAAAAA"}},
    {"right of the right margin on the bottom row nothing moves",
     {.top = 1, .bottom = 4, .left = 2, .right = 5}, 6, 4, Op::index, 0,
     unchanged, 6, 4, {}},
    {"below the region on the last row the cursor stays",
     {.top = 1, .bottom = 3, .left = 0, .right = cols - 1}, 2, 5, Op::index, 0,
     unchanged, 2, 5, {}},
    {"above the region the cursor moves down",
     {.top = 2, .bottom = 4, .left = 0, .right = cols - 1}, 2, 1, Op::index, 0,
     unchanged, 2, 2, {}},
    {"inside the region above its bottom the cursor moves down",
     {.top = 1, .bottom = 4, .left = 0, .right = cols - 1}, 7, 2, Op::index, 0,
     unchanged, 7, 3, {}},
    {"delete lines left of the left margin does nothing",
     {.top = 1, .bottom = 4, .left = 2, .right = 5}, 1, 2, Op::delete_lines, 1,
     unchanged, 1, 2, {}},
    {"delete lines right of the right margin does nothing",
     {.top = 1, .bottom = 4, .left = 2, .right = 5}, 6, 2, Op::delete_lines, 1,
     unchanged, 6, 2, {}},
    {"delete lines outside the region does nothing",
     {.top = 1, .bottom = 4, .left = 0, .right = cols - 1}, 3, 5, Op::delete_lines, 1,
     unchanged, 3, 5, {}},
    {"delete no lines does nothing",
     full, 3, 2, Op::delete_lines, 0,
     unchanged, 3, 2, {}},
    {"delete more lines than reach the bottom margin blanks them all",
     {.top = 1, .bottom = 4, .left = 0, .right = cols - 1}, 3, 2, Op::delete_lines, 10,
     {"AAAAAAAA", "BBBBBBBB", "........", "........", "........", "FFFFFFFF"}, 0, 2, {}},
    {"delete lines within margins goes to the left margin",
     {.top = 1, .bottom = 4, .left = 2, .right = 5}, 3, 2, Op::delete_lines, 1,
     {"AAAAAAAA", "BBBBBBBB", "CCDDDDCC", "DDEEEEDD", "EE....EE", "FFFFFFFF"}, 2, 2, {}},
    {"delete two lines of the whole screen",
     full, 5, 1, Op::delete_lines, 2,
     {"AAAAAAAA", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF", "........", "........"}, 0, 1, {}},
    {"scroll up the whole screen puts rows into the scrollback",
     full, 4, 2, Op::scroll_up, 2,
     {"CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF", "........", "........"}, 4, 2, {"AAAAAAAA", "BBBBBBBB"}},
    {"scroll up more than the region's rows empties it",
     {.top = 0, .bottom = 2, .left = 0, .right = cols - 1}, 4, 5, Op::scroll_up, 9,
     {"........", "........", "........", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"}, 4, 5,
     {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC"}},
    {"scroll up a region below the top deletes its top lines",
     {.top = 2, .bottom = 4, .left = 0, .right = cols - 1}, 7, 0, Op::scroll_up, 1,
     {"AAAAAAAA", "BBBBBBBB", "DDDDDDDD", "EEEEEEEE", "........", "FFFFFFFF"}, 7, 0, {}},
    {"scroll up with a right margin only",
     {.top = 0, .bottom = 5, .left = 0, .right = 3}, 7, 0, Op::scroll_up, 1,
     {"BBBBAAAA", "CCCCBBBB", "DDDDCCCC", "EEEEDDDD", "FFFFEEEE", "....FFFF"}, 7, 0, {}},
};

// The assertions leave only this helper, so a failed operation is reported and the caller still
// compares the screen. n is ignored for index, which runs once.
void apply(Terminal& terminal, Op op, std::size_t n) {
  switch (op) {
    case Op::index:
      ASSERT_TRUE(terminal.index());
      break;
    case Op::delete_lines:
      terminal.deleteLines(n);
      break;
    case Op::scroll_up:
      ASSERT_TRUE(terminal.scrollUp(n));
      break;
  }
}

TEST(TerminalScroll, EdgeCases) {
  for (const bool alternate : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << (alternate ? " (alternate screen)" : ""));
      // A new terminal for each case, so rows scrolled into history or a region set by one case
      // cannot reach the next.
      MarkedTerminal marked(alternate);
      Terminal& terminal = marked.terminal;
      Screen& screen = terminal.screen();
      terminal.scrolling_region = c.region;
      screen.cursorAbsolute(grid::Row(c.y), grid::Column(c.x));

      apply(terminal, c.op, c.n);
      EXPECT_EQ(activeText(screen), c.after);
      // The same table serves both screens because active rows and cursor must come out alike;
      // only the history differs, and on the alternate screen it has to stay empty.
      EXPECT_EQ(historyText(screen), alternate ? Rows{} : c.history_after);
      EXPECT_EQ(screen.cursor.x, c.x_after);
      EXPECT_EQ(screen.cursor.y, c.y_after);
      EXPECT_SCREEN_INTACT(screen);
    }
  }
}

// Index and delete lines end a pending wrap; scroll up keeps it.
TEST(TerminalScroll, PendingWrap) {
  // The flag paired with each operation is the expected pending_wrap afterwards. It is set by hand
  // once the cursor is in place, so the test does not rest on what moving the cursor does to it.
  const std::pair<Op, bool> wrap_cases[] = {{Op::index, false}, {Op::delete_lines, false}, {Op::scroll_up, true}};
  for (const auto& [op, pending_after] : wrap_cases) {
    MarkedTerminal marked;
    Terminal& terminal = marked.terminal;
    Screen& screen = terminal.screen();
    screen.cursorAbsolute(grid::Row(5), grid::Column(cols - 1));
    screen.cursor.pending_wrap = true;
    apply(terminal, op, 1);
    // The number in the message tells the operations apart: 0 is index, 1 delete lines, 2 scroll
    // up.
    EXPECT_EQ(screen.cursor.pending_wrap, pending_after) << int(op);
  }
}

// Blank rows take the cursor style's background colour, whichever way the
// region scrolls.
TEST(TerminalScroll, BlankRowsTakeTheBackgroundColour) {
  struct BgCase {
    ScrollingRegion region;
    std::uint16_t y;
    Rows after;
  };
  // The four regions cover the whole screen, one from the top, one below the top and one within
  // side margins. In the last, only columns 1 to 6 of row 4 are blanked, giving E######E: the
  // cells outside the margins keep their letters and gain no colour.
  const BgCase bg_cases[] = {
      {full, 5, {"BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF", "########"}},
      {{.top = 0, .bottom = 2, .left = 0, .right = cols - 1}, 2,
       {"BBBBBBBB", "CCCCCCCC", "########", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"}},
      {{.top = 2, .bottom = 4, .left = 0, .right = cols - 1}, 4,
       {"AAAAAAAA", "BBBBBBBB", "DDDDDDDD", "EEEEEEEE", "########", "FFFFFFFF"}},
      {{.top = 2, .bottom = 4, .left = 1, .right = 6}, 4,
       {"AAAAAAAA", "BBBBBBBB", "CDDDDDDC", "DEEEEEED", "E######E", "FFFFFFFF"}},
  };
  for (const bool alternate : {false, true}) {
    for (const BgCase& c : bg_cases) {
      MarkedTerminal marked(alternate);
      Terminal& terminal = marked.terminal;
      Screen& screen = terminal.screen();
      terminal.scrolling_region = c.region;
      screen.cursorAbsolute(grid::Row(c.y), grid::Column(3));
      // The colour is set after the letters are written and the cursor is placed, and before the
      // scroll that has to use it. A blank made without it would read as '.' and fail the
      // comparison.
      screen.cursor.style.bg_color = Style::Color::fromPalette(4);
      ASSERT_TRUE(screen.manualStyleUpdate());

      ASSERT_TRUE(terminal.index());
      EXPECT_EQ(activeText(screen), c.after) << c.region.top << "-" << c.region.bottom << " " << alternate;
      EXPECT_SCREEN_INTACT(screen);
    }
  }
}

TEST(TerminalScroll, OneRowScreen) {
  for (const bool alternate : {false, true}) {
    // With a height of 1 the top and bottom rows are the same, so the row that scrolls out is the
    // one the cursor stands on, and the cursor has to end up on its blank replacement.
    MarkedTerminal marked(alternate, 1);
    Terminal& terminal = marked.terminal;
    Screen& screen = terminal.screen();
    screen.cursorAbsolute(grid::Row(0), grid::Column(4));

    ASSERT_TRUE(terminal.index());
    EXPECT_EQ(activeText(screen), Rows{"........"});
    EXPECT_EQ(historyText(screen), alternate ? Rows{} : Rows{"AAAAAAAA"});
    EXPECT_EQ(screen.cursor.x, 4);
    EXPECT_SCREEN_INTACT(screen);
  }
}

// A prompt continues on the row a line feed enters, unless it was to end
// with the line.
TEST(TerminalScroll, LineFeedCarriesThePrompt) {
  // The content numbers are those of the Content enum in TerminalSemanticPrompt.cpp: 2 is prompt
  // and 0 is output. From row 2 the line feed enters an existing row; from row 5 it enters a blank
  // one made by scrolling.
  struct PromptCase {
    std::uint16_t y;  // 5 scrolls
    bool clear_eol;
    std::uint8_t content_after;
    Row::SemanticPrompt marked;
  };
  const PromptCase prompt_cases[] = {
      {2, false, 2, Row::SemanticPrompt::prompt_continuation},
      {5, false, 2, Row::SemanticPrompt::prompt_continuation},
      {2, true, 0, Row::SemanticPrompt::none},
  };
  for (const PromptCase& c : prompt_cases) {
    MarkedTerminal marked;
    Terminal& terminal = marked.terminal;
    Screen& screen = terminal.screen();
    screen.cursorAbsolute(grid::Row(c.y), grid::Column(0));
    screen.cursor.semantic_content = 2;
    screen.cursor.semantic_content_clear_eol = c.clear_eol;

    ASSERT_TRUE(terminal.index());
    EXPECT_EQ(screen.cursor.semantic_content, c.content_after);
    EXPECT_FALSE(screen.cursor.semantic_content_clear_eol);
    // After the line feed page_row is the row just entered, so this checks the mark on the new row
    // rather than on the one the prompt began in.
    EXPECT_EQ(screen.cursor.page_row->semanticPrompt(), c.marked) << c.y;
    EXPECT_SCREEN_INTACT(screen);
  }
}

TEST(TerminalScroll, ScrollingMarksTheScreenDirty) {
  MarkedTerminal marked;
  Terminal& terminal = marked.terminal;
  Screen& screen = terminal.screen();
  screen.cursorAbsolute(grid::Row(0), grid::Column(0));
  ASSERT_TRUE(terminal.index());
  // The first line feed only moves the cursor from row 0 to row 1. The check also needs the flag
  // to be still clear after the setup, or the later EXPECT_TRUE would prove nothing about
  // scrolling.
  EXPECT_FALSE(screen.dirty);
  screen.cursorAbsolute(grid::Row(5), grid::Column(0));
  ASSERT_TRUE(terminal.index());
  EXPECT_TRUE(screen.dirty);
}

// Wide characters cut by a margin become empty before a row shifts.
TEST(TerminalScroll, ClearWideAtMargins) {
  // W wide, t spacer tail, h spacer head, n narrow, '.' empty narrow.
  struct WideCase {
    std::uint16_t left, right;
    std::string before;
    std::string after;
  };
  // In the first case the left margin 2 falls between the wide character in column 1 and its tail
  // in column 2, so both are emptied. In the second the right margin 5 separates the pair in
  // columns 5 and 6. A spacer head in the last column goes when the left margin is below 2, even
  // with the right margin at 6, and stays when the left margin is 2.
  const WideCase wide_cases[] = {
      {2, 5, "nWtnnnnh", "n..nnnnh"},  // a tail at the left margin
      {2, 5, "nnnnnWtn", "nnnnn..n"},  // a wide character at the right margin
      {0, 7, "nnnnnnnh", "nnnnnnn."},  // a spacer head at the end of a full row
      {0, 6, "nnnnnnnh", "nnnnnnn."},  // left margin below 2
      {2, 6, "nnnnnnnh", "nnnnnnnh"},
      {2, 7, "nnnnnnWt", "nnnnnnWt"},  // nothing cut
      {0, 7, "nnnnnnnW", "nnnnnnn."},  // no tail to narrow past the last column
  };
  // Turns cells back into the notation of the table. A narrow cell is split by whether it has
  // text, since a cleared half of a wide character must be empty as well as narrow.
  const auto kinds = [](std::span<const Cell> cells) {
    std::string found;
    for (const Cell& cell : cells) {
      switch (cell.wide()) {
        case Cell::Wide::narrow:
          found += cell.hasText() ? 'n' : '.';
          break;
        case Cell::Wide::wide:
          found += 'W';
          break;
        case Cell::Wide::spacer_tail:
          found += 't';
          break;
        case Cell::Wide::spacer_head:
          found += 'h';
          break;
      }
    }
    return found;
  };
  for (const WideCase& c : wide_cases) {
    MarkedTerminal marked;
    Terminal& terminal = marked.terminal;
    terminal.scrolling_region = {.top = 0, .bottom = rows - 1, .left = c.left, .right = c.right};
    Screen& screen = terminal.screen();
    Page& page = screen.cursorPage();
    // The row is the one markRows left the cursor on. All eight of its cells are overwritten
    // directly, which allows layouts such as a wide character in the last column with no tail.
    Row& row = *screen.cursor.page_row;
    const std::span<Cell> cells = page.getCells(row);
    for (std::size_t x = 0; x < cols; ++x) {
      const char kind = c.before[x];
      cells[x].setCodepoint(kind == 'W' || kind == 'n' ? U'x' : 0);
      cells[x].setWide(kind == 'W'   ? Cell::Wide::wide
                       : kind == 't' ? Cell::Wide::spacer_tail
                       : kind == 'h' ? Cell::Wide::spacer_head
                                     : Cell::Wide::narrow);
    }
    // The wide character carries a grapheme, which must go with it.
    const std::size_t wide_x = c.before.find('W');
    if (wide_x != std::string::npos) {
      ASSERT_TRUE(page.appendGrapheme(row, cells[wide_x], U'\u0301'));
    }

    terminal.clearWideAtMargins(page, row);
    EXPECT_EQ(kinds(cells), c.after) << c.before << " " << c.left << "-" << c.right;
    // The row's grapheme flag must follow the wide character: of these cases only the uncut pair
    // in columns 6 and 7 keeps it set. Rows that had no wide character never got a grapheme.
    EXPECT_EQ(row.grapheme(), c.after.find('W') != std::string::npos) << c.before;
    EXPECT_SCREEN_INTACT(screen);
  }
}

// A row copy into a page that cannot grow ends delete lines early, logged;
// the screen stays consistent and the cursor goes to the left margin.
TEST(TerminalScroll, DeleteLinesEndsEarlyWhenAPageCannotGrow) {
  // 1000 columns: 47 rows a page. Row 49 (second page) has far more styles
  // than a standard page holds; deleting 3 lines at row 46 copies it into
  // the first page, which must grow past a standard block.
  const auto build = [](Allocator& allocator) {
    // build runs twice, first to count its allocations and then on the failing allocator, so it
    // has to allocate the same way both times.
    Terminal terminal = *Terminal::init(allocator, {.cols = 1000, .rows = 60});
    Screen& screen = terminal.screen();
    for (std::uint16_t x = 0; x < 1000; ++x) {
      screen.cursorAbsolute(grid::Row(49), grid::Column(x));
      // Two colour bytes together hold x, which keeps all 1000 styles distinct: column 44 gives
      // 44, 0 and column 300 gives 44, 1.
      screen.cursor.style = foreground({std::uint8_t(x), std::uint8_t(x >> 8), 2});
      EXPECT_TRUE(screen.manualStyleUpdate());
      EXPECT_TRUE(writeAtCursor(screen, U'S'));
    }
    screen.cursor.style = {};
    EXPECT_TRUE(screen.manualStyleUpdate());
    screen.cursorAbsolute(grid::Row(50), grid::Column(999));
    EXPECT_TRUE(writeAtCursor(screen, U'R'));
    // Row 46 is the last of the first page. Deleting 3 lines here first copies row 49 onto it and
    // would then copy row 50 onto row 47, so the R in row 50 shows whether the work stopped after
    // the failure.
    screen.cursorAbsolute(grid::Row(46), grid::Column(5));
    return terminal;
  };
  const std::size_t allocations = allocationsOf(build);
  // The build uses up exactly the counted allocations, so the first one that deleteLines asks for
  // fails, and so do those after it.
  FailingAllocator allocator(allocations + 1, true);
  Terminal terminal = build(allocator);
  LogCapture log;
  terminal.deleteLines(3);
  EXPECT_THAT(log.lines(),
              ::testing::Contains("error(terminal): deleteLines increaseCapacity error err=error.OutOfMemory"));
  Screen& screen = terminal.screen();
  EXPECT_EQ(screen.cursor.x, 0);
  EXPECT_EQ(screen.cursor.y, 46);
  EXPECT_SCREEN_INTACT(screen);
  // The rows after the failed copy did not move.
  EXPECT_EQ(readActive(screen, 999, 47).text, U"");
  EXPECT_EQ(readActive(screen, 999, 50).text, U"R");
}

TEST(TerminalScroll, DeleteLinesWithoutAPinLogsAndDoesNothing) {
  // Every tracked pin the pools can give is held, and the allocator fails.
  const auto build = [](Allocator& allocator) { return *Terminal::init(allocator, {.cols = cols, .rows = rows}); };
  FailingAllocator allocator(allocationsOf(build) + 1, true);
  Terminal terminal = build(allocator);
  Screen& screen = terminal.screen();
  // The allocator already refuses new memory here, so the marking has to manage with what the
  // build obtained; otherwise its own assertion fails.
  markRows(screen);
  // Declared after terminal, so the pins are destroyed before the terminal they came from. The
  // vector's own storage comes from the standard allocator and is not affected by the failing one.
  std::vector<TrackedPin> held;
  while (Result<TrackedPin> pin = screen.pages.trackPin(*screen.cursor.pin)) held.push_back(std::move(*pin));
  screen.cursorAbsolute(grid::Row(2), grid::Column(3));

  LogCapture log;
  terminal.deleteLines(1);
  // Exactly one line may be logged: deleteLines has to stop at the missing pin and not go on to
  // report further errors. The cursor still goes to the left margin, as the check of x below
  // shows.
  EXPECT_THAT(log.lines(), ::testing::ElementsAre("error(terminal): deleteLines trackPin error err=error.OutOfMemory"));
  EXPECT_EQ(activeText(screen)[2], "CCCCCCCC");
  EXPECT_EQ(screen.cursor.x, 0);
  EXPECT_SCREEN_INTACT(screen);
}


// A row with more styles than a standard page holds moves up across a page
// boundary: the page above grows for it, and the region shifts fully with
// every style intact. 1000 columns: 47 rows a page, so active row 47 is the
// second page's first row.
TEST(TerminalScroll, RowsMovingUpGrowThePageAbove) {
  constexpr std::uint16_t wide = 1000;
  constexpr std::uint16_t tall = 60;
  constexpr std::uint16_t styled_row = 47;
  struct Case {
    const char* name;
    bool alternate;
    std::uint16_t top;
    std::uint16_t bottom;
  };
  const Case cases[] = {
      {"full-width region below the top", false, 10, 55},
      {"scrolling without scrollback", true, 0, tall - 1},
  };
  const auto style_of = [](std::uint16_t x) { return foreground({std::uint8_t(x), std::uint8_t(x >> 8), 7}); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingAllocator allocator;
    Terminal terminal = *Terminal::init(allocator, {.cols = wide, .rows = tall});
    if (c.alternate) {
      ASSERT_TRUE(terminal.selectScreen(ScreenKey::alternate));
    }
    Screen& screen = terminal.screen();
    // Column 0 of every row holds its own mark; every other cell of the
    // styled row has a style of its own.
    std::vector<std::u32string> marks;
    // The marks run from '0' to 'k' over the 60 rows, so each row is told apart by a single narrow
    // character. marks doubles as the model of column 0 that the shifts below are replayed on.
    for (std::uint16_t y = 0; y < tall; ++y) {
      screen.cursorAbsolute(grid::Row(y), grid::Column(0));
      ASSERT_TRUE(writeAtCursor(screen, U'0' + y));
      marks.push_back(std::u32string(1, U'0' + y));
    }
    for (std::uint16_t x = 1; x < wide; ++x) {
      screen.cursorAbsolute(grid::Row(styled_row), grid::Column(x));
      screen.cursor.style = style_of(x);
      ASSERT_TRUE(screen.manualStyleUpdate());
      ASSERT_TRUE(writeAtCursor(screen, U'S'));
    }
    // Back to the default style, so that the rows blanked by the scrolls below are plain.
    screen.cursor.style = {};
    ASSERT_TRUE(screen.manualStyleUpdate());
    terminal.scrolling_region = {.top = c.top, .bottom = c.bottom, .left = 0, .right = wide - 1};

    // Three scrolls, with the styled row arriving at 46, 45 and 44. The first takes it across the
    // page boundary; the other two move it within the page that has grown.
    for (std::uint16_t styled_at = styled_row - 1; styled_at > styled_row - 4; --styled_at) {
      SCOPED_TRACE(::testing::Message() << "styled row now at " << styled_at);
      screen.cursorAbsolute(grid::Row(c.bottom), grid::Column(5));
      ASSERT_TRUE(terminal.index());
      ASSERT_SCREEN_INTACT(screen);
      EXPECT_EQ(screen.cursor.x, 5);
      EXPECT_EQ(screen.cursor.y, c.bottom);
      // Replays the scroll on the model. With top 10 and bottom 55, erasing entry 10 pulls the
      // later ones up by one, and inserting an empty entry at 55 pushes those below the region
      // back to their places.
      marks.erase(marks.begin() + c.top);
      marks.insert(marks.begin() + c.bottom, U"");
      std::vector<std::u32string> found;
      for (std::uint16_t y = 0; y < tall; ++y) found.push_back(readActive(screen, 0, y).text);
      EXPECT_EQ(found, marks);
      for (std::uint16_t x = 1; x < wide; ++x) {
        ASSERT_EQ(readActive(screen, x, styled_at), (CellContent{.text = U"S", .style = style_of(x), .link = {}})) << x;
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
