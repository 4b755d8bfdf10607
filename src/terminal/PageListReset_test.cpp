// Dropping every row in place: the list, and the pins tracked in it, live on.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

#define EXPECT_INTACT(list) EXPECT_EQ(checkIntegrity(list), std::nullopt)

// So wide that a standard block holds 4 rows; too wide for a standard block.
constexpr std::uint16_t narrow_page_cols = 10000;
constexpr std::uint16_t wide_cols = 48000;
constexpr std::uint16_t rows = 9;

std::vector<std::uint16_t> pageRows(const PageList& list) {
  std::vector<std::uint16_t> page_rows;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next)
    page_rows.push_back(node->page.size.rows);
  return page_rows;
}

bool allCellsEmpty(const PageList& list) {
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
    for (std::uint16_t y = 0; y < node->page.size.rows; ++y) {
      for (const Cell& cell : node->page.getCells(node->page.getRow(y))) {
        if (cell.word != 0) return false;
      }
    }
  }
  return true;
}

// Scrollback, a written cell, a scrolled viewport and pins tracked on
// several pages. Narrow, its 28 rows fill 7 pages, as many as the pools'
// arenas hold: new pages need memory.
struct UsedList {
  explicit UsedList(Allocator& allocator, std::uint16_t cols) : list(allocator, cols, rows, no_limit) {
    if (!list.init()) return;
    for (int i = 0; i < 19; ++i) {
      if (!list.grow()) return;
    }
    Page& page = list.last->page;
    page.getCells(page.getRow(0))[3].word = 0x41 << 2;
    for (const std::uint32_t y : {0u, 13u, 27u}) {
      Result<TrackedPin> pin = list.trackPin(*list.pin({point::Tag::screen, 5, y}));
      if (!pin) return;
      pins.push_back(std::move(*pin));
    }
    list.scroll(scroll::Row{4});
    made = true;
  }

  static constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();
  PageList list;
  std::vector<TrackedPin> pins;  // after the list, so that they go first
  bool made = false;
};

// A page in a block of its own goes back to the allocator (wide, each of the
// 28 rows has one); pooled blocks stay with the pool, zeroed, for the next
// pages.
TEST(PageListReset, FreshPagesWithEveryPinAtTheTopLeft) {
  for (const auto& [cols, frees] : {std::pair<std::uint16_t, std::size_t>{narrow_page_cols, 0}, {wide_cols, 28}}) {
    SCOPED_TRACE(cols);
    CountingAllocator allocator;
    {
      UsedList used(allocator, cols);
      ASSERT_TRUE(used.made);
      PageList& list = used.list;
      const std::uint64_t next_serial = list.page_serial;
      const std::size_t frees_before = allocator.frees;
      const std::vector<std::uint16_t> fresh_rows = cols == wide_cols ? std::vector<std::uint16_t>(rows, 1)
                                                                      : std::vector<std::uint16_t>{4, 4, 1};

      ASSERT_TRUE(list.reset());

      EXPECT_EQ(allocator.frees - frees_before, frees);
      EXPECT_INTACT(list);
      EXPECT_EQ(pageRows(list), fresh_rows);
      EXPECT_EQ(list.total_rows, rows);
      EXPECT_TRUE(allCellsEmpty(list));
      EXPECT_EQ(list.first->serial, next_serial) << "serials are never handed out twice";
      EXPECT_EQ(list.page_serial_min, next_serial) << "every older page is gone";
      const std::size_t block = std::max(PageLayout::of(PageList::pageCapacity(cols)).total_size, std_page_size);
      EXPECT_EQ(list.page_size, fresh_rows.size() * block);
      EXPECT_EQ(list.viewport, PageList::Viewport::active);
      EXPECT_FALSE(list.viewport_pin_row_offset);
      EXPECT_EQ(*list.viewport_pin, (Pin{.node = list.first}));
      for (const TrackedPin& pin : used.pins) EXPECT_EQ(*pin, (Pin{.node = list.first, .garbage = true}));
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST(PageListReset, OutOfMemoryLeavesTheListAsItWas) {
  std::size_t setup_allocations = 0;
  {
    CountingAllocator counting;
    UsedList used(counting, narrow_page_cols);
    setup_allocations = counting.allocations;
  }
  for (std::size_t fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    FailingAllocator allocator(setup_allocations + fail_at);
    UsedList used(allocator, narrow_page_cols);
    ASSERT_TRUE(used.made);
    PageList& list = used.list;
    const std::vector<std::uint16_t> rows_before = pageRows(list);
    const std::uint64_t serial_before = list.page_serial;
    const std::size_t size_before = list.page_size;
    const Pin pin_before = *used.pins[1];

    const Result<void> reset = list.reset();
    EXPECT_INTACT(list);
    if (reset) {
      EXPECT_EQ(pageRows(list), (std::vector<std::uint16_t>{4, 4, 1}));
      EXPECT_GT(fail_at, 1u) << "the new pages must need memory";
      break;
    }
    EXPECT_EQ(reset.error(), Error::OutOfMemory);
    EXPECT_EQ(pageRows(list), rows_before);
    EXPECT_EQ(list.page_serial, serial_before);
    EXPECT_EQ(list.page_size, size_before);
    EXPECT_EQ(*used.pins[1], pin_before);
    EXPECT_EQ(list.viewport, PageList::Viewport::pin);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
