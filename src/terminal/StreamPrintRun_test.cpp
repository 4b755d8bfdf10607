// Runs of text printed a row at a time leave the page list exactly as
// printing them one code point at a time does: every row and cell word, the
// cursor and the last printed character.

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "terminal/ScreenIntegrity.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

// The stream's handler without runs: the stream hands it every code point.
struct PerCodepointHandler : StreamHandler {
  explicit PerCodepointHandler(Terminal& terminal) : StreamHandler(terminal) {}
  void printRun(std::span<const char32_t>) = delete;
  void printWideRun(std::span<const char32_t>) = delete;
};

// Pieces of input that matter to printing text: what it writes over, where
// the cursor stands, and the states that keep a run from being written whole.
constexpr std::string_view pieces[] = {
    "hello ", "abcdefghijklmnopq", "x", "\xC3\xA9\xC3\xBF", "\xC2\x85", "\r\n", "\n", "\r", "\t", "\b",
    "\xE4\xB8\xAD", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", "\xEA\xB0\x80", "\xE1\x84\x80",
    "\xF0\x9F\x98\x80", "e\xCC\x81", "\xE2\x9D\xA4\xEF\xB8\x8F",
    "\x1b[31m", "\x1b[0m", "\x1b[1;38;5;200;48;2;1;2;3m", "\x1b[44m\x1b[K",
    "\x1b]8;;http://x/\x1b\\", "\x1b]8;;\x1b\\",
    "\x1b[4h", "\x1b[4l", "\x1b(0", "\x1b(B", "\x1b)A\x0e", "\x0f", "\x1bN", "\x1b(A",
    "\x1b[?7l", "\x1b[?7h", "\x1b[?69h\x1b[3;8s", "\x1b[?69l", "\x1b[2;4r", "\x1b[r",
    "\x1b[2;7H", "\x1b[1;10H", "\x1b[5G", "\x1b[9G", "\x1b[D", "\x1b[2D", "\x1b[A",
    "\x1b[1\"q", "\x1b[0\"q", "\x1b[1$}", "\x1b[0$}", "\x1b]133;A\x07", "\x1b]133;B\x07", "\x1b[?2027h",
    "\x1b[2@", "\x1b[3X", "\x1b[2J", "\x1b#8", "\x1b[3b",
};

std::string randomInput(std::mt19937& random) {
  std::string input;
  for (int n = 0; n < 300; ++n) input += pieces[random() % std::size(pieces)];
  return input;
}

struct Words {
  std::vector<std::uint64_t> rows;
  std::vector<std::uint64_t> cells;
};

// Every row word and every cell word of the list, screen rows in order.
Words wordsOf(const PageList& pages) {
  Words words;
  for (const PageList::Node* node = pages.first; node != nullptr; node = node->next) {
    const Page& page = node->page;
    for (std::uint16_t y = 0; y < page.size.rows; ++y) {
      words.rows.push_back(page.getRow(y).word);
      for (const Cell& cell : page.getCells(page.getRow(y))) words.cells.push_back(cell.word);
    }
  }
  return words;
}

// Feeds `input` both ways and compares the results.
void expectSameAsOneAtATime(const std::string& input) {
  SCOPED_TRACE(::testing::PrintToString(input));
  StreamTerminal runs(10, 4);
  runs.feed(input);
  Terminal per_codepoint_terminal = *Terminal::init(heapAllocator(), {.cols = 10, .rows = 4});
  TerminalStream<PerCodepointHandler> per_codepoint{PerCodepointHandler(per_codepoint_terminal)};
  per_codepoint.nextSlice(input);

  const Screen& ours = runs.screen();
  const Screen& theirs = per_codepoint_terminal.screen();
  ASSERT_EQ(checkIntegrity(ours), std::nullopt);
  const Words our_words = wordsOf(ours.pages);
  const Words their_words = wordsOf(theirs.pages);
  ASSERT_EQ(our_words.rows, their_words.rows);
  ASSERT_EQ(our_words.cells, their_words.cells);
  ASSERT_EQ(ours.cursor.x, theirs.cursor.x);
  ASSERT_EQ(ours.cursor.y, theirs.cursor.y);
  ASSERT_EQ(ours.cursor.pending_wrap, theirs.cursor.pending_wrap);
  ASSERT_EQ(ours.cursor.style_id, theirs.cursor.style_id);
  ASSERT_EQ(runs.terminal->previous_char, per_codepoint_terminal.previous_char);
}

