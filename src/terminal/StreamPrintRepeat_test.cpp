// REP against printing the character as many times: the screen and the
// cursor end the same, and the work stays bounded by the screen's size, and
// by a few rows for a REP on a screen that shows the character already.

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

struct ScreenState {
  std::vector<std::u32string> rows;
  std::uint16_t x;
  std::uint16_t y;
  bool pending_wrap;

  bool operator==(const ScreenState&) const = default;
  friend void PrintTo(const ScreenState& state, std::ostream* out) {
    *out << ::testing::PrintToString(state.rows) << " cursor " << state.x << "," << state.y
         << (state.pending_wrap ? " pending wrap" : "");
  }
};

ScreenState stateOf(const Screen& screen) {
  ScreenState state{{}, screen.cursor.x, screen.cursor.y, screen.cursor.pending_wrap};
  for (std::uint32_t y = 0; y < screen.rows(); ++y) state.rows.push_back(rowText(screen, y));
  return state;
}

// Everything the active area shows: the cells with their styles and links,
// and where rows soft-wrap.
struct ShownScreen {
  ScreenState state;
  std::vector<CellContent> cells;
  std::vector<bool> wraps;

  bool operator==(const ShownScreen&) const = default;
  friend void PrintTo(const ShownScreen& shown, std::ostream* out) {
    PrintTo(shown.state, out);
    *out << " wraps " << ::testing::PrintToString(shown.wraps);
  }
};

ShownScreen shownOf(const Screen& screen) {
  ShownScreen shown{stateOf(screen), activeCells(screen), {}};
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    shown.wraps.push_back(screen.pages.pin({point::Tag::active, 0, y})->row().wrap());
  }
  return shown;
}

struct RepeatCase {
  RepeatCase(std::string name, std::uint16_t cols, std::uint16_t rows, std::string setup, std::string character,
             std::uint16_t count, unsigned repeats = 1, std::string between = {})
      : name(std::move(name)), cols(cols), rows(rows), setup(std::move(setup)), character(std::move(character)),
        count(count), repeats(repeats), between(std::move(between)) {}

  std::string name;
  std::uint16_t cols;
  std::uint16_t rows;
  std::string setup;      // fed before the character
  std::string character;  // printed once, then repeated
  std::uint16_t count;
  unsigned repeats;       // REP sequences, one after another
  std::string between;    // fed after each of them
};

class StreamPrintRepeat : public ::testing::TestWithParam<RepeatCase> {};

// The oracle prints the character through Terminal::print as many times as
// asked, which is what REP means.
TEST_P(StreamPrintRepeat, EndsAsPrintingEveryCopy) {
  const RepeatCase& c = GetParam();
  StreamTerminal repeated(c.cols, c.rows);
  StreamTerminal printed(c.cols, c.rows);
  repeated.feed(c.setup + c.character);
  printed.feed(c.setup + c.character);
  ASSERT_TRUE(printed.terminal->previous_char);
  for (unsigned r = 0; r < c.repeats; ++r) {
    repeated.feed(fmt::format("\x1b[{}b", c.count) + c.between);
    const char32_t previous = *printed.terminal->previous_char;
    for (unsigned i = 0; i < std::max<unsigned>(c.count, 1); ++i) ASSERT_TRUE(printed.terminal->print(previous));
    printed.feed(c.between);
  }
  EXPECT_EQ(shownOf(repeated.screen()), shownOf(printed.screen()));
  EXPECT_SCREEN_INTACT(repeated.screen());
}

