// Erase in display and erase in line, as tables of a small grid before and
// after, plus the scrollback variants and a terminal whose rows span pages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::LogCapture;
using Rows = std::vector<std::string>;

// The tables spell the grid out as text: a row is a string of 8 characters and a screen a list of
// 4 such strings. Changing either constant means rewriting those expectations.
constexpr std::uint16_t cols = 8;
constexpr std::uint16_t rows = 4;

// A row as one character a cell: its letter, '.' when it shows nothing.
std::string rowText(const Screen& screen, point::Tag tag, std::uint32_t y) {
  // The row number is relative to the tag: 0 is the oldest history row for history and the top
  // visible row for active. The row must exist, since the pin is read without a check.
  const Pin pin = *screen.pages.pin({tag, 0, y});
  std::string line;
  for (std::uint16_t x = 0; x < screen.cols(); ++x) {
    const std::u32string text = readCell(pin.node->page, pin.y, x).text;
    // Keeps just the first code point, narrowed to a char, which is enough for the ASCII letters
    // these tests compare.
    line += text.empty() ? '.' : char(text.front());
  }
  return line;
}

Rows activeText(const Screen& screen) {
  Rows found;
  for (std::uint32_t y = 0; y < screen.rows(); ++y) found.push_back(rowText(screen, point::Tag::active, y));
  return found;
}

// The total counts the active area too, so what remains after taking away the screen's rows is the
// scrollback.
std::uint64_t historyRows(const Screen& screen) { return screen.pages.total_rows - screen.rows(); }

// Every cell of active row y holds the letter of its row: A, B, C, ...
void markRows(Screen& screen, std::uint16_t first = 0) {
  // The cursor is placed anew for each cell, so nothing depends on how a write advances it, and it
  // ends on the last cell. Tests that care about its position move it afterwards. Letters repeat
  // after 26 rows: row 26 is A again. A failed assert leaves this helper but does not stop the
  // calling test.
  for (std::uint16_t y = first; y < screen.rows(); ++y) {
    for (std::uint16_t x = 0; x < screen.cols(); ++x) {
      screen.cursorAbsolute(grid::Row(y), grid::Column(x));
      ASSERT_TRUE(writeAtCursor(screen, U'A' + y % 26));
    }
  }
}

struct MarkedTerminal {
  explicit MarkedTerminal(std::uint16_t width = cols, std::uint16_t height = rows)
      : terminal(*Terminal::init(allocator, {.cols = width, .rows = height})) {
    markRows(terminal.screen());
  }
  Screen& screen() { return terminal.screen(); }

  // Has to be declared before the terminal: members are built in this order and destroyed in
  // reverse, so the allocator exists before init uses it and outlives the terminal.
  CountingAllocator allocator;
  Terminal terminal;
};

struct DisplayCase {
  const char* description;
  EraseDisplay mode;
  std::uint16_t x, y;
  Rows after;
};

class EraseDisplayTable : public ::testing::TestWithParam<DisplayCase> {};

// Each case starts from a freshly marked grid, A to D from the top. Besides the text, the cursor
// must be where it was, since erasing does not move it.
TEST_P(EraseDisplayTable, ErasesTheRowsOfItsMode) {
  const DisplayCase& test = GetParam();
  MarkedTerminal marked;
  moveCursor(marked.terminal, test.x, test.y);
  marked.terminal.eraseDisplay(test.mode, false);
  EXPECT_EQ(activeText(marked.screen()), test.after);
  EXPECT_EQ(marked.screen().cursor.x, test.x);
  EXPECT_EQ(marked.screen().cursor.y, test.y);
  EXPECT_SCREEN_INTACT(marked.screen());
}

