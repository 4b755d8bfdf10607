/*
 * Drives Terminal::resize through a StreamTerminal and checks what it leaves behind: tab stops,
 * scrolling region, reflowed text, cursors and dirty flags. A typical test feeds text and escape
 * sequences, resizes, has ASSERT_SCREEN_INTACT look for broken structure and then compares rows or
 * cursor fields. The out-of-memory test first counts the allocations of a successful resize, then
 * repeats the same setup once per allocation with that one failing, so it relies on the setup
 * allocating the same number of times in each run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/TestResize.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

// Looks only at columns below the terminal's current width, so a stop kept beyond the right edge
// would not show up here.
std::vector<std::uint16_t> stopsOf(const Terminal& terminal) {
  std::vector<std::uint16_t> stops;
  for (std::uint16_t x = 0; x < terminal.cols; ++x) {
    if (terminal.tabstops.get(x)) stops.push_back(x);
  }
  return stops;
}

TEST(TerminalResize, TheSameSizeChangesNothing) {
  StreamTerminal t(10, 4);
  Terminal& terminal = *t.terminal;
  // Cleared by hand, so that a set flag after the call can only come from resize, which returns
  // early when both dimensions match.
  t.screen().dirty = false;
  ASSERT_TRUE(terminal.resize(10, 4));
  EXPECT_FALSE(terminal.screen_clear_dirty);
  EXPECT_FALSE(t.screen().dirty);
}

TEST(TerminalResize, TabStopsAreRebuiltForANewWidthOnly) {
  struct Case {
    std::uint16_t cols;
    std::vector<std::uint16_t> stops;
  };
  // Default stops lie at multiples of 8, but not in the last column: with 9 columns, column 8 is
  // the last and the list is empty; with 10 columns, column 8 gets its stop.
  for (const Case& c : {Case{80, {8, 16, 24, 32, 40, 48, 56, 64, 72}}, Case{9, {}}, Case{10, {8}}}) {
    SCOPED_TRACE(c.cols);
    StreamTerminal t(20, 4);
    ASSERT_TRUE(t.terminal->resize(c.cols, 4));
    EXPECT_EQ(stopsOf(*t.terminal), c.stops);
    // The region is reset to the whole new grid, with inclusive bounds: 4 rows give a bottom of 3,
    // and 80 columns give a right margin of 79.
    EXPECT_EQ(t.terminal->scrolling_region, (ScrollingRegion{0, 3, 0, std::uint16_t(c.cols - 1u)}));
    EXPECT_TRUE(t.terminal->screen_clear_dirty);
  }
  // Only the rows: the stops a program set and cleared stay.
  StreamTerminal t(20, 4);
  // A 20-column terminal starts with stops at 8 and 16. Adding 3 and removing 8 leaves 3 and 16, a
  // set that a rebuild would not produce.
  t.terminal->tabstops.set(3);
  t.terminal->tabstops.unset(8);
  ASSERT_TRUE(t.terminal->resize(20, 9));
  EXPECT_EQ(stopsOf(*t.terminal), (std::vector<std::uint16_t>{3, 16}));
}

TEST(TerminalResize, ThePrimaryScreenReflowsWithWraparoundAndTheAlternateNever) {
  for (const bool wraparound : {true, false}) {
    SCOPED_TRACE(wraparound);
    StreamTerminal t(10, 4);
    // Fills the 10-column row exactly. At 5 columns it either reflows into two rows or is cut
    // after "abcde", depending on the wraparound mode that resize hands to the primary screen.
    t.feed("abcdefghij\r\n");
    if (!wraparound) t.feed("\x1b[?7l");
    ASSERT_TRUE(t.terminal->resize(5, 4));
    ASSERT_SCREEN_INTACT(t.screen());
    const std::vector<std::u32string> rows = {rowText(t.screen(), 0), rowText(t.screen(), 1)};
    const std::vector<std::u32string> expected =
        wraparound ? std::vector<std::u32string>{U"abcde", U"fghij"} : std::vector<std::u32string>{U"abcde", U""};
    EXPECT_EQ(rows, expected);
  }
  StreamTerminal t(10, 4);
  // From here t.screen() is the alternate screen. Wraparound is still on, yet the row is cut,
  // because resize passes false for this screen whatever the mode says.
  t.feed("\x1b[?1049habcdefghij");
  ASSERT_TRUE(t.terminal->resize(5, 4));
  ASSERT_SCREEN_INTACT(t.screen());
  EXPECT_EQ(rowText(t.screen(), 0), U"abcde");
  EXPECT_EQ(rowText(t.screen(), 1), U"");
  EXPECT_EQ(t.screen().cols(), 5);
  // The primary screen is resized as well while it is not the one shown.
  EXPECT_EQ(t.terminal->screens.get(ScreenKey::primary)->cols(), 5);
}

// The cursor stands on the second line of a two-line prompt.
TEST(TerminalResize, APromptTheShellRedrawsIsBlankedFirst) {
  struct Case {
    Screen::PromptRedraw redraw;
    std::vector<std::u32string> rows;
  };
  const std::vector<Case> cases = {
      {Screen::PromptRedraw::last, {U"out", U"p1", U""}},
      {Screen::PromptRedraw::none, {U"out", U"p1", U"p2"}},
      {Screen::PromptRedraw::all, {U"out", U"", U""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.redraw));
    StreamTerminal t(10, 4);
    t.feed("out\r\np1\r\np2");
    Screen& screen = t.screen();
    // The prompt marks are set by hand instead of by escape sequences: row 1 starts the prompt and
    // row 2, where the cursor stands, continues it. That is what lets the redraw setting tell the
    // last prompt line from the whole prompt.
    screen.pages.pin({point::Tag::active, 0, 1})->node->page.getRow(1).setSemanticPrompt(Row::SemanticPrompt::prompt);
    screen.cursor.page_row->setSemanticPrompt(Row::SemanticPrompt::prompt_continuation);
    screen.cursor.semantic_content = 1;
    t.terminal->shell_redraws_prompt = c.redraw;
    // Only the width changes, and it grows, so no text has to wrap and a blank row can only come
    // from the prompt being cleared.
    ASSERT_TRUE(t.terminal->resize(12, 4));
    ASSERT_SCREEN_INTACT(screen);
    EXPECT_EQ((std::vector<std::u32string>{rowText(screen, 0), rowText(screen, 1), rowText(screen, 2)}), c.rows);
  }
}

TEST(TerminalResize, ASavedCursorFollowsItsCell) {
  struct Case {
    const char* reason;
    std::uint16_t cols;
    std::uint16_t x;
    std::uint16_t y;
    bool pending_wrap;
  };
  // Saved on "x" at column 9 of a 10-column row, its wrap pending.
  const std::vector<Case> cases = {
      {"wider: the pending wrap becomes a move right", 20, 10, 0, false},
      {"narrower: on its cell, still pending", 5, 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    StreamTerminal t(10, 4);
    // ESC 7 saves the cursor. The literal is split because "\x1b7" would be read as one longer hex
    // escape. The line feed then moves the live cursor away, so the checks cannot pass by reading
    // its position.
    t.feed("abcdefghix\x1b" "7\r\n");
    ASSERT_TRUE(t.screen().saved_cursor->pending_wrap);
    ASSERT_TRUE(t.terminal->resize(c.cols, 4));
    ASSERT_SCREEN_INTACT(t.screen());
    // At 20 columns there is room after "x", so the saved cursor moves to column 10. At 5 columns
    // the text becomes "abcde" and "fghix", which puts "x" in column 4 of row 1, again the last
    // column.
    const SavedCursor& saved = *t.screen().saved_cursor;
    EXPECT_EQ(saved.x, c.x);
    EXPECT_EQ(saved.y, c.y);
    EXPECT_EQ(saved.pending_wrap, c.pending_wrap);
  }
}

TEST(TerminalResize, AScreenWithoutScrollbackKeepsNoHistory) {
  StreamTerminal t(10, 6);
  t.feed("\x1b[?1049h1\r\n2\r\n3\r\n4\r\n5\r\n6");
  ASSERT_TRUE(t.screen().no_scrollback);
  ASSERT_TRUE(t.terminal->resize(10, 3));
  ASSERT_SCREEN_INTACT(t.screen());
  // Six written rows shrink to three. A total equal to the height shows that the other three were
  // dropped and not kept as history.
  EXPECT_EQ(t.screen().pages.total_rows, 3u);
}

TEST(TerminalResize, TheCursorKeepsItsStyleAndHyperlink) {
  StreamTerminal t(10, 4);
  t.feed("ab\x1b[31mcd");
  ASSERT_TRUE(t.screen().startHyperlink("https://e", "x"));
  ASSERT_TRUE(t.screen().cursor.hyperlink);
  // A copy, since the resize works on the cursor that holds the original.
  const Style style = t.screen().cursor.style;
  ASSERT_TRUE(t.terminal->resize(4, 4));
  ASSERT_SCREEN_INTACT(t.screen());
  EXPECT_EQ(t.screen().cursor.style, style);
  // Comparing styles alone would not notice a cursor that kept its style but lost its entry in the
  // page's style table.
  EXPECT_NE(t.screen().cursor.style_id, 0);
  ASSERT_TRUE(t.screen().cursor.hyperlink);
  EXPECT_EQ(t.screen().cursor.hyperlink->uri(), "https://e");
}

// Through any round of widths the cursor on the last line stays on its
// character. (Above it, rows below could push it out of the active area.)
TEST(TerminalResize, TheCursorStaysOnItsCharacter) {
  StreamTerminal t(80, 10);
  // Lines grow from 0 to 116 letters, so some wrap at 80 columns and others do not, and the
  // combining accent adds a cell with more than one codepoint. Thirty lines on 10 rows also leave
  // history above the active area.
  for (int i = 0; i < 30; ++i) t.feed(fmt::format("line {} e\u0301 {}\r\n", i, std::string(i * 4, 'a' + i % 26)));
  // The text ends at column 17 and the cursor moves back two, onto the "y" in column 15.
  t.feed("the last line xyz\x1b[2D");
  Screen& screen = t.screen();
  const CellContent under = readActive(screen, screen.cursor.x, screen.cursor.y);
  // A blank cell would match other blanks and prove nothing.
  ASSERT_FALSE(under.text.empty());
  for (const std::uint16_t cols : {37, 1, 120, 80}) {
    SCOPED_TRACE(cols);
    ASSERT_TRUE(t.terminal->resize(cols, 10));
    ASSERT_SCREEN_INTACT(screen);
    EXPECT_EQ(readActive(screen, screen.cursor.x, screen.cursor.y), under);
  }
}

// Far from square either way: each grid passes the page bound, the grid
// between the steps of the usual order does not. The primary screen
// reflows, the alternate one does not; both keep their lines and cursor.
TEST(TerminalResize, AFarFromSquareGridIsNotRefusedForTheOrderOfTheSteps) {
  struct Grid {
    std::uint16_t cols;
    std::uint16_t rows;
  };
  constexpr Grid wide{65535, 19};
  constexpr Grid tall{99, 65534};
  // Going from wide to tall by adding rows first would pass through 65535 by 65534, and so would
  // going back by adding columns first. This assertion keeps the test meaningful if the bound
  // changes.
  ASSERT_FALSE(PageList::fitsGridBound(wide.cols, tall.rows));
  struct Shown {
    ScreenKey key;
    std::vector<std::u32string> rows;
    std::uint16_t cursor_x;
    std::uint16_t cursor_y;
  };
  // The alternate screen starts where the primary's cursor stood.
  const Shown shown[] = {{ScreenKey::primary, {U"one", U"two", U""}, 3, 1},
                         {ScreenKey::alternate, {U"", U"   three", U"four"}, 4, 2}};
  for (const auto& [from, to] : {std::pair{wide, tall}, std::pair{tall, wide}}) {
    SCOPED_TRACE(fmt::format("{}x{} to {}x{}", from.cols, from.rows, to.cols, to.rows));
    StreamTerminal t(from.cols, from.rows);
    t.feed("one\r\ntwo\x1b[?1049hthree\r\nfour");
    ASSERT_TRUE(t.terminal->resize(to.cols, to.rows));
    EXPECT_EQ(t.terminal->cols, to.cols);
    EXPECT_EQ(t.terminal->rows, to.rows);
    for (const Shown& expected : shown) {
      const Screen& screen = *t.terminal->screens.get(expected.key);
      ASSERT_SCREEN_INTACT(screen);
      EXPECT_EQ(screen.cols(), to.cols);
      EXPECT_EQ(screen.rows(), to.rows);
      EXPECT_EQ((std::vector{rowText(screen, 0), rowText(screen, 1), rowText(screen, 2)}), expected.rows);
      EXPECT_EQ(screen.cursor.x, expected.cursor_x);
      EXPECT_EQ(screen.cursor.y, expected.cursor_y);
    }
  }
}

// Every allocation failure leaves both screens intact, the sizes agreeing
// with the primary screen and the cursor's style as it was.
TEST(TerminalResizeOutOfMemory, EveryFailureLeavesConsistentScreens) {
  // Prints enough to fill history, visits the alternate screen so that it exists, and returns to
  // the primary one with a coloured cursor style. Both the counting and the failing runs must use
  // it unchanged, or the allocation numbers no longer line up.
  const auto make = [](Allocator& allocator) {
    auto t = std::make_unique<StreamTerminal>(80, 10, allocator);
    printSample(*t->terminal, 300);
    t->feed("\x1b[?1049habc\x1b[?1049l\x1b[32mx");
    return t;
  };
  // One width grows from 80 and the other shrinks, so that both directions of reflow are covered.
  // The rows grow from 10 to 30 in both.
  for (const std::uint16_t cols : {std::uint16_t(600), std::uint16_t(37)}) {
    SCOPED_TRACE(cols);
    CountingAllocator counting;
    std::size_t setup = 0;
    std::size_t allocations = 0;
    {
      const auto t = make(counting);
      setup = counting.allocations;
      ASSERT_TRUE(t->terminal->resize(cols, 30));
      // Taken before the terminal is destroyed, with the setup subtracted. If the setup made 40
      // allocations and the resize 12, the loop below fails numbers 41 to 52.
      allocations = counting.allocations - setup;
    }
    ASSERT_GT(allocations, 0u);
    for (std::size_t failing = 1; failing <= allocations; ++failing) {
      SCOPED_TRACE(failing);
      FailingAllocator allocator(setup + failing);
      const auto t = make(allocator);
      Terminal& terminal = *t->terminal;
      const Style style = terminal.screen().cursor.style;
      const Result<void> resized = terminal.resize(cols, 30);
      // A failure in the alternate screen must be reported too, even when the primary one was
      // resized in full.
      ASSERT_FALSE(resized);
      EXPECT_EQ(resized.error(), Error::OutOfMemory);
      const Screen& primary = *terminal.screens.get(ScreenKey::primary);
      ASSERT_SCREEN_INTACT(primary);
      // Compared with the primary screen and not with the old or new size, because a failed resize
      // may have changed only part of it.
      EXPECT_EQ(terminal.cols, primary.cols());
      EXPECT_EQ(terminal.rows, primary.rows());
      // The alternate screen may be gone: resize discards it when it cannot follow the primary
      // one's size.
      if (const Screen* alternate = terminal.screens.get(ScreenKey::alternate)) {
        ASSERT_SCREEN_INTACT(*alternate);
        EXPECT_EQ(alternate->cols(), terminal.cols);
        EXPECT_EQ(alternate->rows(), terminal.rows);
      }
      EXPECT_EQ(terminal.screen().cursor.style, style);
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
