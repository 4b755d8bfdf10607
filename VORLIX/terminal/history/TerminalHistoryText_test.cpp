/*
 * Feeds byte strings to the converter and compares the lines it gives back. A table of short
 * cases, each with its exact text, goes through `converted`, which runs one converter over the
 * whole input. Random output goes through `convertedInPieces`, which cuts the input at random
 * places and compares the converter's own accounting with a fresh count after each cut. There the
 * expected text comes from a second converter without limits, so those tests show that two runs
 * agree, not what a given sequence means.
 */
#include "terminal/history/TerminalHistoryText.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Everything one converter of the writer's window makes of `bytes`.
std::string converted(const std::string& bytes) {
  TerminalHistoryText text(200);
  // A statement of its own, because in `consume(bytes) + finish()` the order of the two calls
  // would be unspecified, and `finish` has to run last.
  std::string lines = text.consume(bytes);
  return lines + text.finish();
}

// A count of zero gives an empty string, which the first and last steps of the bar in
// `mixedOutput` rely on.
std::string repeated(const std::string& piece, int count) {
  std::string all;
  for (int index = 0; index < count; ++index) all += piece;
  return all;
}

// `name` becomes part of the GoogleTest test name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct Case {
  const char* name;
  std::string bytes;
  std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in its messages
// instead of dumping the struct's bytes.
void PrintTo(const Case& each, std::ostream* stream) { *stream << each.name; }

class TerminalHistoryTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalHistoryTextCases, GiveTheLinesAReaderExpects) {
  EXPECT_EQ(converted(GetParam().bytes), GetParam().text);
}

// Integer division writes each number from 0 to 99 ten times. No frame is shorter than the one
// before ("9% done" has 7 columns, "99% done" 8, "100% done" 9), so overwriting alone leaves
// nothing of an older frame behind.
std::string progressBar() {
  std::string bytes;
  for (int percent = 0; percent < 1000; ++percent) bytes += "\r" + std::to_string(percent / 10) + "% done";
  return bytes + "\r100% done\n";
}

