#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

std::size_t pageCount(const PageList& list) {
  std::size_t count = 0;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next) ++count;
  return count;
}

// An 80 × 24 terminal fed numbered lines until its screen has `pages` pages,
// all of them standard blocks.
struct ScrollbackTerminal : StreamTerminal {
  explicit ScrollbackTerminal(std::size_t pages = 6, Allocator& allocator = heapAllocator())
      : StreamTerminal(80, 24, allocator) {
    for (int line = 0; pageCount(list()) < pages; ++line) feed(fmt::format("line {}\r\n", line));
  }
  PageList& list() { return screen().pages; }
};

// The first page could still go: another page holds all of the active area.
bool firstIsHistory(const PageList& list) {
  return list.first != list.last && list.total_rows - list.first->page.size.rows >= list.rows;
}

TEST(PageListReclaim, AThresholdAtOrAboveUsageReleasesNothing) {
  ScrollbackTerminal scrollback;
  PageList& list = scrollback.list();
  const std::size_t used = list.page_size;
  const std::uint64_t rows = list.total_rows;
  for (const std::size_t threshold : {used, used + 1, std::numeric_limits<std::size_t>::max()}) {
    EXPECT_EQ(list.reclaimMemory(threshold), 0u) << threshold;
    EXPECT_EQ(list.page_size, used);
    EXPECT_EQ(list.total_rows, rows);
    EXPECT_EQ(pageCount(list), 6u);
  }
}

// Whatever the threshold, the pages go oldest first, only while the pages
// take more, and never the active area; the count returned is the drop in
// page memory.
TEST(PageListReclaim, OldestPagesGoUntilTheThresholdOrTheActiveArea) {
  constexpr std::size_t page = std_page_size;
  const std::size_t used = ScrollbackTerminal().list().page_size;
  // The threshold, and the pages that go: as few as bring the pages down to
  // it, or all but those holding the active area.
  struct Case {
    std::size_t threshold;
    std::optional<std::size_t> pages_removed;
  };
  for (const Case reclaim : {Case{used - 1, 1}, Case{used - 3 * page + 1, 3}, Case{used - 3 * page, 3},
                             Case{0, std::nullopt}}) {
    SCOPED_TRACE(reclaim.threshold);
    ScrollbackTerminal scrollback;
    PageList& list = scrollback.list();
    const std::uint64_t serial = list.first->serial;
    const auto active = activeCells(scrollback.screen());
    PageList::Node* const stays = list.last;

    const std::size_t released = list.reclaimMemory(reclaim.threshold);

    EXPECT_EQ(released, used - list.page_size);
    if (reclaim.pages_removed) {
      EXPECT_EQ(released, *reclaim.pages_removed * page);
      EXPECT_LE(list.page_size, reclaim.threshold);
    } else {
      // One page at least, and the screen's rows; nothing more can go.
      EXPECT_NE(list.first, nullptr);
      EXPECT_GE(list.total_rows, list.rows);
      EXPECT_FALSE(firstIsHistory(list));
      EXPECT_EQ(list.reclaimMemory(0), 0u);
    }
    EXPECT_EQ(list.page_serial_min, list.first->serial);
    EXPECT_EQ(list.first->serial, serial + released / page);
    EXPECT_EQ(list.last, stays);
    EXPECT_EQ(activeCells(scrollback.screen()), active);
    EXPECT_SCREEN_INTACT(scrollback.screen());
  }
}

TEST(PageListReclaim, PinsOfARemovedPageMoveToTheNewFirstPageAsGarbage) {
  ScrollbackTerminal scrollback;
  PageList& list = scrollback.list();
  const TrackedPin on_first = *list.trackPin({.node = list.first, .y = 3, .x = 5});
  PageList::Node* const second = list.first->next;
  const Pin kept{.node = second, .y = 7, .x = 2};
  const TrackedPin on_second = *list.trackPin(kept);

  ASSERT_EQ(list.reclaimMemory(list.page_size - 1), std_page_size);

  ASSERT_EQ(list.first, second);
  EXPECT_EQ(*on_first, (Pin{.node = second, .y = 0, .x = 0, .garbage = true}));
  EXPECT_EQ(*on_second, kept);
  EXPECT_FALSE(list.viewport_pin->garbage);
  EXPECT_EQ(checkIntegrity(list), std::nullopt);
}

