/*
 * Runs printString on small terminals and compares the resulting rows cell by cell. Each table
 * entry sets the left margin, the modes and the cursor's starting column, then names the expected
 * rows and the error, if any. A separate test covers line feeds at the bottom of the screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

struct StringCase {
  const char* name;
  std::string_view text;
  std::uint16_t left = 0;  // left margin
  std::uint16_t x = 0;     // the cursor's column before
  bool origin = false;
  bool linefeed = false;
  // Expected rows from the top; rows beyond those listed are not compared.
  std::vector<std::vector<CellContent>> rows;
  std::optional<Error> error = std::nullopt;

  friend void PrintTo(const StringCase& c, std::ostream* out) { *out << c.name; }
};

// Pads with default cells to 8, the column count of the terminal in the test below, since whole
// rows are compared. A change to one needs the other.
std::vector<CellContent> row(std::vector<CellContent> cells) {
  cells.resize(8);
  return cells;
}

// The error cases begin with a valid "ab" and still expect a blank row, which shows that the text
// is checked as a whole before its first character prints.
const StringCase string_cases[] = {
    {.name = "line feed starts the next row at column 0",
     .text = "a\nb",
     .x = 5,
     .rows = {row({{}, {}, {}, {}, {}, narrow(U"a")}), row({narrow(U"b")})}},
    {.name = "line feed mode changes nothing more",
     .text = "a\nb",
     .x = 5,
     .linefeed = true,
     .rows = {row({{}, {}, {}, {}, {}, narrow(U"a")}), row({narrow(U"b")})}},
    {.name = "UTF-8 decoded, wide and narrow",
     .text = "\xE4\xB8\xAD\xC3\xA9",
     .rows = {row({wide(U"\u4E2D"), tail(), narrow(U"\u00E9")})}},
    {.name = "line feed returns to the left margin",
     .text = "a\nb",
     .left = 2,
     .x = 4,
     .rows = {row({{}, {}, {}, {}, narrow(U"a")}), row({{}, {}, narrow(U"b")})}},
    {.name = "left of the margin the line starts at column 0",
     .text = "\nb",
     .left = 2,
     .x = 1,
     .rows = {row({}), row({narrow(U"b")})}},
    {.name = "origin mode returns to the margin from anywhere",
     .text = "\nb",
     .left = 2,
     .x = 1,
     .origin = true,
     .rows = {row({}), row({{}, {}, narrow(U"b")})}},
    {.name = "invalid byte prints nothing",
     .text = "ab\xFF",
     .rows = {row({})},
     .error = Error::InvalidUtf8},
    {.name = "cut sequence prints nothing",
     .text = "ab\xE4\xB8",
     .rows = {row({})},
     .error = Error::InvalidUtf8},
    {.name = "surrogate prints nothing",
     .text = "ab\xED\xA0\x80",
     .rows = {row({})},
     .error = Error::InvalidUtf8},
};

class PrintString : public ::testing::TestWithParam<StringCase> {};

TEST_P(PrintString, PrintsLineByLine) {
  const StringCase& c = GetParam();
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 8, .rows = 3});
  terminal.scrolling_region.left = c.left;
  terminal.modes.set(Mode::origin, c.origin);
  terminal.modes.set(Mode::linefeed, c.linefeed);
  moveCursor(terminal, c.x, 0);

  const Result<void> printed = terminal.printString(c.text);
  // Success maps to nullopt, so one comparison covers both an unexpected error and an expected one
  // that did not come.
  EXPECT_EQ(printed ? std::nullopt : std::optional(printed.error()), c.error);
  EXPECT_SCREEN_INTACT(terminal.screen());
  for (std::uint32_t y = 0; y < c.rows.size(); ++y) EXPECT_EQ(activeRow(terminal.screen(), y), c.rows[y]) << y;
}

// gtest wants test names to be unique, so each case needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Cases, PrintString, ::testing::ValuesIn(string_cases),
                         [](const auto& info) { return caseName(info.param.name); });

// Each word has three letters in four columns, so no row wraps by itself. The second line feed
// comes on the bottom row and scrolls "one" off, leaving "two" in row 0 and "six" in row 1.
TEST(PrintStringScrolling, LinesPastTheBottomScroll) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = 4, .rows = 2});
  ASSERT_TRUE(terminal.printString("one\ntwo\nsix"));
  EXPECT_SCREEN_INTACT(terminal.screen());
  EXPECT_EQ(readActive(terminal.screen(), 0, 0).text, U"t");
  EXPECT_EQ(readActive(terminal.screen(), 0, 1).text, U"s");
}

}  // namespace
}  // namespace nimbrel::terminal
