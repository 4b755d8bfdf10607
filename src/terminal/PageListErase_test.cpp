#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

#define EXPECT_INTACT(list) EXPECT_EQ(checkIntegrity(list), std::nullopt)

// So wide that a standard block holds 4 rows.
constexpr std::uint16_t cols = 10000;
constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// A list of `rows` active rows after `rows_before` rows of history, each
// row marked by its index in its first cell.
struct MarkedList {
  MarkedList(Allocator& allocator, std::uint16_t rows, std::uint16_t history) : list(allocator, cols, rows, no_limit) {
    EXPECT_TRUE(list.init());
    for (std::uint16_t row = 0; row < history; ++row) EXPECT_TRUE(list.grow());
    std::uint32_t index = 0;
    for (PageList::Node* node = list.first; node != nullptr; node = node->next) {
      for (std::uint16_t y = 0; y < node->page.size.rows; ++y) {
        node->page.getRow(y).setWrap(true);
        node->page.getCells(node->page.getRow(y))[0].setCodepoint(U'A' + index++);
      }
    }
  }

  // The marks of the rows from the top of the list, '.' for an unmarked row.
  std::u32string marks() const {
    std::u32string found;
    for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
      for (std::uint16_t y = 0; y < node->page.size.rows; ++y) {
        const char32_t mark = node->page.getCells(node->page.getRow(y))[0].codepoint();
        found.push_back(mark == 0 ? U'.' : mark);
      }
    }
    return found;
  }

  std::vector<std::uint16_t> pageRows() const {
    std::vector<std::uint16_t> rows;
    for (const PageList::Node* node = list.first; node != nullptr; node = node->next) rows.push_back(node->page.size.rows);
    return rows;
  }

  PageList::Node* node(std::size_t index) const {
    PageList::Node* found = list.first;
    while (index-- > 0) found = found->next;
    return found;
  }

  PageList list;
};

TEST(PageListDestroyNode, PinsGoToTheStartOfTheNeighbouringPage) {
  struct Case {
    std::size_t destroyed;
    std::size_t heir;  // index after the destruction
    bool first;
  };
  const Case cases[] = {{1, 0, false}, {3, 2, false}, {0, 0, true}};
  for (const Case& c : cases) {
    CountingAllocator allocator;
    MarkedList marked(allocator, 4, 12);
    PageList& list = marked.list;
    PageList::Node* doomed = marked.node(c.destroyed);
    const std::uint64_t next_serial = doomed->next != nullptr ? doomed->next->serial : 0;
    const TrackedPin pin = *list.trackPin(Pin{.node = doomed, .y = 2, .x = 7});
    const std::size_t page_size = list.page_size;

    list.destroyNode(doomed);
    list.total_rows -= 4;
    EXPECT_EQ(*pin, (Pin{.node = marked.node(c.heir)})) << c.destroyed;
    EXPECT_EQ(list.page_size, page_size - std_page_size);
    if (c.first) {
      EXPECT_EQ(list.page_serial_min, next_serial);
    }
    EXPECT_INTACT(list);

    // The block went back to the pool.
    const std::size_t allocations = allocator.allocations;
    for (int row = 0; row < 4; ++row) ASSERT_TRUE(list.grow());
    EXPECT_EQ(allocator.allocations, allocations);
  }
}

TEST(PageListEraseRows, ErasingHistoryDestroysWholePagesAndShiftsAPartialOne) {
  struct Case {
    std::uint16_t rows;
    std::uint16_t history;
    std::vector<std::uint16_t> page_rows;
    std::u32string marks;
  };
  const Case cases[] = {
      {4, 12, {4}, U"MNOP"},   // three whole pages
      {3, 5, {3}, U"FGH"},     // a whole page and the first row of the next
      {4, 0, {4}, U"ABCD"},    // no history: nothing
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    MarkedList marked(allocator, c.rows, c.history);
    PageList& list = marked.list;
    // On the last history row and on the first active row.
    const TrackedPin in_history = *list.trackPin(list.topLeftPin(point::Tag::active).up(c.history > 0 ? 1 : 0).pin);
    const Pin active_top = list.topLeftPin(point::Tag::active);
    const TrackedPin in_active = *list.trackPin(Pin{.node = active_top.node, .y = active_top.y, .x = 9});

    list.eraseRows({point::Tag::history, 0, 0}, std::nullopt);
    EXPECT_EQ(marked.pageRows(), c.page_rows) << c.history;
    EXPECT_EQ(marked.marks(), c.marks) << c.history;
    EXPECT_EQ(list.total_rows, c.rows);
    EXPECT_EQ(*in_active, (Pin{.node = list.first, .y = 0, .x = 9}));
    if (c.history > 0) {
      EXPECT_EQ(*in_history, (Pin{.node = list.first}));
    }
    EXPECT_INTACT(list);
  }
}

