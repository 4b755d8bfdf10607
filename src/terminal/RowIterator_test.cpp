// Rows walked one at a time, checked against the rows named by their
// coordinates, on pages of 4 rows so that ranges cross pages.

#include "terminal/RowIterator.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/PageList.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using point::Point;
using point::Tag;
using Direction = RowIterator::Direction;

// So wide that a standard block holds 4 rows.
constexpr std::uint16_t cols = 10000;
constexpr std::uint16_t page_rows = 4;
constexpr std::uint16_t active_rows = 6;
// At 4 rows to a page the last page is only partly filled, and with 6 active rows the first 24 are
// history.
constexpr std::uint32_t total_rows = 30;

// Drains a copy of the iterator, so the caller's own is not advanced.
std::vector<Pin> walk(RowIterator rows) {
  std::vector<Pin> pins;
  while (const std::optional<Pin> pin = rows.next()) pins.push_back(*pin);
  EXPECT_EQ(rows.next(), std::nullopt) << "an exhausted iterator stays exhausted";
  return pins;
}

class RowIteratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list.init());
    while (list.total_rows < total_rows) ASSERT_TRUE(list.grow());
    // The boundary cases below are written in terms of this page size; were it different, they
    // would still pass but no longer meet the page edges they are meant for.
    ASSERT_EQ(list.first->page.size.rows, page_rows);
  }

  // Rows top to bottom by plain enumeration of their coordinates: the first
  // one returned with the range's starting column, every other with 0.
  std::vector<Pin> expected(Direction direction, std::uint32_t top, std::uint16_t top_x, std::uint32_t bottom,
                            std::uint16_t bottom_x) const {
    std::vector<Pin> pins;
    // The pins come from coordinates, not from a page walk, so an error in the iterator cannot
    // show up on both sides of a comparison.
    for (std::uint32_t y = top; y <= bottom; ++y) pins.push_back(*list.pin({Tag::screen, 0, y}));
    if (direction == Direction::up) std::ranges::reverse(pins);
    // The column is set after the reversal because the first row returned going up is the bottom
    // one.
    if (!pins.empty()) pins.front().x = direction == Direction::down ? top_x : bottom_x;
    return pins;
  }

  // Declared before the list so that it is destroyed after it, as the list refers to it.
  CountingAllocator allocator;
  PageList list{allocator, cols, active_rows, std::numeric_limits<std::size_t>::max()};
};

TEST_F(RowIteratorTest, RandomRangesYieldTheRowsBetweenTheirEnds) {
  // A fixed seed, so a failing round comes back on the next run.
  std::mt19937 random(37);
  std::uniform_int_distribution<std::uint32_t> row(0, total_rows - 1);
  std::uniform_int_distribution<std::uint16_t> column(0, cols - 1);
  for (int round = 0; round < 200; ++round) {
    std::uint32_t top = row(random);
    std::uint32_t bottom = row(random);
    // Only the rows are put in order, since an end above the start makes the range empty. The
    // columns stay as drawn, so a range of one row may end left of where it starts.
    if (top > bottom) std::swap(top, bottom);
    const std::uint16_t top_x = column(random);
    const std::uint16_t bottom_x = column(random);
    for (const Direction direction : {Direction::down, Direction::up}) {
      SCOPED_TRACE(::testing::Message() << "rows " << top << " to " << bottom << (direction == Direction::up ? " up" : " down"));
      EXPECT_EQ(walk(list.rowIteratorBetween(direction, {Tag::screen, top_x, top}, Point{Tag::screen, bottom_x, bottom})),
                expected(direction, top, top_x, bottom, bottom_x));
    }
  }
}

