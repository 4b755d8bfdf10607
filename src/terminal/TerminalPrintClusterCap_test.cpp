// A cell's cluster keeps at most Page::max_grapheme_codepoints extra code
// points; printing drops the rest as it drops other input a cell cannot show,
// so a flood of joining code points costs neither memory nor quadratic time.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::LogCapture;

constexpr std::size_t cap = Page::max_grapheme_codepoints;

std::u32string repeated(char32_t codepoint, std::size_t times) { return std::u32string(times, codepoint); }

struct FloodCase {
  const char* name;
  bool clustering;
  char32_t base;
  char32_t flood;
  std::size_t kept;  // extra code points the base's cell ends with
  Cell::Wide wide;
  std::uint16_t x;  // the cursor afterwards

  friend void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.name; }
};

const FloodCase flood_cases[] = {
    {"combining marks", true, U'a', U'\u0301', cap, Cell::Wide::narrow, 1},
    {"combining marks without clustering", false, U'a', U'\u0301', cap, Cell::Wide::narrow, 1},
    {"ZWJ", true, U'a', U'\u200D', cap, Cell::Wide::narrow, 1},
    {"ZWJ without clustering", false, U'a', U'\u200D', cap, Cell::Wide::narrow, 1},
    // Outside a cluster a zero-width space is zero-width input without a base.
    {"zero-width spaces", true, U'a', U'\u200B', 0, Cell::Wide::narrow, 1},
    {"zero-width spaces without clustering", false, U'a', U'\u200B', cap, Cell::Wide::narrow, 1},
    {"VS16 on a heart", true, U'\u2764', U'\uFE0F', cap, Cell::Wide::wide, 2},
    {"VS16 on a heart without clustering", false, U'\u2764', U'\uFE0F', cap, Cell::Wide::narrow, 1},
};

class Flood : public ::testing::TestWithParam<FloodCase> {};

// One base and a million joining code points, 2 MB or more of output: the
// cell keeps the cap, the page does not grow, nothing is logged per dropped
// code point.
TEST_P(Flood, KeepsTheCapAndThePage) {
  const FloodCase& c = GetParam();
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 80, .rows = 24});
  terminal.modes.set(Mode::grapheme_cluster, c.clustering);
  const std::size_t page_bytes = terminal.screen().pages.page_size;
  LogCapture log;

  ASSERT_TRUE(terminal.print(c.base));
  for (std::size_t i = 0; i < 1'000'000; ++i) ASSERT_TRUE(terminal.print(c.flood)) << i;

  const Screen& screen = terminal.screen();
  ASSERT_SCREEN_INTACT(screen);
  const CellContent cell = readActive(screen, 0, 0);
  EXPECT_EQ(cell.text, c.base + repeated(c.flood, c.kept));
  EXPECT_EQ(cell.wide, c.wide);
  EXPECT_EQ(screen.cursor.x, c.x);
  EXPECT_EQ(screen.cursor.y, 0);
  EXPECT_EQ(screen.pages.page_size, page_bytes);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Flood, ::testing::ValuesIn(flood_cases),
                         [](const auto& info) { return caseName(info.param.name); });

struct AtTheCapCase {
  const char* name;
  std::u32string text;
  std::vector<CellContent> cells;  // the first cells of row 0
  std::uint16_t x;                 // the cursor afterwards
};

// At the cap a code point that would join is dropped and changes nothing; one
// that starts a new cluster prints as ever. Whether it joins is decided over
// the whole cluster, as below the cap.
TEST(ClusterAtTheCap, DropsOnlyWhatWouldJoin) {
  const std::u32string full_marks = repeated(U'\u0301', cap);
  const std::u32string marks_and_zwj = repeated(U'\u0301', cap - 1) + U'\u200D';
  const AtTheCapCase cases[] = {
      {"a selector no longer widens", U"\u2764" + full_marks + U"\uFE0F",
       {narrow(U"\u2764" + full_marks), narrow()}, 1},
      {"a wide character starts the next cell", U"a" + full_marks + U"\u0302\u4E2D",
       {narrow(U"a" + full_marks), wide(U"\u4E2D"), tail()}, 3},
      {"a pictographic after ZWJ outside an emoji sequence starts anew", U"a" + marks_and_zwj + U"\U0001F44D",
       {narrow(U"a" + marks_and_zwj), wide(U"\U0001F44D"), tail()}, 3},
      {"a pictographic after ZWJ inside an emoji sequence would join", U"\U0001F44D" + marks_and_zwj + U"\U0001F44D",
       {wide(U"\U0001F44D" + marks_and_zwj), tail(), narrow()}, 2},
  };
  for (const AtTheCapCase& c : cases) {
    SCOPED_TRACE(c.name);
    CountingAllocator allocator;
    Terminal terminal = *Terminal::init(allocator, {.cols = 8, .rows = 2});
    terminal.modes.set(Mode::grapheme_cluster, true);
    printChecked(terminal, c.text);
    const std::vector<CellContent> row = activeRow(terminal.screen(), 0);
    EXPECT_EQ(std::vector(row.begin(), row.begin() + std::ptrdiff_t(c.cells.size())), c.cells);
    EXPECT_EQ(terminal.screen().cursor.x, c.x);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