// The cursor's own column is erased in both directions. Below from (3, 1) keeps columns 0 to 2 of
// its row, while above from (3, 2) clears columns 0 to 3 and leaves four letters. On the last or
// first row there are no further rows to clear, so eraseLine does all the work.
INSTANTIATE_TEST_SUITE_P(
    Modes, EraseDisplayTable,
    ::testing::Values(
        DisplayCase{"below erases from the cursor to the end", EraseDisplay::below, 3, 1,
                    {"AAAAAAAA", "BBB.....", "........", "........"}},
        DisplayCase{"below on the last row erases only its right part", EraseDisplay::below, 3, 3,
                    {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDD....."}},
        DisplayCase{"above erases from the top to the cursor", EraseDisplay::above, 3, 2,
                    {"........", "........", "....CCCC", "DDDDDDDD"}},
        DisplayCase{"above on the first row erases only its left part", EraseDisplay::above, 3, 0,
                    {"....AAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD"}},
        DisplayCase{"complete erases everything", EraseDisplay::complete, 5, 2,
                    {"........", "........", "........", "........"}},
        DisplayCase{"scrollback leaves the active area alone", EraseDisplay::scrollback, 5, 2,
                    {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD"}}),
    [](const auto& info) { return caseName(info.param.description); });

// The cursor is put on row 1, and the expected text is for that row alone; the test requires the
// rows around it to stay untouched.
struct LineCase {
  const char* description;
  EraseLine mode;
  std::uint16_t x;
  std::string after;
};

class EraseLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(EraseLineTable, ErasesTheColumnsOfItsMode) {
  const LineCase& test = GetParam();
  MarkedTerminal marked;
  moveCursor(marked.terminal, test.x, 1);
  marked.terminal.eraseLine(test.mode, false);
  EXPECT_EQ(activeText(marked.screen()), (Rows{"AAAAAAAA", test.after, "CCCCCCCC", "DDDDDDDD"}));
  EXPECT_SCREEN_INTACT(marked.screen());
}

// Left includes the cursor's column, so at column 7 the range ends at 8 and covers the whole row.
// Right from column 0 covers the whole row too, and there is no cell before it to look back to.
INSTANTIATE_TEST_SUITE_P(Modes, EraseLineTable,
                         ::testing::Values(LineCase{"right from the cursor", EraseLine::right, 3, "BBB....."},
                                           LineCase{"right from the first column", EraseLine::right, 0, "........"},
                                           LineCase{"left up to the cursor", EraseLine::left, 3, "....BBBB"},
                                           LineCase{"left at the last column", EraseLine::left, 7, "........"},
                                           LineCase{"complete", EraseLine::complete, 3, "........"}),
                         [](const auto& info) { return caseName(info.param.description); });

// This mode returns from inside the switch, before the shared steps that clear the pending wrap,
// mark the row dirty and clear cells. The log line is its only effect.
TEST(EraseLine, RightUnlessPendingWrapChangesNothingAndIsLogged) {
  LogCapture log;
  MarkedTerminal marked;
  moveCursor(marked.terminal, 3, 1);
  marked.terminal.eraseLine(EraseLine::right_unless_pending_wrap, false);
  EXPECT_EQ(activeText(marked.screen())[1], "BBBBBBBB");
  EXPECT_THAT(log.lines(),
              ::testing::ElementsAre("error(terminal): unimplemented erase line mode: .right_unless_pending_wrap"));
}

// "a", a wide character and "b" at the start of row 0.
struct WideCase {
  const char* description;
  EraseLine mode;
  std::uint16_t x;
  // Columns 0 to 3: the letter a, the two halves of the wide character, then b.
  std::vector<CellContent> first_cells;
};

class EraseLineWide : public ::testing::TestWithParam<WideCase> {};

TEST_P(EraseLineWide, ErasesTheWholeCharacter) {
  const WideCase& test = GetParam();
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows});
  printChecked(terminal, U"a\u4F60b");
  moveCursor(terminal, test.x, 0);
  terminal.eraseLine(test.mode, false);
  const std::vector<CellContent> row = activeRow(terminal.screen(), 0);
  EXPECT_EQ(std::vector(row.begin(), row.begin() + 4), test.first_cells);
  EXPECT_SCREEN_INTACT(terminal.screen());
}

// Either half gives the same result. Right from column 2 finds the right half and starts at 1.
// Left from column 1 finds the wide cell and ends at 1 + 2 = 3, and left from column 2 ends at 2 +
// 1 = 3, so b in column 3 survives.
INSTANTIATE_TEST_SUITE_P(
    Halves, EraseLineWide,
    ::testing::Values(
        WideCase{"right from the right half", EraseLine::right, 2, {narrow(U"a"), narrow(), narrow(), narrow()}},
        WideCase{"right from the left half", EraseLine::right, 1, {narrow(U"a"), narrow(), narrow(), narrow()}},
        WideCase{"left to the left half", EraseLine::left, 1, {narrow(), narrow(), narrow(), narrow(U"b")}},
        WideCase{"left to the right half", EraseLine::left, 2, {narrow(), narrow(), narrow(), narrow(U"b")}}),
    [](const auto& info) { return caseName(info.param.description); });

TEST(EraseLine, RightOnASoftWrappedRowUnlinksTheNextRow) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows});
  // Ten letters on eight columns: abcdefgh fills row 0 and ij continues on row 1, which sets the
  // wrap flag on the first row and the continuation flag on the second.
  printChecked(terminal, U"abcdefghij");
  ASSERT_TRUE(activeRowWord(terminal.screen(), 0).wrap());
  ASSERT_TRUE(activeRowWord(terminal.screen(), 1).cont());
  moveCursor(terminal, 4, 0);
  terminal.eraseLine(EraseLine::right, false);
  // Erasing to the right removes the end of the row that led into the next one, so both flags must
  // go together through cursorResetWrap. The text of the next row is not part of the erase and
  // stays.
  EXPECT_FALSE(activeRowWord(terminal.screen(), 0).wrap());
  EXPECT_FALSE(activeRowWord(terminal.screen(), 1).cont());
  EXPECT_EQ(activeText(terminal.screen())[1], "ij......");
  EXPECT_SCREEN_INTACT(terminal.screen());
}