TEST_F(RowIteratorTest, RangesAcrossPageBoundaries) {
  struct Case {
    const char* name;
    std::uint32_t top, bottom;
  };
  // With 4 rows to a page these are rows 3 to 4, 0 to 7, 8 to 29, and row 5 alone, which lies
  // inside a page.
  const Case cases[] = {
      {"one page's last row to the next's first", page_rows - 1, page_rows},
      {"first row to a page's last", 0, 2 * page_rows - 1},
      {"a page's first row to the last row", 2 * page_rows, total_rows - 1},
      {"one row", 5, 5},
  };
  for (const Case& c : cases) {
    for (const Direction direction : {Direction::down, Direction::up}) {
      SCOPED_TRACE(c.name);
      const std::vector<Pin> rows =
          walk(list.rowIteratorBetween(direction, {Tag::screen, 0, c.top}, Point{Tag::screen, 0, c.bottom}));
      EXPECT_EQ(rows, expected(direction, c.top, 0, c.bottom, 0));
      // Both ends are included: rows 3 to 4 make 4 - 3 + 1 = 2.
      EXPECT_EQ(rows.size(), c.bottom - c.top + 1);
    }
  }
}

TEST_F(RowIteratorTest, WholeScreenAndOpenEndedRanges) {
  // An open range ends at the last column, 9999, which is what the first pin of an upward walk
  // carries; a downward walk never shows it.
  const auto last_col = std::uint16_t(cols - 1);
  EXPECT_EQ(walk(list.rowIterator(Direction::down)), expected(Direction::down, 0, 0, total_rows - 1, last_col));
  EXPECT_EQ(walk(list.rowIterator(Direction::up)), expected(Direction::up, 0, 0, total_rows - 1, last_col));
  // Without a bottom-right point the range ends where the top-left's space does.
  constexpr std::uint32_t history_rows = total_rows - active_rows;
  // History row 2 is screen row 2 as well. The walk stops at row 23, just above the active rows.
  EXPECT_EQ(walk(list.rowIteratorBetween(Direction::down, {Tag::history, 3, 2}, std::nullopt)),
            expected(Direction::down, 2, 3, history_rows - 1, last_col));
  // Active row 1 is screen row 24 + 1 = 25, so going up the walk runs from row 29 to row 25.
  EXPECT_EQ(walk(list.rowIteratorBetween(Direction::up, {Tag::active, 0, 1}, std::nullopt)),
            expected(Direction::up, history_rows + 1, 0, total_rows - 1, last_col));
}

TEST_F(RowIteratorTest, RangesWithoutRowsAreEmpty) {
  struct Case {
    const char* name;
    Point top_left;
    std::optional<Point> bottom_right;
  };
  // The first two have their ends in the wrong order; rows 10 and 9 share a page, so the order
  // must be checked by row and not by page alone. The others name a point just past the grid: row
  // 30 or column 10000.
  const Case cases[] = {
      {"end above the start on another page", {Tag::screen, 0, 9}, Point{Tag::screen, 0, 2}},
      {"end above the start on its page", {Tag::screen, 0, 10}, Point{Tag::screen, 0, 9}},
      {"start below the list", {Tag::screen, 0, total_rows}, std::nullopt},
      {"end below the list", {Tag::screen, 0, 0}, Point{Tag::screen, 0, total_rows}},
      {"start outside the grid", {Tag::screen, cols, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    for (const Direction direction : {Direction::down, Direction::up}) {
      EXPECT_EQ(walk(list.rowIteratorBetween(direction, c.top_left, c.bottom_right)), std::vector<Pin>{}) << c.name;
    }
  }
  EXPECT_EQ(walk(RowIterator()), std::vector<Pin>{});
}

// A list fresh from init has only its active rows, so the history range has nothing to yield while
// the screen range yields all 24.
TEST(RowIterator, HistoryOfAListWithoutScrollbackIsEmpty) {
  CountingAllocator allocator;
  PageList list(allocator, 80, 24, 0);
  ASSERT_TRUE(list.init());
  EXPECT_EQ(walk(list.rowIteratorBetween(Direction::down, {Tag::history, 0, 0}, std::nullopt)), std::vector<Pin>{});
  // Every row of one page in order, then none.
  const std::vector<Pin> rows = walk(list.rowIterator(Direction::down));
  ASSERT_EQ(rows.size(), 24u);
  // The column is left at its default 0, and each pin must name the first page.
  for (std::uint16_t y = 0; y < 24; ++y) EXPECT_EQ(rows[y], (Pin{.node = list.first, .y = y}));
}

}  // namespace
}  // namespace nimbrel::terminal