// Columns count from 0: in "a\tb" the tab moves from column 1 to 8, which leaves seven spaces. In
// `huge_moves_saturate` the cursor stops at column 16383, so `b` follows `c` and 16,382 spaces and
// the row is exactly full. In the lone second half case, deleting one cell leaves the empty half
// of the wide character in column 0, and the accent attaches to it. A literal is split after a hex
// escape where the next letter, such as `b`, would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Output, TerminalHistoryTextCases,
    ::testing::Values(
        Case{"carriage_return_overwrites", "abc\rX\n", "Xbc\n"},
        Case{"progress_bar_keeps_its_last_state", progressBar(), "100% done\n"},
        Case{"cursor_forward_leaves_spaces", "a\x1b[5Cb\n", "a     b\n"},
        Case{"cursor_back_overwrites", "a\x1b[3Db\n", "b\n"},
        Case{"tab_fills_only_before_later_text", "a\tb\n", "a       b\n"},
        Case{"tab_at_the_end_writes_nothing", "a\t\n", "a\n"},
        Case{"trailing_spaces_go", "ab   \n", "ab\n"},
        Case{"spaces_only_make_an_empty_line", "    \nx\n", "\nx\n"},
        Case{"wide_character_then_x", "\xe4\xb8\xad" "x\n", "\xe4\xb8\xad" "x\n"},
        Case{"accent_joins_the_wide_character", "\xe4\xb8\xad\xcc\x81x\n", "\xe4\xb8\xad\xcc\x81x\n"},
        Case{"accent_joins_the_letter_before", "e\xcc\x81\n", "e\xcc\x81\n"},
        Case{"mark_on_a_lone_second_half_writes_no_nul", "\xe4\xb8\xad\r\x1b[P\x1b[C\xcc\x81\n", "\xcc\x81\n"},
        Case{"mark_at_column_zero_is_dropped", "\xcc\x81" "a\n", "a\n"},
        Case{"emoji_presentation_is_wide", "\xf0\x9f\x98\x80\x1b[1Dx\n", "\xf0\x9f\x98\x80x\n"},
        Case{"variation_selector_takes_no_column", "\xe2\x9d\xa4\xef\xb8\x8f" "b\n", "\xe2\x9d\xa4\xef\xb8\x8f" "b\n"},
        Case{"alternate_screen_leaves_one_line",
             "before\n\x1b[?1049h\x1b[2J\x1b[Hscreen one\x1b[5;1Hmore\r\nscreen two\x1b[?1049lafter\n",
             "before\n[full-screen program]\nafter\n"},
        Case{"alternate_screen_after_text_on_the_row", "prompt$ \x1b[?1049hvim\x1b[?1049l\n",
             "prompt$\n[full-screen program]\n\n"},
        Case{"alternate_screen_47_and_1047_count_too", "\x1b[?47hx\x1b[?47l\x1b[?1047hy\x1b[?1047l",
             "[full-screen program]\n[full-screen program]\n"},
        Case{"cursor_hiding_changes_nothing", "a\x1b[?25lb\x1b[?25hc\n", "abc\n"},
        Case{"erase_display_keeps_the_text", "one\ntwo\x1b[2Jthree\n", "one\ntwo\nthree\n"},
        Case{"erase_line_after_return", "abc\r\x1b[2Kd\n", "d\n"},
        Case{"erase_line_does_not_move_the_cursor", "abc\x1b[2Kd\n", "   d\n"},
        Case{"erase_to_end_of_line", "abcdef\r\x1b[2C\x1b[K\n", "ab\n"},
        Case{"erase_to_start_of_line", "abcdef\r\x1b[2C\x1b[1K\n", "   def\n"},
        Case{"cursor_position_moves_only_the_column", "abcdefgh\x1b[10;5HX\n", "abcdXfgh\n"},
        Case{"column_absolute", "abcdef\x1b[3GX\n", "abXdef\n"},
        Case{"delete_characters_moves_the_rest_left", "abcdef\r\x1b[1C\x1b[2P\n", "adef\n"},
        Case{"erase_characters_leaves_spaces", "abcdef\r\x1b[1C\x1b[2X\n", "a  def\n"},
        Case{"osc_ended_by_bel", "a\x1b]0;title\x07" "b\n", "ab\n"},
        Case{"osc_ended_by_string_terminator", "a\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\b\n", "alinkb\n"},
        Case{"dcs_string_leaves_no_trace", "a\x1bPq#0;2;0;0;0\x07#1~~\x1b\\b\n", "ab\n"},
        Case{"colours_are_dropped", "\x1b[1;31mred\x1b[0m plain\n", "red plain\n"},
        Case{"invalid_lead_keeps_the_ascii_after_it", "a\xff" "b\xc3(c\n", "ab(c\n"},
        Case{"line_up_then_rewrite", "one\ntwo\n\x1b[2Aprefix\n", "prefix\ntwo\n"},
        Case{"huge_moves_saturate", "a\x1b[9223372036854775807Cb\r\x1b[9223372036854775807Dc\n",
             "c" + std::string(16382, ' ') + "b\n"},
        Case{"huge_counts_saturate", "abcdef\r\x1b[2C\x1b[9223372036854775807X\r\x1b[1C\x1b[9223372036854775807P\n",
             "a\n"},
        Case{"next_line_and_previous_line", "a\x1b[2Eb\x1b[1Fc\n", "a\nc\nb\n"},
        Case{"a_cell_keeps_as_many_marks_as_a_terminal_cell", "a" + repeated("\xcc\x81", 300) + "b\n",
             "a" + repeated("\xcc\x81", 256) + "b\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TerminalHistoryText, CommitsRowsOnlyOnceTheyLeaveTheWindow) {
  std::string bytes;
  for (int line = 1; line <= 250; ++line) bytes += "line " + std::to_string(line) + "\n";
  TerminalHistoryText text(200);
  const std::string first = text.consume(bytes);
  const std::string rest = text.finish();

  std::string expectedFirst;
  for (int line = 1; line <= 51; ++line) expectedFirst += "line " + std::to_string(line) + "\n";
  std::string expectedRest;
  for (int line = 52; line <= 250; ++line) expectedRest += "line " + std::to_string(line) + "\n";
  EXPECT_EQ(first, expectedFirst);
  EXPECT_EQ(rest, expectedRest);
  EXPECT_EQ(text.rows().size(), 1u);
  EXPECT_EQ(text.row(), 0);
  EXPECT_EQ(text.col(), 0);
}

TEST(TerminalHistoryText, WrapsALongLineAtTheLastColumn) {
  // 20,000 - 16,384 = 3,616 columns go on in a second row, which gets its LF from `finish`
  // although the input has none.
  const std::string text = converted(std::string(20'000, 'x'));
  EXPECT_EQ(text, std::string(16'384, 'x') + "\n" + std::string(3'616, 'x') + "\n");
}

TEST(TerminalHistoryText, DecodesAScalarSplitAcrossChunksOnce) {
  TerminalHistoryText text(200);
  // The first two of the three bytes of U+20AC. Both calls return nothing because the row is still
  // inside the window, not because the character is incomplete.
  EXPECT_EQ(text.consume("a\xe2\x82"), "");
  EXPECT_EQ(text.consume("\xac" "b\n"), "");
  EXPECT_EQ(text.finish(), "a\xe2\x82\xac" "b\n");
}

TEST(TerminalHistoryText, FinishLeavesASingleEmptyRowAsItIs) {
  TerminalHistoryText text(200);
  // A tab moves the cursor without writing cells, so the row stays empty and `finish` leaves the
  // cursor in column 8. The `x` that follows therefore lands behind eight spaces, and only then is
  // there a row to commit, which resets the column.
  text.consume("\t");
  EXPECT_EQ(text.finish(), "");
  EXPECT_EQ(text.col(), 8);
  text.consume("x");
  EXPECT_EQ(text.finish(), "        x\n");
  EXPECT_EQ(text.col(), 0);
}

TEST(TerminalHistoryText, EmitRowsKeepsTheNewestRowsPending) {
  TerminalHistoryText text(200);
  text.consume("one\ntwo\nthr");
  text.emitRows(1);
  EXPECT_EQ(text.out(), "one\ntwo\n");
  // The cursor stood in row 2; with two rows gone from the front its index falls by two, while the
  // column stays.
  EXPECT_EQ(text.row(), 0);
  EXPECT_EQ(text.col(), 3);
  EXPECT_EQ(text.takeOut(), "one\ntwo\n");
  EXPECT_TRUE(text.out().empty());
  EXPECT_EQ(text.finish(), "thr\n");
}

TEST(TerminalHistoryText, KeepsItsBufferForSmallTakesAndReleasesItForLargeOnes) {
  TerminalHistoryText text(200);
  text.consume("abc\n");
  // The row "abc" is still in the window, so `consume` has left `out` empty and the capacity
  // reserved here is what the small take must preserve.
  text.out().reserve(4096);
  text.emitRows(1);
  EXPECT_EQ(text.takeOut(), "abc\n");
  EXPECT_GE(text.out().capacity(), 4096u);

  // One byte more than 1 MiB (1,048,576), the smallest size at which the storage must be released.
  text.out().assign(1'048'577, 'x');
  EXPECT_EQ(text.takeOut().size(), 1'048'577u);
  EXPECT_LT(text.out().capacity(), 1'048'577u);
}

// Output a shell session might show: prompts, colours, progress bars,
// wide text, titles, a full-screen program and UTF-8 of every length.
std::string mixedOutput() {
  std::string bytes;
  for (int round = 0; round < 40; ++round) {
    const std::string n = std::to_string(round);
    bytes += "\x1b]0;~/work " + n + "\x07\x1b[1;32muser@host\x1b[0m:~$ ls -l\r\n";
    bytes += "total " + n + "\n-rw-r--r-- 1 u u \xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9 e\xcc\x81 \xf0\x9f\x98\x80\n";
    // Each frame is 12 columns wide, brackets included, so it covers the one before completely.
    for (int step = 0; step <= 10; ++step) bytes += "\r[" + repeated("#", step) + repeated(".", 10 - step) + "]";
    // With a one-digit number the cursor ends in column 9, and moving back three puts the `!` in
    // column 6, inside the gap the tab left.
    bytes += "\x1b[2K\rdone\t" + n + "\x1b[3D!\n";
    if (round % 7 == 3) bytes += "\x1b[?1049h\x1b[H\x1b[2Jeditor " + n + "\x1b[?1049l";
    if (round % 5 == 1) bytes += "\x1bP1$r0m\x1b\\\x1b[38;5;208morange\x1b[m\x1b[10;20H\x1b[K\n";
  }
  return bytes;
}

TEST(TerminalHistoryText, GivesTheSameTextWhereverTheOutputIsCut) {
  const std::string corpus = mixedOutput();
  const std::string whole = converted(corpus);
  // `substr` throws once its start lies past the end, so the corpus must reach the last cut. A
  // round takes about 250 bytes, which brings the full-screen programs of rounds 3 and 10 within
  // the cuts.
  ASSERT_GT(corpus.size(), 4096u);
  for (std::size_t cut = 0; cut <= 4096; ++cut) {
    TerminalHistoryText text(200);
    std::string pieces = text.consume(std::string_view(corpus).substr(0, cut));
    pieces += text.consume(std::string_view(corpus).substr(cut));
    pieces += text.finish();
    ASSERT_EQ(pieces, whole) << "cut at " << cut;
  }
}

// The bytes the rows of `text` take, counted afresh.
std::size_t recounted(const TerminalHistoryText& text) {
  // Counts sizes, not capacities, as `heldBytes` does: a row of three plain cells is one `Row`
  // plus three `Cell`s, and each mark adds four bytes.
  std::size_t bytes = 0;
  for (const TerminalHistoryText::Row& row : text.rows()) {
    bytes += sizeof(TerminalHistoryText::Row) + row.size() * sizeof(TerminalHistoryText::Cell);
    for (const TerminalHistoryText::Cell& cell : row) bytes += cell.marks.size() * sizeof(char32_t);
  }
  return bytes;
}

// Random output of the pieces the converter tells apart: text, wide text,
// marks, line ends, tabs, cursor moves, erasing, the alternate screen.
std::string randomOutput(std::mt19937& random, int pieces) {
  static const std::vector<std::string> alphabet = {
      "a", "xyz", "\xe4\xb8\xad", "\xcc\x81", "\xef\xb8\x8f", "\n", "\r", "\r\n", "\t", "\b",
      "\x1b[A", "\x1b[3A", "\x1b[B", "\x1b[2E", "\x1bM", "\x1b[5C", "\x1b[4D", "\x1b[7G", "\x1b[1;9H",
      "\x1b[K", "\x1b[1K", "\x1b[2K", "\x1b[J", "\x1b[2J", "\x1b[2P", "\x1b[3X", "\x1b[?1049h", "\x1b[?1049l",
      "\x1b]0;t\x07", "\x1b[31m", std::string(300, 'w'),
  };
  // Both bounds of the distribution are inclusive, hence the `- 1`.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string bytes;
  for (int piece = 0; piece < pieces; ++piece) bytes += alphabet[pick(random)];
  return bytes;
}

// Everything a converter makes of `bytes` fed in random pieces; its
// accounting of what it holds is checked after each.
std::string convertedInPieces(const std::string& bytes, TerminalHistoryText::Limits limits, std::mt19937& random) {
  // A window of 20 rows lets lines leave during `consume` too, not only in `finish`.
  TerminalHistoryText text(20, limits);
  std::uniform_int_distribution<std::size_t> length(1, 700);
  std::string lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t step = length(random);
    // `substr` shortens the last piece to what is left, so `at` may end beyond the size; the
    // loop's `<` allows for that.
    lines += text.consume(std::string_view(bytes).substr(at, step));
    at += step;
    EXPECT_EQ(text.heldBytes(), recounted(text));
    EXPECT_LE(text.heldBytes(), limits.held_bytes);
  }
  return lines + text.finish();
}

TEST(TerminalHistoryText, WithinItsBoundsGivesTheTextOfAConverterWithout) {
  // A fixed seed, so a failing round comes back on the next run with the same standard library.
  std::mt19937 random(131);
  for (int round = 0; round < 300; ++round) {
    const std::string bytes = randomOutput(random, 400);
    const std::string unbounded = convertedInPieces(bytes, TerminalHistoryText::Limits::unbounded(), random);
    // The generator has moved on since the first run, so the two converters also get the same
    // bytes cut at different places.
    ASSERT_EQ(convertedInPieces(bytes, TerminalHistoryText::Limits{}, random), unbounded) << "round " << round;
  }
}

TEST(TerminalHistoryText, OutsideItsBudgetHoldsNoMoreAndKeepsTheTextInOrder) {
  const TerminalHistoryText::Limits small{256, 2000 * sizeof(TerminalHistoryText::Cell)};
  std::mt19937 random(19131);
  // Lines written once, however wide, come out as without a budget.
  std::string lines;
  for (int line = 0; line < 50; ++line) {
    lines += std::string(static_cast<std::size_t>(line * 37 % 900), static_cast<char>('a' + line % 26)) + "\n";
  }
  // Either argument may be evaluated first and draw from `random`; the text must not depend on the
  // cuts, so the order is of no account.
  EXPECT_EQ(convertedInPieces(lines, small, random),
            convertedInPieces(lines, TerminalHistoryText::Limits::unbounded(), random));
  // Any output stays within the budget.
  for (int round = 0; round < 100; ++round) (void)convertedInPieces(randomOutput(random, 400), small, random);
  // A row wider than the budget goes on in the next, as wrapped.
  std::string cut =
      convertedInPieces("ab" + std::string(300, 'c') + "\n", {256, 100 * sizeof(TerminalHistoryText::Cell)}, random);
  // The budget includes the row itself, so a row holds fewer than 100 cells and 302 characters
  // need more than three. `std::erase` returns how many LFs it removed and at the same time
  // rejoins the text for the next check.
  EXPECT_GT(std::erase(cut, '\n'), 2u);
  EXPECT_EQ(cut, "ab" + std::string(300, 'c'));
}

struct WidthCase {
  char32_t scalar;
  int width;
};

TEST(TerminalHistoryText, WidthsFollowTheCategoriesAndRanges) {
  // U+2764 is one column wide because it is not shown as an emoji by default, and the soft hyphen
  // U+00AD takes a column although it is a format character.
  const WidthCase cases[] = {
      {U'a', 1},     {0x00E9, 1},  {0x0301, 0},  {0x20DD, 0},   {0x200B, 0},   {0xFE0F, 0},
      {0xE0100, 0},  {0x1100, 2},  {0x4E2D, 2},  {0xAC00, 2},   {0xFF21, 2},   {0x20000, 2},
      {0x1F600, 2},  {0x2764, 1},  {0x0410, 1},  {0x00AD, 1},
  };
  for (const WidthCase& each : cases) {
    // The cast is needed because C++20 deletes stream output of `char32_t`.
    EXPECT_EQ(terminalHistoryWidth(each.scalar), each.width) << std::hex << static_cast<std::uint32_t>(each.scalar);
  }
}

}  // namespace
}  // namespace vorlix