TEST(EraseLine, ClearsThePendingWrap) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows});
  // Exactly eight letters fill the row without starting another, which leaves the wrap pending.
  // Complete mode does not touch the flag in its own branch, so this covers the clearing after the
  // switch.
  printChecked(terminal, U"abcdefgh");
  ASSERT_TRUE(terminal.screen().cursor.pending_wrap);
  terminal.eraseLine(EraseLine::complete, false);
  EXPECT_FALSE(terminal.screen().cursor.pending_wrap);
  EXPECT_SCREEN_INTACT(terminal.screen());
}

// Row 1 is "pq" protected between unprotected letters: "ab" "pq" "cd".
struct ProtectionCase {
  // An erase keeps protected cells when it is selective or when the screen is in iso mode, so
  // either one is enough. With dec or off, a plain erase removes them.
  const char* description;
  ProtectedMode screen_mode;
  bool selective;
  bool kept;
};

class ErasesAndProtection : public ::testing::TestWithParam<ProtectionCase> {};

void printProtectedRow(Terminal& terminal) {
  moveCursor(terminal, 0, 1);
  printChecked(terminal, U"ab");
  // The flag on the cursor applies to the characters printed while it is set, so only p and q, in
  // columns 2 and 3, become protected.
  terminal.screen().cursor.protected_ = true;
  printChecked(terminal, U"pq");
  terminal.screen().cursor.protected_ = false;
  printChecked(terminal, U"cd");
}

TEST_P(ErasesAndProtection, KeepProtectedCellsOnlyWhenAskedOrInIsoMode) {
  const ProtectionCase& test = GetParam();
  const std::string kept = test.kept ? "..pq...." : "........";
  // The order matters to the loop below, which picks the cursor's column by index: the third entry
  // erases above and needs the cursor at the end of the row.
  const auto erases = std::vector<std::function<void(Terminal&)>>{
      [&](Terminal& terminal) { terminal.eraseDisplay(EraseDisplay::complete, test.selective); },
      [&](Terminal& terminal) { terminal.eraseDisplay(EraseDisplay::below, test.selective); },
      [&](Terminal& terminal) { terminal.eraseDisplay(EraseDisplay::above, test.selective); },
      [&](Terminal& terminal) { terminal.eraseLine(EraseLine::complete, test.selective); },
  };
  // Each erase gets a new terminal, because the one before has already removed the unprotected
  // letters.
  for (std::size_t index = 0; index < erases.size(); ++index) {
    CountingAllocator allocator;
    Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows});
    terminal.screen().protected_mode = test.screen_mode;
    printProtectedRow(terminal);
    // The cursor on the row's start or end, so that below and above cover it whole.
    moveCursor(terminal, index == 2 ? cols - 1 : 0, 1);
    erases[index](terminal);
    EXPECT_EQ(activeText(terminal.screen())[1], kept) << "erase " << index;
    EXPECT_SCREEN_INTACT(terminal.screen());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ErasesAndProtection,
    ::testing::Values(ProtectionCase{"selective in dec mode", ProtectedMode::dec, true, true},
                      ProtectionCase{"plain in dec mode", ProtectedMode::dec, false, false},
                      ProtectionCase{"plain in iso mode", ProtectedMode::iso, false, true},
                      ProtectionCase{"selective with protection off", ProtectedMode::off, true, true},
                      ProtectionCase{"plain with protection off", ProtectedMode::off, false, false}),
    [](const auto& info) { return caseName(info.param.description); });