// A run stopping at each cell it may not simply write over, and in each
// state where print does more than write cells.
TEST(StreamPrintRun, EachStopLeavesThePagesAsOneCodepointAtATimeDoes) {
  const std::string cases[] = {
      "\xE4\xB8\xAD\x1b[2Dx\x1b[H",              // a run ending on a wide character
      "\xE4\xB8\xAD\x1b[Dxy\x1b[H",              // and beginning on its tail
      "ab\xE4\xB8\xAD\r\x1b[Cxyz",               // running over one
      "e\xCC\x81\x1b[Dxy",                        // over extra code points
      "\x1b]8;;http://x/\x1b\\ab\x1b]8;;\x1b\\\rxy",  // over linked cells
      "\x1b]8;;http://x/\x1b\\ab\rxy",             // with a linked cursor
      "\x1b[31mabc\x1b[0m\rxy\x1b[1mz",            // over styled cells
      "0123456789abc",                              // to the row's end and on
      "\x1b[6Gwxyz\r\x1b[31mabcdefghi",              // over blank cells, then written ones
      "\x1b[31mab\x1b[0m\x1b[5Gcd\r\x1b[32mpqrstuvw",  // over styled, blank, written cells
      "\x1b[?7l0123456789abc",                     // without wraparound
      "\x1b[?69h\x1b[2;5s\x1b[3Gabcdef\x1b[7Gxyz",  // within margins, and right of them
      "abcd\r\x1b[4hxy",                           // in insert mode
      "\x1b(0abcdq\x1b(B\x1bNqq",                  // through charsets
      "ab\x1b[1$}cd\x1b[0$}ef",                    // to the status line
      "\x1b[1\"q\x1b]133;B\x07" "abc\xC3\xA9\xC2\x85",  // protected, as input
      // Wide characters: 中 文 字, the Hangul syllable 가 and the leading
      // consonant ᄀ, which joins a syllable after it into one cluster.
      "x\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",  // to an odd row end
      "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",   // to an even one
      "\x1b[?7lx\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87",        // without wraparound
      "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\r\x1b[C\xE4\xB8\xAD\xE6\x96\x87",         // over wide halves
      "\x1b[5Gab\r\x1b[31m\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",                       // over blank pairs, then text
      "\x1b[4Gab\r\x1b[31m\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",                       // a blank and a letter
      "e\xCC\x81\x1b[D\xE4\xB8\xAD\xE6\x96\x87",                               // over extra code points
      "\x1b]8;;http://x/\x1b\\ab\x1b]8;;\x1b\\\r\xE4\xB8\xAD",                   // over a linked cell
      "\x1b]8;;http://x/\x1b\\\xE4\xB8\xAD\xE6\x96\x87",                       // with a linked cursor
      "\x1b[31mabcd\x1b[0m\r\xE4\xB8\xAD\x1b[1m\xE6\x96\x87",                   // over styled cells
      "\x1b[?69h\x1b[3;3s\x1b[3G\xE4\xB8\xAD\xE6\x96\x87",                      // in a one-column region
      "\x1b[?69h\x1b[2;5s\x1b[7G\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",         // right of the margins
      "abcd\r\x1b[4h\xE4\xB8\xAD\xE6\x96\x87",                                 // in insert mode
      "\x1b(0\xE4\xB8\xAD\x1b(B\x1bN\xE6\x96\x87\xE5\xAD\x97",                 // through charsets
      "\x1b[1$}\xE4\xB8\xAD\x1b[0$}\xE6\x96\x87",                               // to the status line
      "\x1b[?2027h\xE1\x84\x80\xEA\xB0\x80\xEA\xB0\x80\xE4\xB8\xAD",           // joining a cluster
      "\x1b[?2027hab\xE1\x84\x80\x1b[3b\xEA\xB0\x80",                         // joining the one before
  };
  for (const std::string& input : cases) expectSameAsOneAtATime(input);
}

TEST(StreamPrintRun, RandomInputLeavesThePagesAsOneCodepointAtATimeDoes) {
  std::mt19937 random(11);
  for (int round = 0; round < 120; ++round) expectSameAsOneAtATime(randomInput(random));
}

}  // namespace
}  // namespace nimbrel::terminal
