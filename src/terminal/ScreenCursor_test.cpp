/*
 * Checks cursor moves against the state that has to agree after each one: the screen coordinates,
 * the pin's page and row, the dirty rows and the references held in a page. The static assertions
 * cover argument types at compile time. Small screens serve for dirty rows and for reloading,
 * while the 1000-column fixture makes the same calls cross page boundaries. The reload tests
 * change the page list behind the cursor's back and then call cursorReload, which has to bring
 * coordinates and registration back in line with the pin.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

// The screen takes a row, then a column; not the other way round, nor numbers.
static_assert(std::is_invocable_v<decltype(&Screen::cursorAbsolute), Screen&, grid::Row, grid::Column>);
static_assert(!std::is_invocable_v<decltype(&Screen::cursorAbsolute), Screen&, grid::Column, grid::Row>);
static_assert(!std::is_invocable_v<decltype(&Screen::cursorAbsolute), Screen&, int, int>);
// The grid types do not stand in for one another, so a row is refused as a column and as a count
// too.
static_assert(!std::is_invocable_v<decltype(&Screen::cursorToColumn), Screen&, grid::Row>);
static_assert(!std::is_invocable_v<decltype(&Screen::cursorDown), Screen&, grid::Row>);

// Gives rows of the active area, not of a page: each is looked up through a pin, whose y counts
// from the top of its own page.
std::vector<std::uint32_t> dirtyRows(const Screen& screen) {
  std::vector<std::uint32_t> rows;
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    const Pin pin = *screen.pages.pin({point::Tag::active, 0, y});
    if (pin.node->page.getRow(pin.y).dirty()) rows.push_back(y);
  }
  return rows;
}

// Covers the whole list, scrollback included. The tests call it after placing the cursor, since
// that first move marks rows too.
void clearDirty(Screen& screen) {
  for (PageList::Node* node = screen.pages.first; node != nullptr; node = node->next) {
    for (std::uint16_t y = 0; y < node->page.size.rows; ++y) node->page.getRow(y).setDirty(false);
  }
}

TEST(ScreenCursor, MovesMarkTheRowsTheyLeaveAndEnter) {
  struct Case {
    std::uint16_t x, y;
    std::vector<std::uint32_t> dirty;
  };
  // Each move starts at column 3 of row 2. Going to row 4 marks rows 2 and 4 but not row 3 between
  // them; a move within row 2 marks just that row.
  const Case cases[] = {
      {3, 2, {}},  // its own position
      {7, 2, {2}},
      {3, 4, {2, 4}},
      {0, 0, {0, 2}},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 5});
    screen->cursorAbsolute(grid::Row(2), grid::Column(3));
    clearDirty(*screen);
    screen->cursorAbsolute(grid::Row(c.y), grid::Column(c.x));
    EXPECT_EQ(dirtyRows(*screen), c.dirty) << c.x << "," << c.y;
    EXPECT_EQ(screen->cursor.x, c.x);
    EXPECT_EQ(screen->cursor.y, c.y);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

// 1000 columns: 47 rows to a page, so 100 rows take three pages.
class WideScreen : public ::testing::Test {
 protected:
  WideScreen() : screen(*Screen::create(allocator, {.cols = 1000, .rows = 100})) {}

  PageList::Node* node(std::size_t index) const {
    // There is no bounds check: the index must be below the number of pages.
    PageList::Node* found = screen->pages.first;
    while (index-- > 0) found = found->next;
    return found;
  }

  // Declared before the screen, so it is built first and destroyed last; the screen holds its
  // memory.
  CountingAllocator allocator;
  ScreenPtr screen;
};

TEST_F(WideScreen, CursorMovesAcrossPages) {
  ASSERT_EQ(node(0)->page.size.rows, 47);
  ASSERT_EQ(node(2)->page.size.rows, 6);

  // Two full pages hold rows 0 to 93, so row 99 is row 5 of the third.
  screen->cursorAbsolute(grid::Row(99), grid::Column(999));
  EXPECT_EQ(*screen->cursor.pin, (Pin{.node = node(2), .y = 5, .x = 999}));
  EXPECT_SCREEN_INTACT(*screen);

  screen->cursorAbsolute(grid::Row(47), grid::Column(0));
  EXPECT_EQ(*screen->cursor.pin, (Pin{.node = node(1), .y = 0, .x = 0}));
  Page& above = node(0)->page;
  // The cursor is on row 0 of its page, so the row above is the last one of the page before.
  EXPECT_EQ(&screen->cursorCellEndOfPrev(), &above.getCells(above.getRow(46))[999]);

  screen->cursorDown(grid::Count(10));
  EXPECT_EQ(screen->cursor.y, 57);
  EXPECT_EQ(*screen->cursor.pin, (Pin{.node = node(1), .y = 10, .x = 0}));

  screen->cursorToColumn(grid::Column(900));
  EXPECT_EQ(screen->cursor.pin->x, 900);
  EXPECT_SCREEN_INTACT(*screen);
}

// Scrolling by one row: the list grows, the pin follows the last row.
TEST_F(WideScreen, PinDownFollowsTheActiveAreaIntoANewPage) {
  screen->cursorAbsolute(grid::Row(99), grid::Column(5));
  // The third page fills from 6 to 47 rows, and the next row opens a fourth page, which ends the
  // loop.
  while (screen->pages.last == node(2)) {
    ASSERT_TRUE(screen->pages.grow());
    screen->cursorPinDown();
    // cursorPinDown leaves cursor.y alone: the active area slid down with the new row, so the pin
    // is again on row 99.
    EXPECT_EQ(screen->cursor.y, 99);
    ASSERT_SCREEN_INTACT(*screen);
  }
  EXPECT_EQ(*screen->cursor.pin, (Pin{.node = node(3), .y = 0, .x = 5}));
}

// An edit of the page list moved the pin out of the page holding the
// cursor's references: reloading releases them there, or finds that page
// gone with them, and registers the cursor where its pin is.
TEST_F(WideScreen, ReloadRegistersTheCursorWhereItsPinWasMoved) {
  struct Case {
    const char* edit;
    void (*run)(Screen&);
  };
  const Case cases[] = {
      {"pin moved to a living page",
       [](Screen& screen) {
         // Row 50 is row 3 of the second page. Moving the pin directly skips cursorChangePin, so
         // the references stay behind there.
         screen.pages.moveTrackedPin(screen.cursor.pin.get(), Pin{.node = screen.pages.first, .y = 3, .x = 4});
       }},
      {"its page erased",
       [](Screen& screen) { screen.pages.eraseRows({point::Tag::active, 0, 47}, point::Point{point::Tag::active, 0, 93}); }},
  };
  for (const Case& c : cases) {
    const ScreenPtr fresh = *Screen::create(allocator, {.cols = 1000, .rows = 100});
    fresh->cursorAbsolute(grid::Row(50), grid::Column(2));
    fresh->cursor.style = foreground({1, 2, 3});
    ASSERT_TRUE(fresh->manualStyleUpdate());
    ASSERT_TRUE(fresh->startHyperlink("https://example.com/", "e"));
    c.run(*fresh);
    fresh->cursorReload();
    EXPECT_EQ(fresh->cursor.pin->node, fresh->pages.first) << c.edit;
    // Had registering again failed, the id would be 0.
    EXPECT_NE(fresh->cursor.style_id, 0) << c.edit;
    EXPECT_NE(fresh->cursor.hyperlink_id, 0) << c.edit;
    EXPECT_SCREEN_INTACT(*fresh) << c.edit;
  }
}

TEST(ScreenCursorReload, CursorAboveTheActiveAreaGoesToItsTopLeft) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 3, .scrollback_limit = 1'000'000});
  screen->cursorAbsolute(grid::Row(2), grid::Column(5));
  // The active area moves down one row and the pin keeps its row, so row 2 becomes row 1.
  ASSERT_TRUE(screen->pages.grow());
  screen->cursorReload();
  EXPECT_EQ(screen->cursor.x, 5);
  EXPECT_EQ(screen->cursor.y, 1);
  EXPECT_SCREEN_INTACT(*screen);

  // Two more rows would put the cursor at row -1. Its pin has no active point any more, and the
  // column is given up along with the row.
  ASSERT_TRUE(screen->pages.grow());
  ASSERT_TRUE(screen->pages.grow());
  screen->cursorReload();
  EXPECT_EQ(screen->cursor.x, 0);
  EXPECT_EQ(screen->cursor.y, 0);
  EXPECT_EQ(*screen->cursor.pin, screen->pages.topLeftPin(point::Tag::active));
  EXPECT_SCREEN_INTACT(*screen);
}

}  // namespace
}  // namespace nimbrel::terminal
