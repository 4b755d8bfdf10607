/*
 * Checks the screen search against real terminals: bytes go through the terminal's stream, a
 * search is made on the resulting screen, stepped state by state until complete, and its matches
 * are read back as cells of the screen. Random screens are compared with a plain byte-by-byte scan
 * of the formatted text, and a table covers folding, overlap and line ends. Further tests move the
 * selection, push old pages out of the scrollback and make allocations fail in turn. Each search
 * is destroyed while its terminal still lives, because its pins belong to that terminal's page
 * lists.
 */
#include "surface/search/ScreenSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>

#include "base/TextBuffer.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::surface::search {
namespace {

using terminal::Pin;
using terminal::point::Tag;
using Cell = std::pair<std::uint16_t, std::uint64_t>;  // column, row of the screen
using Span = std::pair<Cell, Cell>;                     // first and last cell of a match

struct TestTerminal {
  TestTerminal(std::uint16_t cols, std::uint16_t rows, std::uint64_t scrollback = 10'000'000)
      : terminal(*terminal::Terminal::init(heapAllocator(), {.cols = cols, .rows = rows,
                                                             .scrollback_limit = scrollback})),
        stream(terminal::StreamHandler(terminal)) {}

  void feed(std::string_view bytes) { stream.nextSlice(bytes); }
  terminal::Screen& screen() { return terminal.screen(); }

