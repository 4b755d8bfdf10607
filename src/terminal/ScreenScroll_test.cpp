#include <gtest/gtest.h>

#include <vector>

#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

// 47 rows a page: the active area spans two.
constexpr Screen::Options wide{.cols = 1000, .rows = 60, .scrollback_limit = 10'000'000};

std::uint32_t activeRow(const Screen& screen, const Pin& pin) {
  return screen.pages.pointFromPin(point::Tag::active, pin)->y;
}

// Tracked pins keep to their rows: above the cursor they move up with the
// scroll, below it they stay where they are on the screen, whether the row
// they are on moved by a rotation or a copy into the next page.
TEST(ScreenScroll, PinsFollowTheirRows) {
  struct Case {
    bool scrollback;
    std::uint16_t cursor_row;
    std::vector<std::uint32_t> rows;  // of pins at active rows 10, 30, 31, 46, 47, 59
  };
  const Case cases[] = {
      {true, 30, {9, 29, 31, 46, 47, 59}},
      {true, 59, {9, 29, 30, 45, 46, 58}},
      {false, 30, {9, 29, 31, 46, 47, 59}},
      {false, 59, {9, 29, 30, 45, 46, 58}},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    Screen::Options options = wide;
    if (!c.scrollback) options.scrollback_limit = 0;
    const ScreenPtr screen = *Screen::create(allocator, options);
    std::vector<TrackedPin> pins;
    for (const std::uint32_t y : {10, 30, 31, 46, 47, 59}) {
      pins.push_back(*screen->pages.trackPin(*screen->pages.pin({point::Tag::active, 3, y})));
    }
    screen->cursorAbsolute(grid::Row(c.cursor_row), grid::Column(0));

    ASSERT_TRUE(screen->cursorDownScroll());
    std::vector<std::uint32_t> rows;
    for (const TrackedPin& pin : pins) rows.push_back(activeRow(*screen, *pin));
    EXPECT_EQ(rows, c.rows) << c.scrollback << " " << c.cursor_row;
    EXPECT_EQ(screen->cursor.y, c.cursor_row);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

// At the scrollback budget the growth may prune the page that the cursor's
// row just left: the cursor still ends on the new blank row.
TEST(ScreenScroll, RegionFromTheTopWhenGrowthPrunesTheCursorsPage) {
  CountingAllocator allocator;
  // 48 rows: after 94 rows, 47 a page, the active area starts on the first
  // page's last row.
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 48, .scrollback_limit = 1});
  // A grown second page takes more than a standard block of the budget.
  for (std::uint16_t x = 0; x < 300; ++x) {
    screen->cursorAbsolute(grid::Row(47), grid::Column(x));
    screen->cursor.style = foreground({std::uint8_t(x), std::uint8_t(x >> 8), 1});
    ASSERT_TRUE(screen->manualStyleUpdate());
    ASSERT_TRUE(writeAtCursor(*screen, U'S'));
  }
  screen->cursor.style = {};
  ASSERT_TRUE(screen->manualStyleUpdate());
  screen->cursorAbsolute(grid::Row(47), grid::Column(0));
  while (screen->pages.total_rows < 94) ASSERT_TRUE(screen->cursorDownScroll());
  const Pin first_page_end{.node = screen->pages.first, .y = 46};
  ASSERT_EQ(*screen->pages.pin({point::Tag::active, 0, 0}), first_page_end);
  screen->cursorAbsolute(grid::Row(1), grid::Column(7));
  ASSERT_TRUE(writeAtCursor(*screen, U'B'));
  screen->cursorAbsolute(grid::Row(0), grid::Column(7));
  ASSERT_TRUE(writeAtCursor(*screen, U'A'));

  ASSERT_TRUE(screen->cursorDownScroll());
  EXPECT_NE(*screen->pages.pin({point::Tag::history, 0, 0}), first_page_end) << "the first page was not pruned";
  EXPECT_EQ(screen->cursor.x, 7);
  EXPECT_EQ(screen->cursor.y, 0);
  EXPECT_EQ(readActive(*screen, 7, 0).text, U"");
  EXPECT_EQ(readActive(*screen, 7, 1).text, U"B");
  EXPECT_SCREEN_INTACT(*screen);
}

// The viewport pin's cached row stays that of the pin.
TEST(ScreenScroll, ViewportOffsetFollowsItsPin) {
  for (const std::uint32_t viewport_row : {0u, 20u, 46u, 47u, 59u}) {
    CountingAllocator allocator;
    const ScreenPtr screen = *Screen::create(allocator, wide);
    PageList& pages = screen->pages;
    pages.viewport = PageList::Viewport::pin;
    pages.moveTrackedPin(pages.viewport_pin, *pages.pin({point::Tag::screen, 0, viewport_row}));
    pages.viewport_pin_row_offset = viewport_row;
    screen->cursorAbsolute(grid::Row(30), grid::Column(0));

    ASSERT_TRUE(screen->cursorDownScroll());
    EXPECT_EQ(pages.viewport_pin_row_offset, pages.pointFromPin(point::Tag::screen, *pages.viewport_pin)->y)
        << viewport_row;
  }
}

// Without scrollback the active area is all there is: a viewport anywhere
// else comes back to it.
TEST(ScreenScroll, ViewportReturnsToTheActiveAreaWithoutScrollback) {
  for (const PageList::Viewport viewport : {PageList::Viewport::top, PageList::Viewport::pin}) {
    CountingAllocator allocator;
    const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 5});
    screen->pages.viewport = viewport;
    screen->cursorAbsolute(grid::Row(4), grid::Column(0));

    ASSERT_TRUE(screen->cursorDownScroll());
    EXPECT_EQ(screen->pages.viewport, PageList::Viewport::active) << int(viewport);
    EXPECT_TRUE(screen->dirty);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