const std::string three_rows = "0123456\r\nabcdefg\r\nhijklmn";
// Twelve rows of four, all written, so that rows not yet scrolled away show.
const std::string twelve_rows = [] {
  std::string rows = "0123";
  for (char row = 'a'; row < 'l'; ++row) rows += "\r\n" + std::string(4, row);
  return rows;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamPrintRepeat,
    ::testing::Values(RepeatCase{"FewerThanAScreen", 7, 3, three_rows + "\x1b[2;3H", "x", 5},
                      RepeatCase{"ScrollsTheOldRowsAway", 7, 3, three_rows + "\x1b[2;3H", "x", 1000},
                      RepeatCase{"EndsWithinARow", 7, 3, three_rows + "\x1b[2;3H", "x", 1001},
                      RepeatCase{"EndsOnTheLastColumn", 7, 3, three_rows + "\x1b[2;3H", "x", 1003},
                      RepeatCase{"ScrollsEveryRowOfATallScreenAway", 4, 12, twelve_rows + "\x1b[12;2H", "x", 1001},
                      RepeatCase{"WideInAnOddWidth", 7, 3, three_rows + "\x1b[2;3H", "\u4e2d", 999},
                      RepeatCase{"WideInAnEvenWidth", 8, 3, three_rows + "\x1b[2;3H", "\u4e2d", 1000},
                      RepeatCase{"WithoutWraparound", 7, 3, "\x1b[?7l" + three_rows + "\x1b[2;3H", "x", 500},
                      RepeatCase{"InsideMargins", 10, 6,
                                 "0123456789\r\n0123456789\r\n0123456789\r\n0123456789\x1b[?69h\x1b[3;7s\x1b[2;4r"
                                 "\x1b[3;5H",
                                 "x", 777},
                      RepeatCase{"InOriginMode", 10, 6, "\x1b[2;5r\x1b[?6h\x1b[2;9H", "x", 654},
                      RepeatCase{"BelowTheRegion", 6, 5, "\x1b[1;2r\x1b[4;3H", "x", 333},
                      RepeatCase{"InsertMode", 7, 3, three_rows + "\x1b[2;3H\x1b[4h", "x", 400},
                      RepeatCase{"RegionalIndicatorsPairUp", 8, 3, "\x1b[?2027h" + three_rows + "\x1b[2;3H",
                                 "\U0001F1E6", 333},
                      RepeatCase{"RegionalIndicatorsEvenCount", 8, 3, "\x1b[?2027h" + three_rows + "\x1b[2;3H",
                                 "\U0001F1E6", 334},
                      // Again and again, on a screen that shows the character
                      // from the second REP on.
                      RepeatCase{"AgainAndAgain", 7, 3, three_rows + "\x1b[2;3H", "x", 1000, 30},
                      RepeatCase{"AgainAt400x100", 400, 100, "", "a", 65535, 12},
                      RepeatCase{"AgainAt1x65535", 1, 65535, "", "a", 65535, 12},
                      RepeatCase{"AgainOnOneRow", 5, 1, "", "x", 1000, 10},
                      RepeatCase{"AgainInOneCell", 1, 1, "", "x", 65535, 5},
                      RepeatCase{"AgainBelowTheRegionInOneColumn", 1, 6, "\x1b[1;2r\x1b[6;1H", "a", 65535, 5},
                      RepeatCase{"AgainWithAStyleAndALink", 9, 4, "\x1b[1;38;2;10;20;30m\x1b]8;id=7;https://x\x1b\\",
                                 "x", 1000, 20},
                      RepeatCase{"AgainWithAStyleOverAPage", 100, 200, "\x1b[38;5;3m", "x", 65535, 6},
                      RepeatCase{"AgainInAProtectedPrompt", 8, 3, "\x1b[1\"q\x1b]133;A\x07", "x", 500, 10},
                      RepeatCase{"AgainWide", 7, 3, three_rows + "\x1b[2;3H", "\u4e2d", 999, 10},
                      RepeatCase{"AgainRegionalIndicators", 7, 3, "\x1b[?2027h" + three_rows + "\x1b[2;3H",
                                 "\U0001F1E6", 333, 10},
                      RepeatCase{"AgainWithCombiningMarks", 6, 3, "\x1b[?2027h", "e\u0301", 777, 10},
                      RepeatCase{"AgainWithoutWraparound", 7, 3, "\x1b[?7l" + three_rows, "x", 500, 10},
                      RepeatCase{"AgainInsideMargins", 10, 6,
                                 "0123456789\r\n0123456789\r\n0123456789\r\n0123456789\x1b[?69h\x1b[3;7s\x1b[2;4r"
                                 "\x1b[3;5H",
                                 "x", 777, 10},
                      RepeatCase{"AgainBelowTheRegion", 6, 5, "\x1b[1;2r\x1b[4;3H", "x", 333, 10},
                      RepeatCase{"AgainInInsertMode", 7, 3, three_rows + "\x1b[2;3H\x1b[4h", "x", 400, 10},
                      // Rows above that show the same text, but do not wrap,
                      // hold another character or link elsewhere.
                      RepeatCase{"AgainUnderFullRowsThatDoNotWrap", 7, 6, "xxxxxxx\r\nxxxxxxx\r\nxxxxxxx\r\n", "x",
                                 20, 2},
                      RepeatCase{"AgainUnderOtherRowsInOneColumn", 1, 6, "bbbb", "a", 2, 2},
                      RepeatCase{"AgainUnderRowsLinkedElsewhere", 7, 6,
                                 "\x1b]8;;https://b\x1b\\" + std::string(42, 'x') + "\x1b]8;;https://a\x1b\\", "x", 20,
                                 2},
                      // Something else between the REPs.
                      RepeatCase{"AgainAfterTheCharacter", 7, 3, three_rows, "x", 1000, 10, "x"},
                      RepeatCase{"AgainAfterAnotherCharacter", 7, 3, three_rows, "x", 1000, 10, "yx"},
                      RepeatCase{"AgainAfterAColour", 7, 3, three_rows, "x", 1000, 10, "\x1b[31m"},
                      RepeatCase{"AgainAfterALineAbove", 7, 10, three_rows, "x", 1000, 10, "\x1b[8Hlo\x1b[10;7Hx"},
                      RepeatCase{"AgainAfterALineFeed", 7, 3, three_rows, "x", 1003, 10, "\nx"}),
    [](const auto& info) { return info.param.name; });