  // Stays declared before the stream: members are constructed in declaration order, and the
  // stream's handler is built from this terminal.
  terminal::Terminal terminal;
  terminal::TerminalStream<terminal::StreamHandler> stream;
};

// A pin names a page and a row within it, which depends on how rows fall into pages; the screen
// row does not, so results from different sources can be compared. A pin with no place on the
// screen fails the test and gets the largest row number.
Cell cellOf(const terminal::Screen& screen, const Pin& pin) {
  const auto point = screen.pages.pointFromPin(Tag::screen, pin);
  EXPECT_TRUE(point.has_value());
  return {pin.x, point ? point->y : ~0ull};
}

// Steps the search as the search thread does, to its end.
void runToCompletion(ScreenSearch& search) {
  // The bound turns a search that cycles between scrollback and feed without finishing into a
  // failure instead of a hang.
  for (int steps = 0; steps < 100000; ++steps) {
    switch (search.state()) {
      case ScreenSearch::State::active_area:
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(search.tickActive());
        break;
      case ScreenSearch::State::scrollback:
        ASSERT_TRUE(search.tickHistory());
        break;
      case ScreenSearch::State::scrollback_feed:
        ASSERT_TRUE(search.feedHistory());
        break;
      case ScreenSearch::State::complete:
        return;
    }
  }
  FAIL() << "the search never completed";
}

// A set ignores the order of results and folds duplicates, so callers compare total() separately
// to catch a match reported twice.
std::set<Span> spansOf(const ScreenSearch& search) {
  std::set<Span> spans;
  for (std::uint64_t i = 0; i < search.total(); ++i) {
    const FlattenedHighlight match = search.match(i);
    const HighlightChunk& first = match.chunks.front();
    const HighlightChunk& last = match.chunks.back();
    const auto node = [](const HighlightChunk& chunk) { return const_cast<terminal::PageListNode*>(chunk.node); };
    // A chunk's end row is exclusive, hence the minus one: a match within row 7 of a page has
    // start 7 and end 8, and both pins land on row 7.
    spans.insert({cellOf(search.screen(), Pin{node(first), first.start, match.top_x}),
                  cellOf(search.screen(), Pin{node(last), std::uint16_t(last.end - 1), match.bot_x})});
  }
  return spans;
}

// The screen as plain text, soft wraps joined, and the cell of every byte.
struct ScreenText {
  std::string text;
  std::vector<Cell> cells;
  std::vector<std::size_t> page_starts;  // bytes that came from another page than the byte before
};

// The formatter fills the pin map with one pin per byte of text, so text and cells share an index.
// That lets a byte range found in the text be turned into the cells of its first and last byte.
ScreenText screenText(const terminal::Screen& screen) {
  TextBuffer out(heapAllocator());
  terminal::formatter::PinMap pins(heapAllocator());
  terminal::formatter::ScreenFormatter formatter;  // the whole screen
  formatter.screen = &screen;
  formatter.opts.unwrap = true;
  formatter.pin_map = &pins;
  EXPECT_TRUE(formatter.format(out));
  ScreenText result{std::string(out.text()), {}, {}};
  for (const Pin& pin : pins.items()) {
    // Looking one pin back is valid because cells already holds an entry, so this is not the first
    // pin. The size of cells before the push is the index of the current byte.
    if (!result.cells.empty() && pin.node != (&pin)[-1].node) result.page_starts.push_back(result.cells.size());
    result.cells.push_back(cellOf(screen, pin));
  }
  return result;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Every occurrence, overlapping ones too, compared byte by byte.
std::set<Span> naiveMatches(const ScreenText& screen, const std::string& needle) {
  std::set<Span> spans;
  // Written as a sum, since text size minus needle size would wrap around for a needle longer than
  // the text.
  for (std::size_t i = 0; i + needle.size() <= screen.text.size(); ++i) {
    bool equal = true;
    for (std::size_t j = 0; j < needle.size() && equal; ++j) equal = lower(screen.text[i + j]) == lower(needle[j]);
    if (equal) spans.insert({screen.cells[i], screen.cells[i + needle.size() - 1]});
  }
  return spans;
}

TEST(ScreenSearchTest, FindsWhatANaiveScanFindsOnRandomScreens) {
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 random(20261218);
  for (int round = 0; round < 10; ++round) {
    // Pages of wide grids hold a few hundred rows.
    const auto cols = std::uint16_t(std::uniform_int_distribution(100, 250)(random));
    TestTerminal t(cols, std::uint16_t(std::uniform_int_distribution(2, 8)(random)));
    // Few distinct letters, so needles recur; lines longer than the width wrap.
    std::string output;
    const std::string alphabet = "abAB c";
    const int lines = std::uniform_int_distribution(400, 900)(random);
    for (int line = 0; line < lines; ++line) {
      if (line > 0) output += "\r\n";
      // Up to three full rows per line, so many lines soft-wrap and matches cross row ends.
      const int length = std::uniform_int_distribution(1, 3 * cols)(random);
      for (int i = 0; i < length; ++i) output += alphabet[random() % alphabet.size()];
    }
    t.feed(output);
    int pages = 0;
    for (auto* node = t.screen().pages.first; node != nullptr; node = node->next) ++pages;
    // Two pages also guarantee that page_starts has an entry; the modulo below would otherwise
    // divide by zero.
    ASSERT_GE(pages, 2) << "the screen should span pages";

    const ScreenText text = screenText(t.screen());
    for (int probe = 0; probe < 8; ++probe) {
      const auto length = std::size_t(std::uniform_int_distribution(1, 20)(random));
      // Every other needle straddles a page boundary, where the windows
      // join pages and their buffers wrap.
      const std::size_t boundary = text.page_starts[random() % text.page_starts.size()];
      // For a length of 5 the start falls between boundary - 4 and boundary - 1, so the needle
      // always holds the last byte of one page and the first of the next. A single byte cannot
      // straddle, so length 1 takes a random place.
      const std::size_t at = probe % 2 == 0 && length > 1 ? boundary - 1 - random() % (length - 1)
                                                          : random() % (text.text.size() - length);
      std::string needle = text.text.substr(at, length);
      // A line end first or last in a needle is mapped by each formatter its own way.
      if (needle.front() == '\n' || needle.back() == '\n') continue;
      for (char& c : needle) {
        // Raises about half of the lower-case letters, so the needle seldom has the screen's exact
        // case and must match by folding.
        if (random() % 2 && c >= 'a' && c <= 'z') c = char(c - 32);
      }
      SCOPED_TRACE(::testing::Message() << "round " << round << " needle \"" << needle << "\"");
      ScreenSearch* search = *ScreenSearch::init(heapAllocator(), t.screen(), needle);
      runToCompletion(*search);
      const std::set<Span> expected = naiveMatches(text, needle);
      EXPECT_EQ(search->total(), expected.size());
      EXPECT_EQ(spansOf(*search), expected);
      ScreenSearch::destroy(search, false);
    }
  }
}

struct Case {
  const char* reason;
  std::uint16_t cols;
  const char* output;
  const char* needle;
  std::uint64_t total;
};

TEST(ScreenSearchTest, Matches) {
  // Worked cases: "aaa" starts at bytes 0 and 1 of "aaaa", giving 2. The two UTF-8 sequences
  // differ only in their second byte, which is no ASCII letter, so they stay distinct. At width 5
  // "abcdefgh" breaks after "e", inside "defg".
  const Case cases[] = {
      {"overlapping occurrences all count", 20, "aaaa", "aaa", 2},
      {"a needle in capitals finds mixed case", 20, "hello HeLLo", "HELLO", 2},
      {"only ASCII letters fold", 20, "\xc3\xa9", "\xc3\x89", 0},
      {"other bytes match themselves", 20, "caf\xc3\xa9", "\xc3\xa9", 1},
      {"a soft wrap joins two rows", 5, "abcdefgh", "defg", 1},
      {"a hard line end does not join them", 5, "abc\r\ndef", "cd", 0},
      {"a needle with a line end matches across it", 5, "abc\r\ndef", "c\nd", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    TestTerminal t(c.cols, 4);
    t.feed(c.output);
    ScreenSearch* search = *ScreenSearch::init(heapAllocator(), t.screen(), c.needle);
    runToCompletion(*search);
    EXPECT_EQ(search->total(), c.total);
    ScreenSearch::destroy(search, false);
  }
}

// The first row of the selected match, on the screen.
std::uint64_t selectedRow(const ScreenSearch& search) {
  // Dereferences the optional, so a match must be selected before this is called.
  return cellOf(search.screen(), search.selectedPins()->first).second;
}

TEST(ScreenSearchTest, SelectionWalksUpAndWrapsBothWays) {
  // Three of the six rows are visible: rows 3 to 5 form the active area and 0 to 2 the scrollback.
  // The step from row 3 to row 2 therefore crosses from one result list to the other.
  TestTerminal t(10, 3);
  // Rows 0 to 5 of the screen; the matches are on rows 0, 2, 3 and 5.
  t.feed("x1\r\n..\r\nx2\r\nx3\r\n..\r\nx4");
  ScreenSearch* search = *ScreenSearch::init(heapAllocator(), t.screen(), "x");
  runToCompletion(*search);
  ASSERT_EQ(search->total(), 4u);
  const std::pair<SelectDirection, std::uint64_t> steps[] = {
      {SelectDirection::next, 5},      // none selected: the bottom-most
      {SelectDirection::next, 3},      {SelectDirection::next, 2}, {SelectDirection::next, 0},
      {SelectDirection::next, 5},      // from the topmost back to the bottom
      {SelectDirection::previous, 0},  // and the other way round
      {SelectDirection::previous, 2},
  };
  for (const auto& [direction, row] : steps) {
    ASSERT_TRUE(search->select(direction));
    EXPECT_EQ(selectedRow(*search), row);
  }
  ScreenSearch::destroy(search, false);

  // A fresh search is needed because the first one still holds a selection, and this case starts
  // without one.
  search = *ScreenSearch::init(heapAllocator(), t.screen(), "x");
  runToCompletion(*search);
  ASSERT_TRUE(search->select(SelectDirection::previous));
  EXPECT_EQ(selectedRow(*search), 0u) << "none selected: the topmost";
  ScreenSearch::destroy(search, false);
}

TEST(ScreenSearchTest, TrimmedScrollbackDropsItsMatches) {
  // A small scrollback, so that output soon prunes the oldest pages.
  TestTerminal t(20, 4, 1);
  std::string output;
  for (int i = 0; i < 3000; ++i) output += "needle\r\n";
  t.feed(output);
  ScreenSearch* search = *ScreenSearch::init(heapAllocator(), t.screen(), "needle");
  runToCompletion(*search);
  const std::uint64_t before = search->total();
  ASSERT_EQ(before, naiveMatches(screenText(t.screen()), "needle").size());

  // The search is not told of this output. The select that follows has to notice the lost pages
  // itself, by reloading and pruning before it moves.
  t.feed(output);
  ASSERT_TRUE(search->select(SelectDirection::previous));
  for (std::uint64_t i = 0; i < search->total(); ++i) {
    // Serials below the list's minimum belong to pages that were pruned, so a match with one would
    // point at memory no longer in the list.
    EXPECT_GE(search->match(i).chunks.front().serial, t.screen().pages.page_serial_min);
  }
  // Nothing ticks or feeds the search after the second output, so the scrollback is not read
  // afresh to replace the dropped matches.
  EXPECT_LT(search->total(), before);
  ASSERT_TRUE(search->selectedPins());
  // A pin is marked garbage when its place is gone; the selection must sit on a cell that still
  // exists.
  EXPECT_FALSE(search->selectedPins()->first.garbage);
  ScreenSearch::destroy(search, false);
}

}  // namespace
}  // namespace nimbrel::surface::search

namespace nimbrel::surface::search {
namespace {

// Raises the failure point by one per attempt until a search completes without failing, so each
// earlier point has been tried. The terminal uses the ordinary heap allocator and is shared by the
// attempts.
TEST(ScreenSearchTest, RunningOutOfMemoryAnywhereLeaksNothing) {
  TestTerminal t(100, 4);
  std::string output;
  for (int i = 0; i < 600; ++i) output += "a needle, and another needle across a soft wrap of the row.\r\n";
  t.feed(output);
  bool completed = false;
  for (std::size_t fail_at = 1; !completed; ++fail_at) {
    SCOPED_TRACE(fail_at);
    nimbrel::testing::FailingAllocator failing(fail_at);
    const Result<ScreenSearch*> made = ScreenSearch::init(failing, t.screen(), "needle");
    if (!made) {
      EXPECT_EQ(made.error(), Error::OutOfMemory);
      // A failed init returns no search to destroy, so it must have freed everything it had
      // allocated by itself.
      EXPECT_EQ(failing.live_bytes, 0u);
      continue;
    }
    // The first failed step ends the attempt; what was made must all go back.
    bool failed = false;
    while (!failed && (*made)->state() != ScreenSearch::State::complete) {
      Result<void> stepped;
      switch ((*made)->state()) {
        case ScreenSearch::State::active_area:
          stepped = (*made)->tickActive();
          break;
        case ScreenSearch::State::scrollback:
          stepped = (*made)->tickHistory();
          break;
        case ScreenSearch::State::scrollback_feed:
          stepped = (*made)->feedHistory();
          break;
        // The loop condition rules this state out; the case only completes the switch.
        case ScreenSearch::State::complete:
          break;
      }
      failed = !stepped;
    }
    if (!failed) {
      completed = true;
      // 600 lines with two needles each.
      EXPECT_EQ((*made)->total(), 1200u);
    }
    // Runs after a failed step as well: a search stopped halfway must still be destroyable.
    ScreenSearch::destroy(*made, false);
    EXPECT_EQ(failing.live_bytes, 0u);
  }
}

}  // namespace
}  // namespace nimbrel::surface::search