// The erased rows go; rows as blank as new come back at the bottom.
TEST(PageListEraseRows, ErasingRowsOfTheActiveAreaRegrowsItsBottom) {
  struct Case {
    std::uint16_t history;
    std::uint32_t first, last;  // active rows erased
    std::u32string marks;
  };
  const Case cases[] = {
      {2, 0, 1, U"ABEF.."},  // history stays history
      {0, 1, 2, U"AD.."},    // the erased rows' words come back, cleared
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    MarkedList marked(allocator, 4, c.history);
    PageList& list = marked.list;
    list.eraseRows({point::Tag::active, 0, c.first}, point::Point{point::Tag::active, 0, c.last});
    EXPECT_EQ(marked.marks(), c.marks);
    EXPECT_EQ(list.total_rows, 4u + c.history);
    for (std::uint32_t y = 2; y < 4; ++y) {
      const Pin pin = *list.pin({point::Tag::active, 0, y});
      EXPECT_FALSE(pin.node->page.getRow(pin.y).wrap()) << y;
    }
    EXPECT_INTACT(list);
  }
}

TEST(PageListEraseRows, FailedRegrowIsLogged) {
  // Three full pages, the active area from the first page's third row: the
  // pools have handed out what their arenas held, so regrowing allocates.
  const auto build = [](Allocator& allocator) { return std::make_unique<MarkedList>(allocator, 10, 2); };
  CountingAllocator counting;
  { const auto marked = build(counting); }
  FailingAllocator allocator(counting.allocations + 1);
  LogCapture log;
  const auto marked = build(allocator);
  marked->list.eraseRows({point::Tag::active, 0, 0}, point::Point{point::Tag::active, 0, 0});
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(
                               "error(page_list): failed to regrow active area after erase err=error.OutOfMemory"));
  EXPECT_EQ(marked->list.total_rows, 11u);
}

TEST(PageListEraseRows, ViewportFollowsTheErase) {
  struct Case {
    PageList::Viewport viewport;
    std::uint16_t pin_row;  // in the list, for a viewport pin
    std::uint32_t erased_history_rows;
    PageList::Viewport after;
    std::optional<std::uint64_t> offset_after;
  };
  const Case cases[] = {
      {PageList::Viewport::top, 0, 8, PageList::Viewport::active, std::nullopt},
      {PageList::Viewport::top, 0, 4, PageList::Viewport::top, std::nullopt},
      {PageList::Viewport::pin, 2, 8, PageList::Viewport::active, 2},
      {PageList::Viewport::pin, 5, 4, PageList::Viewport::pin, 1},
      {PageList::Viewport::pin, 2, 4, PageList::Viewport::top, 2},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    MarkedList marked(allocator, 4, 8);
    PageList& list = marked.list;
    list.viewport = c.viewport;
    if (c.viewport == PageList::Viewport::pin) {
      list.moveTrackedPin(list.viewport_pin, list.topLeftPin(point::Tag::screen).down(c.pin_row).pin);
      list.viewport_pin_row_offset = c.pin_row;
    }
    list.eraseRows({point::Tag::history, 0, 0}, point::Point{point::Tag::history, 0, c.erased_history_rows - 1});
    EXPECT_EQ(list.viewport, c.after) << c.pin_row << " " << c.erased_history_rows;
    if (c.viewport == PageList::Viewport::pin) {
      EXPECT_EQ(list.viewport_pin_row_offset, c.offset_after) << c.pin_row << " " << c.erased_history_rows;
    }
    EXPECT_INTACT(list);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
