/*
 * Checks the default stops, single stops on both sides of the inline limit, columns out of range,
 * and ownership of the extra buffer. Results are compared as lists of columns, which stops()
 * collects through get(). Counting and failing allocators show when memory is taken, given back or
 * refused.
 */
#include "terminal/Tabstops.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

std::vector<std::uint16_t> stops(const Tabstops& tabs) {
  std::vector<std::uint16_t> found;
  for (std::uint16_t col = 0; col < tabs.cols(); ++col) {
    if (tabs.get(col)) found.push_back(col);
  }
  return found;
}

std::vector<std::uint16_t> everyEighth(std::uint16_t from, std::uint16_t through) {
  std::vector<std::uint16_t> cols;
  for (std::uint16_t col = from; col <= through; col += 8) cols.push_back(col);
  return cols;
}

TEST(Tabstops, DefaultStopsLieBelowTheLastColumn) {
  struct Case {
    std::uint16_t cols;
    std::vector<std::uint16_t> stops;
    std::size_t allocated_bytes;
  };
  // A stop needs col + 1 < cols: 10 columns have one at 8, since 9 < 10, but 9 columns have none.
  // The 88 columns past the inline ones take 11 bytes.
  const Case cases[] = {
      {80, everyEighth(8, 72), 0},  // not 80, which is not below 79
      {82, everyEighth(8, 80), 0},
      {10, {8}, 0},
      {9, {}, 0},
      {1, {}, 0},
      {512, everyEighth(8, 504), 0},
      {600, everyEighth(8, 592), 11},  // columns 512 to 599
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    const Result<Tabstops> tabs = Tabstops::init(allocator, c.cols);
    ASSERT_TRUE(tabs) << c.cols;
    EXPECT_EQ(stops(*tabs), c.stops) << c.cols;
    EXPECT_EQ(allocator.live_bytes, c.allocated_bytes) << c.cols;
  }
}

TEST(Tabstops, StopsAreSetAndClearedOnBothSidesOfTheInlineColumns) {
  CountingAllocator allocator;
  Tabstops tabs = *Tabstops::init(allocator, 1000);
  // 511 is the last inline column and 512 the first in the buffer; 999 is the last of all. The
  // column before each is no multiple of 8, so it has no default stop that could hide a write to
  // the wrong bit.
  for (std::uint16_t col : {3, 511, 512, 599, 999}) {
    tabs.set(col);
    EXPECT_TRUE(tabs.get(col)) << col;
    EXPECT_FALSE(tabs.get(std::uint16_t(col - 1))) << col;
    tabs.unset(col);
    tabs.unset(col);  // a column without a stop keeps none
    EXPECT_FALSE(tabs.get(col)) << col;
  }
  tabs.set(3);
  // Brings back the default stop at 512, unset above, and drops the one at 3.
  tabs.reset();
  EXPECT_EQ(stops(tabs), everyEighth(8, 992));
}

// On either side of the inline columns, and with no columns at all: nothing
// is read or written past the columns the stops were sized for.
TEST(Tabstops, ColumnsPastTheLastHaveNoStopsAndTakeNone) {
  CountingAllocator allocator;
  for (const std::uint16_t cols : {0, 80, 512, 600}) {
    Tabstops tabs = cols == 0 ? Tabstops() : *Tabstops::init(allocator, cols);
    const std::vector<std::uint16_t> before = stops(tabs);
    for (const std::uint16_t col : {cols, std::uint16_t(cols + 7), std::uint16_t(511), std::uint16_t(65535)}) {
      // 511 is a real column when there are 512 or 600, and setting it there would rightly change
      // the stops.
      if (col < cols) continue;
      tabs.set(col);
      EXPECT_FALSE(tabs.get(col)) << cols << " columns, column " << col;
      tabs.unset(col);
    }
    EXPECT_EQ(stops(tabs), before) << cols;
  }
}

TEST(Tabstops, ExtraColumnsAreFreedOnceWhenMoved) {
  CountingAllocator allocator;
  {
    Tabstops tabs = *Tabstops::init(allocator, 600);
    Tabstops moved = std::move(tabs);
    // A moved-from object has no columns, so its stops read as unset and it can be assigned to
    // again, as below.
    EXPECT_EQ(tabs.cols(), 0);
    EXPECT_TRUE(moved.get(592));
    tabs = std::move(moved);
    EXPECT_TRUE(tabs.get(592));
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
  // The buffer changed hands twice, yet only its last owner still had an allocator to free it
  // with.
  EXPECT_EQ(allocator.frees, 1u);
}

TEST(Tabstops, WideTerminalWithoutMemory) {
  FailingAllocator allocator(1);
  EXPECT_EQ(Tabstops::init(allocator, 600).error(), Error::OutOfMemory);
  // 512 columns fit inline, so the allocator is not asked for memory.
  EXPECT_TRUE(Tabstops::init(allocator, 512));
}

}  // namespace
}  // namespace nimbrel::terminal
