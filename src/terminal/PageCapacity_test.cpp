#include "terminal/PageCapacity.h"

#include <gtest/gtest.h>

#include "terminal/PageLayout.h"

namespace nimbrel::terminal {
namespace {

// The standard page by hand: 409600 bytes, of which the tables other than the
// style set take 8256 + 10768 + 2056 + 152 + 464 = 21696. That leaves 387904
// (a multiple of 8); less the style set's 4000, 383904 bytes for rows and cells.
constexpr std::uint64_t std_room = 383904;

constexpr std::uint64_t rowsFor(std::uint64_t cols) { return std_room / 8 / (cols + 1); }

TEST(PageCapacity, DebugForm) {
  EXPECT_EQ(fmt::format("{}", std_capacity),
            ".{ .cols = 215, .rows = 215, .styles = 128, .hyperlink_bytes = 192, "
            ".grapheme_bytes = 8192, .string_bytes = 2048 }");
}

TEST(PageCapacity, AdjustTradesRowsForColumns) {
  struct Case {
    std::uint16_t cols;
    std::uint16_t rows;
  };
  const Case cases[] = {
      {1, 23994},   // 47988 / 2
      {80, 592},    // 47988 / 81
      {215, 222},   // 47988 / 216
      {1000, 47},   // 47988 / 1001
      {47987, 1},   // the widest page that holds a row
  };
  for (const Case& c : cases) {
    const auto adjusted = std_capacity.adjust(c.cols);
    ASSERT_TRUE(adjusted.has_value()) << c.cols;
    EXPECT_EQ(adjusted->rows, c.rows) << c.cols;
    EXPECT_EQ(adjusted->rows, rowsFor(c.cols)) << c.cols;
    PageCapacity expected = std_capacity;
    expected.cols = c.cols;
    expected.rows = c.rows;
    EXPECT_EQ(*adjusted, expected);
  }
}

TEST(PageCapacity, AdjustFailsWhenNoRowFits) {
  EXPECT_EQ(std_capacity.adjust(47988).error(), Error::OutOfMemory);
  EXPECT_EQ(std_capacity.adjust(60000).error(), Error::OutOfMemory);
}

// Whatever the width, the adjusted page fits in a standard block, and rows
// fall as columns grow.
TEST(PageCapacity, AdjustedPagesNeverOutgrowTheStandardPage) {
  std::uint16_t previous_rows = UINT16_MAX;
  for (std::uint32_t cols = 1; cols <= 47987; ++cols) {
    const auto adjusted = std_capacity.adjust(std::uint16_t(cols));
    ASSERT_TRUE(adjusted.has_value()) << cols;
    ASSERT_EQ(adjusted->rows, rowsFor(cols)) << cols;
    ASSERT_LE(adjusted->rows, previous_rows) << cols;
    ASSERT_LE(PageLayout::of(*adjusted).total_size, 409600u) << cols;
    previous_rows = adjusted->rows;
  }
}

// A row count is 16 bits: a narrow version of a very large page gets as many
// rows as it can count, not a wrapped-around number.
TEST(PageCapacity, AdjustCapsRowsAtWhatAPageCanCount) {
  PageCapacity large = std_capacity;
  large.cols = 4000;
  large.rows = 4000;
  EXPECT_EQ(large.adjust(1)->rows, UINT16_MAX);
}

}  // namespace
}  // namespace nimbrel::terminal
