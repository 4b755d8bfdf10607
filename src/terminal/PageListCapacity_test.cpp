/*
 * Runs increaseCapacity on small lists and checks what it replaces and what it must leave alone. A
 * success puts a different node in the old one's place, so the tests read list.first anew or use
 * the returned node. A failure must leave the node, the byte count and the pins as they were,
 * which is checked against values saved before the call and by checkIntegrity. The growth steps,
 * the log text, a rebuild at equal capacity, a failing copy and a later pruning are each tested on
 * lists of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::LogCapture;
using Adjustment = PageList::CapacityAdjustment;

// Grows the only page of an 80-column list by `adjustment` until it fails,
// returning the values the field took and the error that ended it.
template <class Field>
std::pair<std::vector<std::uint64_t>, Error> growthOf(Adjustment adjustment, Field PageCapacity::*field) {
  CountingAllocator allocator;
  LogCapture log;
  PageList list(allocator, 80, 24, 0);
  EXPECT_TRUE(list.init());
  std::vector<std::uint64_t> values;
  for (;;) {
    // Read anew each round: a success releases the node it was given.
    PageList::Node* before = list.first;
    const std::size_t page_size = list.page_size;
    const Result<PageList::Node*> grown = list.increaseCapacity(list.first, adjustment);
    if (!grown) {
      // At the limit the call fails before it creates a node, so even the address of the page is
      // unchanged.
      EXPECT_EQ(list.first, before);
      EXPECT_EQ(list.page_size, page_size);
      EXPECT_EQ(checkIntegrity(list), std::nullopt);
      return {values, grown.error()};
    }
    // The starting value is not recorded: styles begin at 128, so the first entry is 256.
    values.push_back((*grown)->page.capacity.*field);
  }
}

TEST(PageListCapacity, FieldsDoubleUntilTheLargestValue) {
  // 32768 is past half of 65535, so the next step takes 0xFFFF instead of wrapping to 0, and the
  // call after that fails.
  EXPECT_EQ(growthOf(Adjustment::styles, &PageCapacity::styles),
            std::pair(std::vector<std::uint64_t>{256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 0xFFFF},
                      Error::OutOfSpace));
  // 192 doubles eight times to 49152; twice that, 98304, would not fit, so this field too ends at
  // 0xFFFF.
  EXPECT_EQ(growthOf(Adjustment::hyperlink_bytes, &PageCapacity::hyperlink_bytes),
            std::pair(std::vector<std::uint64_t>{384, 768, 1536, 3072, 6144, 12288, 24576, 49152, 0xFFFF},
                      Error::OutOfSpace));
}

TEST(PageListCapacity, GrowthIsLoggedWithTheNewCapacity) {
  CountingAllocator allocator;
  LogCapture log;
  PageList list(allocator, 80, 24, 0);
  ASSERT_TRUE(list.init());
  ASSERT_TRUE(list.increaseCapacity(list.first, Adjustment::grapheme_bytes));
  // ElementsAre also proves that init logged nothing. Only grapheme_bytes moved, from 8192 to
  // 16384.
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(
                               "info(page_list): adjusting page capacity=.{ .cols = 80, .rows = 592, .styles = 128, "
                               ".hyperlink_bytes = 192, .grapheme_bytes = 16384, .string_bytes = 2048 }"));
}

// Without an adjustment the page is rebuilt as it was, in a node of its own.
TEST(PageListCapacity, RebuildKeepsCapacityContentAndPins) {
  CountingAllocator allocator;
  LogCapture log;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 20, .rows = 4});
  screen->cursor.style = foreground({1, 2, 3});
  ASSERT_TRUE(screen->manualStyleUpdate());
  ASSERT_TRUE(screen->startHyperlink("https://example.com/", std::nullopt));
  // Seven cells, x = 0, 3 .. 18, spread over all four rows, so that each row copied by the rebuild
  // has content.
  for (std::uint16_t x = 0; x < 20; x += 3) {
    screen->cursorAbsolute(grid::Row(x % 4), grid::Column(x));
    ASSERT_TRUE(writeAtCursor(*screen, U'e'));
    ASSERT_TRUE(screen->appendGrapheme(*screen->cursor.page_cell, U'\u0301'));
  }
  PageList& list = screen->pages;
  const auto cells = [&] {
    std::vector<CellContent> contents;
    for (std::uint16_t y = 0; y < 4; ++y) {
      for (std::uint16_t x = 0; x < 20; ++x) contents.push_back(readActive(*screen, x, y));
    }
    return contents;
  };
  const std::vector<CellContent> before = cells();
  const TrackedPin pin = *list.trackPin(Pin{.node = list.first, .y = 3, .x = 7});
  const PageList::Node* old_node = list.first;
  // Capacity and serial are copied out now because the call releases old_node; afterwards its
  // address is compared but never followed.
  const PageCapacity capacity = old_node->page.capacity;
  const std::uint64_t serial = old_node->serial;

  PageList::Node* node = *list.increaseCapacity(list.first, std::nullopt);
  // The cursor holds a page_cell pointer into the page just replaced, so it is reloaded before the
  // screen is examined.
  screen->cursorReload();
  EXPECT_NE(node, old_node);
  EXPECT_EQ(node->page.capacity, capacity);
  EXPECT_EQ(node->serial, serial);
  EXPECT_EQ(*pin, (Pin{.node = node, .y = 3, .x = 7}));
  EXPECT_EQ(list.viewport_pin->node, node);
  EXPECT_EQ(cells(), before);
  EXPECT_SCREEN_INTACT(*screen);
}

// A grapheme recorded longer than any grapheme memory, as only a damaged
// page has: the copy fails, is logged, and the page stays in place.
TEST(PageListCapacity, PageWhoseContentCannotBeCopiedStays) {
  // The two values take different ways of copying: the whole page at once when a field grows, row
  // by row in a rebuild.
  for (const std::optional<Adjustment> adjustment : {std::optional(Adjustment::grapheme_bytes), std::optional<Adjustment>()}) {
    CountingAllocator allocator;
    LogCapture log;
    PageList list(allocator, 80, 24, 0);
    ASSERT_TRUE(list.init());
    Page& page = list.first->page;
    Page::Row& row = page.getRow(2);
    Page::Cell& cell = page.getCells(row)[5];
    cell.setCodepoint(U'e');
    ASSERT_TRUE(page.appendGrapheme(row, cell, U'\u0301'));
    GraphemeSlice& slice = *page.grapheme_map.get(page.memory.data(), page.offsetOf(cell));
    const std::uint64_t len = slice.len;
    // The size check looks at the capacity alone, so the call gets as far as a new node and fails
    // while copying this cell.
    slice.len = std::uint64_t{1} << 40;
    const TrackedPin pin = *list.trackPin({.node = list.first, .y = 2, .x = 5});
    PageList::Node* node = list.first;
    const std::size_t page_size = list.page_size;

    const Result<PageList::Node*> grown = list.increaseCapacity(node, adjustment);
    ASSERT_FALSE(grown);
    // The caller sees OutOfSpace whatever stopped the copy; the cause appears only in the log.
    EXPECT_EQ(grown.error(), Error::OutOfSpace);
    EXPECT_EQ(log.lines().back(), "error(page_list): increaseCapacity clone failed err=error.GraphemeAllocOutOfMemory");
    EXPECT_EQ(list.first, node);
    EXPECT_EQ(list.last, node);
    // The new node's block had already been counted, so equality shows that releasing it took the
    // bytes off again.
    EXPECT_EQ(list.page_size, page_size);
    EXPECT_EQ(*pin, (Pin{.node = node, .y = 2, .x = 5}));
    // The reference still points into living memory because the page stayed; without the true
    // length the second attempt would fail as well.
    slice.len = len;
    EXPECT_EQ(checkIntegrity(list), std::nullopt);
    // The list goes on as before.
    ASSERT_TRUE(list.increaseCapacity(node, adjustment));
    EXPECT_EQ(checkIntegrity(list), std::nullopt);
  }
}

// A grown page keeps its place among the serials: pruning it later does not
// make the pages after it look pruned.
TEST(PageListCapacity, PruningAGrownPageLeavesLaterPagesAlive) {
  CountingAllocator allocator;
  LogCapture log;
  // 10000 columns: four rows to a page; the budget holds two pages.
  PageList list(allocator, 10000, 4, 0);
  ASSERT_TRUE(list.init());
  // The first page is full after init: one row opens a second page and three fill it, which leaves
  // the first wholly above the active area.
  for (int row = 0; row < 4; ++row) ASSERT_TRUE(list.grow());
  // Suppose the pages have serials 0 and 1. Had the copy taken a new serial 2, pruning it would
  // set page_serial_min to 3 and page 1 would count as pruned.
  ASSERT_TRUE(list.increaseCapacity(list.first, Adjustment::styles));
  while (list.page_serial_min == 0) ASSERT_TRUE(list.grow());
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
    EXPECT_GE(node->serial, list.page_serial_min);
  }
  EXPECT_EQ(checkIntegrity(list), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::terminal