// 65,535 copies cost a few screens' worth of prints: ten thousand such
// requests push a few screens each into the scrollback, where printing every
// copy would push 65,535 / 4 rows each.
TEST(StreamPrintRepeatBound, WorkIsBoundedByTheScreen) {
  constexpr std::uint16_t cols = 4;
  constexpr std::uint16_t rows = 2;
  constexpr std::uint64_t requests = 10'000;
  StreamTerminal t(cols, rows);
  std::string input = "a";
  for (std::uint64_t i = 0; i < requests; ++i) input += "\x1b[65535b";
  t.feed(input);

  // 1 + 10,000 x 65,535 prints in rows of four: the last lands in column 0.
  EXPECT_EQ(stateOf(t.screen()), (ScreenState{{U"aaaa", U"a"}, 1, 1, false}));
  const std::uint64_t scrolled = t.screen().pages.total_rows - rows;
  EXPECT_LE(scrolled, requests * 4 * rows);
}

// On a screen that shows the character already, a REP pushes a row or two
// into the scrollback, not a screen's worth: it goes round the cursor's
// cycle once, then prints what the count leaves over after whole cycles.
struct AgainCase {
  std::uint16_t cols;
  std::uint16_t rows;
};

class StreamPrintRepeatAgain : public ::testing::TestWithParam<AgainCase> {};

TEST_P(StreamPrintRepeatAgain, PushesAFewRowsIntoTheScrollback) {
  const AgainCase& c = GetParam();
  constexpr unsigned settling = 3;  // REPs that write the screen over first
  constexpr unsigned requests = 20;
  StreamTerminal t(c.cols, c.rows);
  std::string settle = "a";
  for (unsigned i = 0; i < settling; ++i) settle += "\x1b[65535b";
  t.feed(settle);

  const std::uint64_t rows_before = t.screen().pages.total_rows;
  for (unsigned i = 0; i < requests; ++i) t.feed("\x1b[65535b");
  EXPECT_LE(t.screen().pages.total_rows - rows_before, requests * 4u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StreamPrintRepeatAgain, ::testing::Values(AgainCase{400, 100}, AgainCase{1, 65535}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.cols, info.param.rows); });

// A selection on the screen scrolls away with its rows as printing every
// copy would scroll it, though the screen shows nothing but the character.
TEST(StreamPrintRepeatSelection, ScrollsAwayAsPrintingEveryCopy) {
  // Tall enough that the rows printed before the cycle closes leave the
  // selection on the screen.
  constexpr std::uint16_t cols = 5;
  constexpr std::uint16_t rows = 20;
  const std::string setup = "a\x1b[65535b";
  StreamTerminal repeated(cols, rows);
  StreamTerminal printed(cols, rows);
  for (StreamTerminal* t : {&repeated, &printed}) {
    t->feed(setup);
    Screen& screen = t->screen();
    const Pin start = *screen.pages.pin({point::Tag::active, 1, 10});
    const Pin end = *screen.pages.pin({point::Tag::active, 3, 12});
    ASSERT_TRUE(screen.select(Selection::untracked(start, end, false)));
  }

  repeated.feed("\x1b[65535b");
  for (int i = 0; i < 65535; ++i) ASSERT_TRUE(printed.terminal->print(U'a'));
  for (StreamTerminal* t : {&repeated, &printed}) {
    const Screen& screen = t->screen();
    EXPECT_EQ(screen.pages.pointFromPin(point::Tag::active, screen.selection()->end()), std::nullopt);
  }
  EXPECT_EQ(shownOf(repeated.screen()), shownOf(printed.screen()));
}

}  // namespace
}  // namespace nimbrel::terminal