// A viewport held at a row offset keeps showing the same row, which moves
// up by the rows removed; when that row went with the page, the viewport
// shows the top.
TEST(PageListReclaim, AViewportHeldAtARowOffsetFollowsItsRow) {
  struct Case {
    std::int64_t rows_past_first_page;  // where the viewport is held
    PageList::Viewport viewport_after;
  };
  for (const Case held : {Case{10, PageList::Viewport::pin}, Case{0, PageList::Viewport::pin},
                          Case{-10, PageList::Viewport::top}}) {
    SCOPED_TRACE(held.rows_past_first_page);
    ScrollbackTerminal scrollback;
    PageList& list = scrollback.list();
    const std::uint16_t removed_rows = list.first->page.size.rows;
    const std::uint64_t offset = std::uint64_t(removed_rows + held.rows_past_first_page);
    list.scroll(scroll::Row{offset});
    ASSERT_EQ(list.viewport, PageList::Viewport::pin);
    const Pin shown = list.topLeftPin(point::Tag::viewport);

    ASSERT_EQ(list.reclaimMemory(list.page_size - 1), std_page_size);

    EXPECT_EQ(list.viewport, held.viewport_after);
    const std::optional<point::Point> top =
        list.pointFromPin(point::Tag::screen, list.topLeftPin(point::Tag::viewport));
    ASSERT_TRUE(top);
    if (held.viewport_after == PageList::Viewport::pin) {
      EXPECT_EQ(list.viewport_pin_row_offset, offset - removed_rows);
      EXPECT_EQ(list.topLeftPin(point::Tag::viewport), shown);
      EXPECT_EQ(top->y, offset - removed_rows);
    } else {
      EXPECT_EQ(top->y, 0u);
    }
    EXPECT_FALSE(list.viewport_pin->garbage);
    EXPECT_EQ(checkIntegrity(list), std::nullopt);
  }
}

// A standard block goes back to the pool, zeroed, and the next page takes
// it without asking the allocator.
TEST(PageListReclaim, AStandardBlockIsReusedByTheNextPage) {
  CountingAllocator counting;
  ScrollbackTerminal scrollback(6, counting);
  PageList& list = scrollback.list();
  const std::byte* const block = list.first->page.memory.data();
  const std::size_t live = counting.live_bytes;
  ASSERT_EQ(list.reclaimMemory(list.page_size - 1), std_page_size);
  EXPECT_EQ(counting.live_bytes, live);
  EXPECT_TRUE(std::all_of(block, block + std_page_size, [](std::byte byte) { return byte == std::byte{0}; }));

  const std::size_t allocations = counting.allocations;
  PageList::Node* const last = list.last;
  for (int line = 0; list.last == last; ++line) scrollback.feed(fmt::format("more {}\r\n", line));
  EXPECT_EQ(list.last->page.memory.data(), block);
  EXPECT_EQ(counting.allocations, allocations);
  EXPECT_SCREEN_INTACT(scrollback.screen());
}

// A block larger than the standard size goes back to the allocator, not
// to the blocks kept for new pages.
TEST(PageListReclaim, ALargerBlockIsFreed) {
  CountingAllocator counting;
  ScrollbackTerminal scrollback(6, counting);
  PageList& list = scrollback.list();
  while (PageList::blockSize(list.first->page) <= std_page_size) {
    ASSERT_TRUE(scrollback.screen().increaseCapacity(list.first, PageList::CapacityAdjustment::styles));
  }
  const std::size_t block = PageList::blockSize(list.first->page);
  const std::size_t live = counting.live_bytes;
  const std::size_t frees = counting.frees;

  ASSERT_EQ(list.reclaimMemory(list.page_size - 1), block);

  EXPECT_EQ(counting.live_bytes, live - block);
  EXPECT_EQ(counting.frees, frees + 1);
  EXPECT_SCREEN_INTACT(scrollback.screen());
}

}  // namespace
}  // namespace nimbrel::terminal
