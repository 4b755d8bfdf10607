// REP against printing the character as many times: the screen and the
// cursor end the same, and the work stays bounded by the screen's size.

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <ostream>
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

struct RepeatCase {
  std::string name;
  std::uint16_t cols;
  std::uint16_t rows;
  std::string setup;      // fed before the character
  std::string character;  // printed once, then repeated
  std::uint16_t count;
};

class StreamPrintRepeat : public ::testing::TestWithParam<RepeatCase> {};

// The oracle prints the character through Terminal::print as many times as
// asked, which is what REP means.
TEST_P(StreamPrintRepeat, EndsAsPrintingEveryCopy) {
  const RepeatCase& c = GetParam();
  StreamTerminal repeated(c.cols, c.rows);
  repeated.feed(c.setup + c.character + fmt::format("\x1b[{}b", c.count));

  StreamTerminal printed(c.cols, c.rows);
  printed.feed(c.setup + c.character);
  ASSERT_TRUE(printed.terminal->previous_char);
  for (unsigned i = 0; i < std::max<unsigned>(c.count, 1); ++i) {
    ASSERT_TRUE(printed.terminal->print(*printed.terminal->previous_char));
  }
  EXPECT_EQ(stateOf(repeated.screen()), stateOf(printed.screen()));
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
                                 "\U0001F1E6", 334}),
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

}  // namespace
}  // namespace nimbrel::terminal