// The complete erase looks at the last active row to decide whether to save the screen, so that is
// the row to mark.
void markBottomAsPrompt(Screen& screen) {
  const Pin bottom = *screen.pages.pin({point::Tag::active, 0, screen.rows() - 1u});
  bottom.node->page.getRow(bottom.y).setSemanticPrompt(Row::SemanticPrompt::prompt);
}

TEST(EraseDisplay, CompleteUnderAPromptKeepsTheScreenInTheScrollback) {
  MarkedTerminal marked;
  markBottomAsPrompt(marked.screen());
  marked.terminal.eraseDisplay(EraseDisplay::complete, false);
  // The history must hold all four rows before the loop reads them, because rowText reads the pin
  // without a check.
  ASSERT_EQ(historyRows(marked.screen()), rows);
  for (std::uint32_t y = 0; y < rows; ++y) {
    EXPECT_EQ(rowText(marked.screen(), point::Tag::history, y), std::string(cols, char('A' + y)));
  }
  EXPECT_EQ(activeText(marked.screen()), Rows(rows, "........"));
  // The two flags come from different steps: dirty is set once the scroll into the history has
  // succeeded, screen_clear_dirty at the end of every complete erase.
  EXPECT_TRUE(marked.screen().dirty);
  EXPECT_TRUE(marked.terminal.screen_clear_dirty);
  EXPECT_SCREEN_INTACT(marked.screen());
}

TEST(EraseDisplay, CompleteOnTheAlternateScreenNeverKeepsAnything) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows});
  // The switch comes first because screen() gives the active screen: the letters and the prompt
  // mark must land on the alternate one. With the mark in place, the screen's key is all that
  // keeps the rows out of the history.
  ASSERT_TRUE(terminal.selectScreen(ScreenKey::alternate));
  markRows(terminal.screen());
  markBottomAsPrompt(terminal.screen());
  terminal.eraseDisplay(EraseDisplay::complete, false);
  EXPECT_EQ(historyRows(terminal.screen()), 0u);
  EXPECT_EQ(activeText(terminal.screen()), Rows(rows, "........"));
  EXPECT_SCREEN_INTACT(terminal.screen());
}

// Rows above first_blank_row hold letters and the rest are erased before the scroll. rows_added is
// how far the history should grow.
struct ScrollClearCase {
  const char* description;
  std::uint16_t first_blank_row;  // rows from here down are blank
  std::uint64_t rows_added;
};

class ScrollComplete : public ::testing::TestWithParam<ScrollClearCase> {};

TEST_P(ScrollComplete, AddsNoMoreBlankRowsThanNeeded) {
  const ScrollClearCase& test = GetParam();
  CountingAllocator allocator;
  // With 24 rows the letters run from A to X without repeating, so each history row can be told
  // apart by its letter.
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = 24});
  Screen& screen = terminal.screen();
  markRows(screen);
  for (std::uint16_t y = test.first_blank_row; y < screen.rows(); ++y) {
    moveCursor(terminal, 0, y);
    terminal.eraseLine(EraseLine::complete, false);
  }
  moveCursor(terminal, 0, 0);
  terminal.eraseDisplay(EraseDisplay::scroll_complete, false);
  EXPECT_EQ(historyRows(screen), test.rows_added);
  for (std::uint32_t y = 0; y < test.rows_added && y < test.first_blank_row; ++y) {
    EXPECT_EQ(rowText(screen, point::Tag::history, y), std::string(cols, char('A' + y)));
  }
  EXPECT_EQ(activeText(screen), Rows(24, "........"));
  // A successful scroll clear does not set this flag, but the fallback to a complete erase does.
  // The check therefore also shows that the fallback was not taken.
  EXPECT_FALSE(terminal.screen_clear_dirty);
  EXPECT_SCREEN_INTACT(screen);
}

// The rows down to the last one with content are moved: three for content in rows 0 to 2, all 24
// when the last row has text, and none for a blank screen.
INSTANTIATE_TEST_SUITE_P(Content, ScrollComplete,
                         ::testing::Values(ScrollClearCase{"top three rows", 3, 3},
                                           ScrollClearCase{"content on the last row", 24, 24},
                                           ScrollClearCase{"nothing to keep", 0, 0}),
                         [](const auto& info) { return caseName(info.param.description); });

