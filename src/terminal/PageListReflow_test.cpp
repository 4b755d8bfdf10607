/*
 * Checks that changing a page list's column count rewraps soft-wrapped rows while text, styles and
 * tracked pins survive, and that a failed allocation leaves a consistent list. Most tests feed
 * text to a terminal, resize the page list of its screen and check its integrity before reading it
 * back. Where the exact wrapping matters, rows are read as short strings; where only content must
 * survive, they are joined into logical lines. Pins are tracked before the resize, so that the
 * same cell can be found after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/TestPrint.h"
#include "terminal/TestResize.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using point::Tag;

constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

Terminal makeTerminal(Allocator& allocator, std::uint16_t cols, std::uint16_t rows) {
  // The result is dereferenced unchecked, so an allocator made to fail must let this setup through
  // first.
  return *Terminal::init(allocator, {.cols = cols, .rows = rows, .scrollback_limit = no_limit});
}

// A row as text: letters as they are, '#' a wide character, '>' a spacer
// head, a spacer tail nothing, trailing blanks trimmed; "\" ends a
// soft-wrapped row and "+" starts a continued one.
std::string show(const RowContent& row) {
  std::string text = row.cont ? "+" : "";
  for (const CellContent& cell : row.cells) {
    if (cell.wide == Cell::Wide::spacer_tail) continue;
    if (cell.wide == Cell::Wide::spacer_head) {
      text += '>';
    } else if (cell.wide == Cell::Wide::wide) {
      text += '#';
    } else {
      // Only the first code point is shown, cut to a char, so this suits ASCII text. An empty cell
      // becomes a space to keep later letters in their columns.
      text += cell.text.empty() ? ' ' : char(cell.text.front());
    }
  }
  // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole string goes.
  // The wrap mark is added afterwards and shows even on a blank row.
  text.erase(text.find_last_not_of(' ') + 1);
  return text + (row.wrap ? "\\" : "");
}

// Blank rows at the end are dropped, so expectations need not fill up the active area. A blank
// continued row reads "+" and stays.
std::vector<std::string> shown(const PageList& list) {
  std::vector<std::string> rows;
  for (const RowContent& row : contentOf(list)) rows.push_back(show(row));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The logical lines: rows joined across soft wraps, spacer heads and
// trailing blank cells dropped. A reflow keeps them whatever the width.
std::vector<std::vector<CellContent>> logicalLines(const PageList& list) {
  std::vector<std::vector<CellContent>> lines(1);
  for (const RowContent& row : contentOf(list)) {
    for (const CellContent& cell : row.cells) {
      if (cell.wide != Cell::Wide::spacer_head) lines.back().push_back(cell);
    }
    // A wrapped row leaves its line open. Blanks are trimmed only at a hard end, because those at
    // a wrap lie inside the line.
    if (row.wrap) continue;
    while (!lines.back().empty() && lines.back().back() == CellContent{}) lines.back().pop_back();
    lines.emplace_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::vector<CellContent>> withoutBlanks(std::vector<std::vector<CellContent>> lines) {
  for (auto& line : lines) {
    // Blank narrow cells go wherever they stand, while spacer tails stay although they hold no
    // text.
    std::erase_if(line, [](const CellContent& cell) { return cell.text.empty() && cell.wide == Cell::Wide::narrow; });
  }
  return lines;
}

// The text of the logical lines, one string each, for readable failures.
std::vector<std::string> lineTexts(const std::vector<std::vector<CellContent>>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) {
    std::string text;
    for (const CellContent& cell : line) text += cell.text.empty() ? ' ' : char(cell.text.front() < 0x80 ? cell.text.front() : '*');
    texts.push_back(text);
  }
  return texts;
}

// The alphabet repeats every 26 letters, so rows cut at 40 begin differently: offset 40 gives 'o'
// and offset 80 gives 'c'.
std::string letters(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += char('a' + i % 26);
  return text;
}

// The input is fed at `from` columns and the list resized to `to`; `expected` uses the notation of
// show().
struct ReflowCase {
  const char* reason;
  std::uint16_t from;
  std::string input;
  std::uint16_t to;
  std::vector<std::string> expected;
};

TEST(PageListReflow, RewrapsRowsAtTheNewWidth) {
  const std::string hundred = letters(100);
  // In the spacer head case, "abcd" fills columns 0 to 3 of 5. The wide character needs two
  // columns and one is left, so column 4 gets the spacer head and the character starts the next
  // row.
  const std::vector<ReflowCase> cases = {
      {"a hard-ended row splits into full rows and a rest", 100, hundred, 40,
       {hundred.substr(0, 40) + "\\", "+" + hundred.substr(40, 40) + "\\", "+" + hundred.substr(80)}},
      {"soft-wrapped rows join again", 40, hundred, 100, {hundred}},
      {"hard line ends stay line ends", 10, "abc\r\ndef", 2, {"ab\\", "+c", "de\\", "+f"}},
      {"blank rows between text rows stay", 10, "ab\r\n\r\ncd", 5, {"ab", "", "cd"}},
      {"a wide character at the new last column wraps with a spacer head", 10, "abcd\u4E2D", 5,
       {"abcd>\\", "+#"}},
      {"a width of 1 blanks wide characters and drops their tails", 10, "a\u4E2Db", 1,
       {"a\\", "+\\", "+b"}},
      {"spaces are text and stay", 10, "ab   \r\ncd", 3, {"ab\\", "+", "cd"}},
  };
  for (const ReflowCase& c : cases) {
    SCOPED_TRACE(c.reason);
    StreamTerminal terminal(c.from, 6);
    terminal.feed(c.input);
    PageList& list = terminal.screen().pages;
    ASSERT_TRUE(list.resizeCols(c.to, std::nullopt));
    EXPECT_LIST_INTACT(list);
    EXPECT_EQ(list.cols, c.to);
    EXPECT_EQ(shown(list), c.expected);
  }
}

TEST(PageListReflow, BlankPromptRowKeepsOneCellAndTrailingBlankRowsGo) {
  PageList list{heapAllocator(), 10, 6, no_limit};
  ASSERT_TRUE(list.init());
  Page& page = list.first->page;
  page.getCells(page.getRow(0))[0].setCodepoint('a');
  page.getRow(1).setSemanticPrompt(Row::SemanticPrompt::prompt);
  // This cell has a background but no text, which is enough to keep row 2 from counting as a
  // trailing blank row.
  page.getCells(page.getRow(2))[0].setContentTag(Cell::ContentTag::bg_color_palette);
  ASSERT_TRUE(list.resizeCols(5, std::nullopt));
  ASSERT_LIST_INTACT(list);
  // Rows 3 to 5 were blank: they go, and the active area is grown back.
  EXPECT_EQ(list.total_rows, 6u);
  // The rows are reached through list.first again, since `page` refers to a page from before the
  // reflow.
  EXPECT_EQ(list.first->page.getRow(1).semanticPrompt(), Row::SemanticPrompt::prompt);
  EXPECT_EQ(list.first->page.getCells(list.first->page.getRow(2))[0].contentTag(), Cell::ContentTag::bg_color_palette);
}

TEST(PageListReflow, APinPastTheTextStaysOnItsRowWithinTheWidth) {
  StreamTerminal terminal(40, 4);
  terminal.feed("abc\r\ndef");
  PageList& list = terminal.screen().pages;
  // Column 30 lies past "abc". Wrapped like text it would land three rows down at 10 columns;
  // instead it is held to the last column, 9, of row 0.
  TrackedPin pin = *list.trackPin(*list.pin({Tag::active, 30, 0}));
  ASSERT_TRUE(list.resizeCols(10, std::nullopt));
  ASSERT_LIST_INTACT(list);
  EXPECT_EQ(list.pointFromPin(Tag::screen, *pin), (point::Point{Tag::screen, 9, 0}));
}

TEST(PageListReflow, TheCursorKeepsItsBlankRowsBelow) {
  struct Case {
    const char* reason;
    std::string input;
    std::uint16_t to;
    std::uint32_t below;
  };
  // The cursor is on row 2 of 6, with 6 - 1 - 2 = 3 rows below. In the second case eight letters
  // take two rows at 5 columns, which moves the cursor's row to 3 and leaves 2.
  const std::vector<Case> cases = {
      {"no new soft wrap above the cursor", "ab\r\ncd\r\n", 5, 3},
      {"a row wrapped above the cursor takes one of them", "abcdefgh\r\ncd\r\n", 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    StreamTerminal terminal(10, 6);
    terminal.feed(c.input);
    PageList& list = terminal.screen().pages;
    const Screen::Cursor& cursor = terminal.screen().cursor;
    ASSERT_EQ(cursor.y, 2);
    TrackedPin pin = *list.trackPin(*list.pin({Tag::active, 0, 2}));
    ASSERT_TRUE(list.resize({.cols = c.to, .reflow = true, .cursor = PageList::Resize::Cursor{cursor.x, cursor.y}}));
    ASSERT_LIST_INTACT(list);
    const std::optional<point::Point> at = list.pointFromPin(Tag::active, *pin);
    // The point is empty if the pin has left the active area, so this must hold before it is read.
    ASSERT_TRUE(at);
    EXPECT_EQ(list.rows - 1u - at->y, c.below);
  }
}

// The sample's lines, with styles, links, graphemes and wide characters,
// read the same after any round of widths; pins stay on their cells.
TEST(PageListReflow, RoundTripKeepsLogicalLinesAndPins) {
  struct Round {
    const char* reason;
    // Picks the input. A width of 1 blanks wide characters for good, so that round needs lines
    // without them.
    bool wide;
    std::vector<std::uint16_t> widths;
  };
  for (const Round& round : {Round{"down to two columns", true, {37, 2, 120, 80}},
                             Round{"down to one column", false, {37, 1, 120, 80}}}) {
    SCOPED_TRACE(round.reason);
    StreamTerminal terminal(80, 10);
    if (round.wide) {
      printSample(*terminal.terminal, 60);
    } else {
      for (int i = 0; i < 40; ++i) {
        // Lines grow with i: the last has 117 letters after its prefix, so the later ones already
        // wrap at 80 columns.
        terminal.feed(fmt::format("\x1b[3{}m\x1b]8;;https://x/{}\x1b\\line {} e\u0301 {}\x1b]8;;\x1b\\\x1b[m\r\n",
                                                     i % 7, i % 5, i, letters(i * 3)));
      }
    }
    PageList& list = terminal.screen().pages;
    const auto lines = logicalLines(list);
    TrackedPin pin = *list.trackPin(*list.pin({Tag::screen, 5, 12}));
    const CellContent pinned = readCell(pin->node->page, pin->y, pin->x);
    for (const std::uint16_t width : round.widths) {
      SCOPED_TRACE(width);
      ASSERT_TRUE(list.resize({.cols = width, .reflow = true}));
      ASSERT_LIST_INTACT(list);
    }
    EXPECT_EQ(logicalLines(list), lines);
    EXPECT_EQ(readCell(pin->node->page, pin->y, pin->x), pinned);
  }
}

// Rows of two source pages meet in one destination page, whose style set
// then grows; every cell keeps its style.
TEST(PageListReflow, ADestinationPageGrowsForTheStylesItTakes) {
  StreamTerminal terminal(80, 10);
  for (int i = 0; i < 1500; ++i) terminal.feed(fmt::format("\x1b[38;2;{};{};1mline {}\r\n", i % 256, i / 256, i));
  PageList& list = terminal.screen().pages;
  ASSERT_NE(list.first->next, nullptr);
  const auto lines = logicalLines(list);
  nimbrel::testing::LogCapture captured;
  ASSERT_TRUE(list.resizeCols(30, std::nullopt));
  ASSERT_LIST_INTACT(list);
  EXPECT_TRUE(logicalLines(list) == lines);
  // Shows that a page really had to grow; without it the test could pass on pages that had room
  // from the start. Capturing starts after the setup, so the message comes from the resize.
  EXPECT_THAT(captured.lines(), ::testing::Contains(::testing::StartsWith("info(page_list): adjusting page capacity")));
}

// The first destination page cannot be had: nothing changes.
TEST(PageListReflowOutOfMemory, EveryAllocationFailureLeavesTheListIntact) {
  for (const std::uint16_t to : {std::uint16_t(120), std::uint16_t(37)}) {
    SCOPED_TRACE(to);
    // Builds the same terminal each time, so that allocation counts from the trial run hold for
    // the failing runs.
    const auto make = [](Allocator& allocator) {
      auto terminal = std::make_unique<Terminal>(makeTerminal(allocator, 80, 10));
      printSample(*terminal, 600);
      return terminal;
    };
    CountingAllocator counting;
    std::size_t setup = 0;
    std::size_t allocations = 0;
    {
      const auto terminal = make(counting);
      setup = counting.allocations;
      ASSERT_TRUE(terminal->screen().pages.resizeCols(to, std::nullopt));
      // Only the resize's own allocations count. With 50 for the setup and 4 here, the loop below
      // would fail numbers 51 to 54 in turn.
      allocations = counting.allocations - setup;
    }
    ASSERT_GT(allocations, 0u);
    for (std::size_t failing = 1; failing <= allocations; ++failing) {
      SCOPED_TRACE(failing);
      FailingAllocator allocator(setup + failing);
      const auto terminal = make(allocator);
      PageList& list = terminal->screen().pages;
      const auto lines = logicalLines(list);
      const Result<void> resized = list.resizeCols(to, std::nullopt);
      ASSERT_FALSE(resized);
      EXPECT_EQ(resized.error(), Error::OutOfMemory);
      ASSERT_LIST_INTACT(list);
      // The active area must be backed by rows even when the reflow stopped halfway.
      EXPECT_GE(list.total_rows, list.rows);
      // Widening cuts nothing: every character is still there. Rows not
      // reflowed are widened in place, so a wrapped one gains blank cells.
      if (to > 80) {
        const auto after = withoutBlanks(logicalLines(list));
        // The texts come first because their differences are readable. They show non-ASCII
        // characters as '*', so the full cells are compared next.
        ASSERT_EQ(lineTexts(after), lineTexts(withoutBlanks(lines)));
        EXPECT_TRUE(after == withoutBlanks(lines));
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
