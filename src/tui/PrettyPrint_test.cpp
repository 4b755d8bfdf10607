#include <gtest/gtest.h>

#include <string>

#include "terminal/TestStream.h"
#include "tui/UiTesting.h"

namespace nimbrel::tui {
namespace {

using testing::hide_cursor;
using testing::RecordingWriter;
using testing::sgr_reset;
using testing::sync_off;
using testing::sync_on;
using testing::TestUi;

const std::string start = std::string(hide_cursor) + std::string(sync_on) + std::string(sgr_reset);
// After the flush, for the caller's next one.
const std::string left_for_the_caller = std::string(sgr_reset) + std::string(sync_off);

constexpr Cell blank{.default_ = true};

// A screen whose cells are all left at their default.
struct PrintUi : TestUi {
  PrintUi(std::uint16_t cols, std::uint16_t rows, bool alt_screen = false) : TestUi(cols, rows, alt_screen) {
    for (Cell& cell : ui.screen.cells) cell = blank;
  }
  void put(std::uint16_t col, std::uint16_t row, std::string_view grapheme, Style style = {}) {
    at(col, row) = Cell{.char_ = {grapheme, 1}, .style = style};
  }
  std::string print() {
    EXPECT_TRUE(ui.prettyPrint(out));
    return out.take();
  }
};

constexpr Style red_bold{.fg = Color::index(1), .bold = true};

TEST(PrettyPrint, MovesRightToTheFirstWrittenCell) {
  PrintUi test(6, 2);
  test.put(2, 0, "a", red_bold);
  test.put(3, 0, "b", red_bold);
  EXPECT_EQ(test.print(), start + "\x1b[2C\x1b[31m\x1b[1mab\r\n|" + left_for_the_caller);
  EXPECT_EQ(test.ui.state.cursor, CursorPosition{});
}

TEST(PrettyPrint, AWrappedRowContinuesWithoutAMove) {
  PrintUi test(3, 2);
  for (const auto& [col, row, text] : {std::tuple{0, 0, "a"}, {1, 0, "b"}, {2, 0, "c"}, {0, 1, "d"}, {1, 1, "e"}}) {
    test.put(std::uint16_t(col), std::uint16_t(row), text);
  }
  EXPECT_EQ(test.print(), start + "abc\n\rde\r\n|" + left_for_the_caller);
  test.at(0, 1).wrapped = true;
  EXPECT_EQ(test.print(), start + "abcde\r\n|" + left_for_the_caller);
}

TEST(PrettyPrint, BlankRowsBecomeLineFeedsAndTrailingOnesNothing) {
  PrintUi test(4, 5);
  test.put(1, 0, "a");
  test.put(3, 2, "b");
  EXPECT_EQ(test.print(), start + "\x1b[1Ca\n\n\r\x1b[3Cb\r\n|" + left_for_the_caller);
}

TEST(PrettyPrint, ALinkEndsBeforeAMoveAndAtTheEnd) {
  PrintUi test(4, 2);
  test.put(0, 0, "a");
  test.at(0, 0).link = {"https://x.example", ""};
  test.put(2, 0, "b");
  test.at(2, 0).link = {"https://y.example", ""};
  const std::string link_end = "\x1b]8;;\x1b\\";
  EXPECT_EQ(test.print(), start + "\x1b]8;;https://x.example\x1b\\a" + link_end + "\x1b[1C" +
                              "\x1b]8;;https://y.example\x1b\\b" + link_end + "\r\n|" + left_for_the_caller);
}

TEST(PrettyPrint, ABackgroundEndsBeforeEveryLineFeed) {
  PrintUi test(2, 2);
  test.put(0, 0, "a", {.bg = Color::index(1)});
  test.put(1, 1, "b", {.bg = Color::index(2)});
  EXPECT_EQ(test.print(), start + "\x1b[41ma\x1b[m\n\r\x1b[1C\x1b[42mb\x1b[m\r\n|" + left_for_the_caller);
}

// A terminal that scrolls while the block is printed must not paint the
// blank cells of the new lines.
TEST(PrettyPrint, ScrollingLeavesTheBlankCellsBlank) {
  PrintUi test(3, 6);
  for (std::uint16_t row = 0; row < 6; ++row) test.put(2, row, "x", {.bg = Color::rgb(9, 9, 9)});
  terminal::StreamTerminal replay(3, 2);
  replay.feed(test.print());
  for (std::uint32_t row = 0; row < 2; ++row) {
    for (std::uint16_t col = 0; col < 2; ++col) {
      EXPECT_EQ(terminal::readActive(replay.screen(), col, row).style, terminal::Style{}) << col << "," << row;
    }
  }
  EXPECT_EQ(terminal::readActive(replay.screen(), 2, 0).text, U"x");
}

TEST(PrettyPrint, AWideCharacterMarksTheCellsItCovers) {
  PrintUi test(4, 1);
  test.at(0, 0) = Cell{.char_ = {"\xe4\xb8\x80", 2}};
  test.put(2, 0, "x");
  EXPECT_EQ(test.print(), start + "\xe4\xb8\x80x\r\n|" + left_for_the_caller);
  EXPECT_TRUE(test.ui.last.cells[1].skipped);
  EXPECT_FALSE(test.ui.last.cells[2].skipped);
  // Nothing else of the last frame changes: the next render still draws.
  EXPECT_TRUE(test.ui.last.cells[0].default_);
}

TEST(PrettyPrint, AScreenOfMoreThan65535CellsIsPrintedWhole) {
  PrintUi test(300, 250);
  test.put(299, 249, "z");
  EXPECT_EQ(test.print(), start + std::string(249, '\n') + "\r\x1b[299Cz\r\n|" + left_for_the_caller);
}

TEST(PrettyPrint, TheAlternateScreenIsRefused) {
  PrintUi test(4, 1, true);
  test.put(0, 0, "a");
  const Result<void> printed = test.ui.prettyPrint(test.out);
  ASSERT_FALSE(printed);
  EXPECT_EQ(printed.error(), Error::NotInPrimaryScreen);
  EXPECT_EQ(test.out.take(), "");
}

struct FailureCase {
  std::size_t failing;  // the operation that fails, counted from 1
  std::string written;
};

TEST(PrettyPrint, AFailedWriteEndsTheUpdateUnflushed) {
  const FailureCase cases[] = {
      {1, ""},
      {2, std::string(hide_cursor)},
      {3, std::string(hide_cursor) + std::string(sync_on) + std::string(sync_off)},
      {4, start + left_for_the_caller},                    // the move
      {8, start + "\x1b[1Ca" + left_for_the_caller},       // the carriage return
      {10, start + "\x1b[1Ca\r\n" + left_for_the_caller},  // the flush
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.failing);
    PrintUi test(3, 1);
    test.put(1, 0, "a");
    RecordingWriter failing(c.failing, RecordingWriter::Failing::once);
    const Result<void> printed = test.ui.prettyPrint(failing);
    ASSERT_FALSE(printed);
    EXPECT_EQ(printed.error(), Error::WriteFailed);
    EXPECT_EQ(failing.recorded, c.written);
  }
}

}  // namespace
}  // namespace nimbrel::tui