TEST(EraseDisplay, ScrollbackRemovesTheHistoryOnly) {
  MarkedTerminal marked;
  Terminal& terminal = marked.terminal;
  // The cursor has to be on the last row, where each index scrolls the screen by one and so adds
  // one row to the history, ten in all.
  moveCursor(terminal, 0, rows - 1);
  for (int line = 0; line < 10; ++line) ASSERT_TRUE(terminal.index());
  // Scrolling has moved the letters up, so the active rows are marked again to give the final
  // comparison a known text.
  markRows(marked.screen());
  moveCursor(terminal, 2, 1);
  ASSERT_EQ(historyRows(marked.screen()), 10u);
  terminal.eraseDisplay(EraseDisplay::scrollback, false);
  EXPECT_EQ(historyRows(marked.screen()), 0u);
  EXPECT_EQ(activeText(marked.screen()), (Rows{"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD"}));
  EXPECT_EQ(marked.screen().cursor.x, 2);
  EXPECT_EQ(marked.screen().cursor.y, 1);
  EXPECT_SCREEN_INTACT(marked.screen());
}

// 1000 columns leave 47 rows to a page: 100 rows take three pages.
TEST(EraseDisplay, AcrossPages) {
  for (const EraseDisplay mode : {EraseDisplay::below, EraseDisplay::above, EraseDisplay::complete}) {
    MarkedTerminal marked(1000, 100);
    // Guards the assumption the test rests on. With 47 rows to a page, row 60 is row 13 of the
    // second page, so there are whole pages before and after the cursor's page.
    ASSERT_EQ(marked.screen().pages.first->page.size.rows, 47);
    moveCursor(marked.terminal, 500, 60);
    marked.terminal.eraseDisplay(mode, false);
    ASSERT_SCREEN_INTACT(marked.screen());
    const Rows after = activeText(marked.screen());
    for (std::uint32_t y = 0; y < 100; ++y) {
      const std::string full(1000, char('A' + y % 26));
      const std::string blank(1000, '.');
      std::string expected = blank;
      // The cursor is at column 500. Below keeps the 500 columns before it, and above clears 501
      // because the cursor's own column is included. Complete matches neither condition and
      // expects blanks everywhere.
      if (mode == EraseDisplay::below) expected = y < 60 ? full : y == 60 ? full.substr(0, 500) + blank.substr(500) : blank;
      if (mode == EraseDisplay::above) expected = y > 60 ? full : y == 60 ? blank.substr(0, 501) + full.substr(501) : blank;
      EXPECT_EQ(after[y], expected) << "row " << y;
    }
  }
}

TEST(EraseDisplay, ScrollbackSpanningWholePagesGoesBackToThePool) {
  MarkedTerminal marked(1000, 50);
  Terminal& terminal = marked.terminal;
  moveCursor(terminal, 0, 49);
  for (int line = 0; line < 200; ++line) ASSERT_TRUE(terminal.index());
  // Counted after the history has been built, so that the comparison below covers the erase alone:
  // it must not ask the allocator for anything new.
  const std::size_t allocations = marked.allocator.allocations;
  terminal.eraseDisplay(EraseDisplay::scrollback, false);
  EXPECT_EQ(historyRows(marked.screen()), 0u);
  EXPECT_EQ(marked.screen().pages.total_rows, 50u);
  EXPECT_EQ(marked.allocator.allocations, allocations);
  // The cursor keeps its screen row even though the pages above it are gone; eraseDisplay reloads
  // it after removing them.
  EXPECT_EQ(marked.screen().cursor.y, 49);
  EXPECT_SCREEN_INTACT(marked.screen());
}

TEST(EraseModes, TextForms) {
  EXPECT_EQ(fmt::format("{}", enumText(EraseDisplay::scroll_complete)), ".scroll_complete");
  EXPECT_EQ(fmt::format("{}", enumText(EraseDisplay::scrollback)), ".scrollback");
  EXPECT_EQ(fmt::format("{}", enumText(EraseLine::left)), ".left");
  // A value that names no enumerator still has a text form, made from its number, so logging a bad
  // mode gives a readable line.
  EXPECT_EQ(fmt::format("{}", enumText(EraseDisplay(7))), "@enumFromInt(7)");
}

}  // namespace
}  // namespace nimbrel::terminal
