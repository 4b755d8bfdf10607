/*
 * Checks a newly created Screen and how it clears cells: where its cursor starts, how its
 * scrollback limit and page budget are set, and what its pools hold ready. Creation is also
 * repeated with a different allocation failing each time, to show that a half-built screen gives
 * all its memory back. EXPECT_SCREEN_INTACT follows most of these steps.
 */
#include "terminal/Screen.h"

#include <gtest/gtest.h>

#include "support/TestAllocators.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

TEST(Screen, NewScreenHasItsCursorAtTheTopLeft) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24});
  EXPECT_EQ(screen->cursor.x, 0);
  EXPECT_EQ(screen->cursor.y, 0);
  EXPECT_EQ(*screen->cursor.pin, (Pin{.node = screen->pages.first}));
  EXPECT_EQ(screen->cursor.style_id, 0);
  EXPECT_EQ(screen->cursor.hyperlink_id, 0);
  EXPECT_EQ(screen->cursor.charset, CharsetState{});
  EXPECT_EQ(screen->pages.total_rows, 24u);
  EXPECT_SCREEN_INTACT(*screen);
}

TEST(Screen, ScrollbackLimitAndMinimumBudget) {
  struct Case {
    std::uint16_t cols;
    std::uint16_t rows;
    std::uint64_t scrollback_limit;
    bool no_scrollback;
    std::size_t min_pages;
  };
  // At 47 rows to a page, 100 rows take pages of 47, 47 and 6, which makes three; the expected
  // minimum is four pages.
  const Case cases[] = {
      {80, 24, 0, true, 2},
      {80, 24, 10'000'000, false, 2},
      // 47 rows to a page: two more pages for rows 48 to 100.
      {1000, 100, 10'000, false, 4},
  };
  for (const Case& c : cases) {
    // Declared before the screen so that it outlives it: the screen returns its memory on
    // destruction.
    CountingAllocator allocator;
    const ScreenPtr screen =
        *Screen::create(allocator, {.cols = c.cols, .rows = c.rows, .scrollback_limit = c.scrollback_limit});
    EXPECT_EQ(screen->no_scrollback, c.no_scrollback) << c.cols;
    // The limit is kept as it was given, even where the minimum budget is larger, as with a limit
    // of 0.
    EXPECT_EQ(screen->pages.explicit_max_size, c.scrollback_limit) << c.cols;
    EXPECT_EQ(screen->pages.min_max_size, c.min_pages * std_page_size) << c.cols;
    EXPECT_SCREEN_INTACT(*screen);
  }
}

// Pages, nodes and pins wait on the pools: the first pages of output
// allocate nothing.
TEST(Screen, PoolsAreFilledAhead) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24, .scrollback_limit = 10'000'000});
  // Counted after creation, so that only allocations made by growing and tracking show up below.
  const std::size_t allocations = allocator.allocations;
  while (screen->pages.page_size < 4 * std_page_size) ASSERT_TRUE(screen->pages.grow());
  for (int pins = 0; pins < 6; ++pins) ASSERT_TRUE(screen->pages.trackPin(Pin{.node = screen->pages.first}));
  EXPECT_EQ(allocator.allocations, allocations);
}

TEST(Screen, EveryFailedAllocationOfCreationLeavesNothing) {
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      // The result lives in the inner block, so it is destroyed before live_bytes is read.
      const Result<ScreenPtr> screen = Screen::create(allocator, {.cols = 1000, .rows = 100});
      if (!allocator.failed()) {
        ASSERT_TRUE(screen);
        EXPECT_SCREEN_INTACT(**screen);
        break;
      }
      EXPECT_EQ(screen.error(), Error::OutOfMemory) << fail_at;
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

TEST(Screen, BlankCellCarriesTheCursorBackground) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 2});
  // The expected blanks hold the colour in the cell itself, and the content tag tells a palette
  // index from an RGB value.
  Cell palette;
  palette.setContentTag(Cell::ContentTag::bg_color_palette);
  palette.setColorPalette(5);
  Cell rgb;
  rgb.setContentTag(Cell::ContentTag::bg_color_rgb);
  rgb.setColorRgb({1, 2, 3});
  struct Case {
    Style::Color background;
    Cell blank;
  };
  const Case cases[] = {
      {{}, Cell{}},
      {Style::Color::fromPalette(5), palette},
      {Style::Color::fromRgb({1, 2, 3}), rgb},
  };
  for (const Case& c : cases) {
    // The foreground is set in each case, yet no expected blank has a trace of it: only the
    // background carries over.
    screen->cursor.style = foreground({9, 9, 9});
    screen->cursor.style.bg_color = c.background;
    // The style has to be registered before the write, which puts a styled cell in the row for the
    // clearing to replace.
    ASSERT_TRUE(screen->manualStyleUpdate());
    ASSERT_TRUE(writeAtCursor(*screen, U'x'));
    Page& page = screen->cursor.pin->node->page;
    // The end column is exclusive: 0 to 10 covers the whole row.
    screen->clearCells(page, *screen->cursor.page_row, 0, 10);
    for (const Cell& cell : page.getCells(*screen->cursor.page_row)) EXPECT_EQ(cell, c.blank);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
