/*
 * Checks that growing a page's memory keeps the cursor's style and hyperlink registered and the
 * cell contents whole. Some tests call increaseCapacity directly, others reach it through
 * appendGrapheme when grapheme memory is full. Each ends in an integrity check of the screen,
 * which catches stale ids that the plain comparisons would miss.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

// Starts each test with a cursor that holds both a style and a hyperlink. The tests rely on the
// grid's size: 1000 columns leave room for 600 cells in one row, and 100 such rows put the last
// page apart from the cursor's.
class ScreenCapacity : public ::testing::Test {
 protected:
  ScreenCapacity() : screen(*Screen::create(allocator, {.cols = 1000, .rows = 100})) {
    screen->cursor.style = foreground({1, 2, 3});
    EXPECT_TRUE(screen->manualStyleUpdate());
    EXPECT_TRUE(screen->startHyperlink("https://example.com/", "e"));
  }

  // Declared before the screen so that it is destroyed after it, as the screen's deleter gives
  // memory back to it.
  CountingAllocator allocator;
  LogCapture log;
  ScreenPtr screen;
};

TEST_F(ScreenCapacity, GrowingTheCursorsPageRegistersTheCursorThere) {
  using Adjustment = Screen::CapacityAdjustment;
  for (const auto adjustment : {std::optional(Adjustment::styles), std::optional(Adjustment::string_bytes),
                                std::optional<Adjustment>()}) {
    // Read again each round, because the previous increase put another node in the cursor's place.
    PageList::Node* old_node = screen->cursor.pin->node;
    PageList::Node* node = *screen->increaseCapacity(old_node, adjustment);
    EXPECT_EQ(screen->cursor.pin->node, node);
    EXPECT_NE(screen->cursor.style_id, 0);
    EXPECT_NE(screen->cursor.hyperlink_id, 0);
    // The check compares what the ids name with the cursor's style and link.
    EXPECT_SCREEN_INTACT(*screen);
  }
}

TEST_F(ScreenCapacity, GrowingAnotherPageLeavesTheCursorAlone) {
  const Screen::Cursor& cursor = screen->cursor;
  // page_cell is included to show that the cached pointer still holds without a reload.
  const auto before = std::tuple(cursor.pin->node, cursor.style_id, cursor.hyperlink_id, cursor.page_cell);
  ASSERT_TRUE(screen->increaseCapacity(screen->pages.last, Screen::CapacityAdjustment::grapheme_bytes));
  EXPECT_EQ(std::tuple(cursor.pin->node, cursor.style_id, cursor.hyperlink_id, cursor.page_cell), before);
  EXPECT_SCREEN_INTACT(*screen);
}

// The replacement page has room; only the copy of the cursor's link for it
// cannot be had.
TEST(ScreenCapacityLogs, LinkNotRegisteredInTheReplacementIsLogged) {
  // Run twice, first to count its allocations and then against the failing allocator, so both runs
  // must allocate alike.
  const auto start = [](Allocator& allocator) {
    ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24});
    EXPECT_TRUE(screen->startHyperlink("https://example.com/", "e"));
    return screen;
  };
  // The next allocation is the grown page's block, the one after it the copy.
  FailingAllocator allocator(allocationsOf(start) + 2);
  LogCapture log;
  const ScreenPtr screen = start(allocator);
  // Succeeds even though the link is lost: a failed registration is only logged, and the page has
  // grown by then.
  ASSERT_TRUE(screen->increaseCapacity(screen->cursor.pin->node, Screen::CapacityAdjustment::string_bytes));
  EXPECT_THAT(log.lines(),
              ::testing::Contains("warning(screen): (Screen.increaseCapacity) Failed to add cursor hyperlink back to "
                                  "page, err=error.OutOfMemory"));
  EXPECT_FALSE(screen->cursor.hyperlink);
  EXPECT_SCREEN_INTACT(*screen);
}

// A standard page has grapheme room for 512 cells.
TEST_F(ScreenCapacity, AppendingGraphemesGrowsTheirMemoryOnce) {
  // Without the fixture's link, grapheme memory is what the cells below fill up.
  screen->endHyperlink();
  const std::uint32_t grapheme_bytes = screen->pages.first->page.capacity.grapheme_bytes;
  for (std::uint16_t x = 0; x < 600; ++x) {
    screen->cursorAbsolute(grid::Row(0), grid::Column(x));
    ASSERT_TRUE(writeAtCursor(*screen, U'e'));
    ASSERT_TRUE(screen->appendGrapheme(*screen->cursor.page_cell, U'\u0301'));
  }
  // The cell at x = 512 is the 513th and finds the memory full; doubling makes room for 1024, so
  // the remaining cells fit without another growth.
  EXPECT_EQ(screen->pages.first->page.capacity.grapheme_bytes, 2 * grapheme_bytes);
  // Also covers the cells written before the growth, which had to be carried into the new page.
  for (std::uint16_t x = 0; x < 600; ++x) EXPECT_EQ(readActive(*screen, x, 0).text, U"e\u0301") << x;
  EXPECT_SCREEN_INTACT(*screen);
}

// A larger page gives a cluster at the cap no more room: it is not made.
TEST_F(ScreenCapacity, AClusterAtTheCapDoesNotGrowThePage) {
  ASSERT_TRUE(writeAtCursor(*screen, U'e'));
  // This reference holds only while no append replaces the page.
  Cell& cell = *screen->cursor.page_cell;
  for (std::size_t i = 0; i < Page::max_grapheme_codepoints; ++i) ASSERT_TRUE(screen->appendGrapheme(cell, U'\u0301'));
  const std::size_t page_bytes = screen->pages.page_size;
  log.clear();
  // appendGrapheme grows the page only on OutOfMemory; any other error is returned at once.
  EXPECT_EQ(screen->appendGrapheme(cell, U'\u0301').error(), Error::OutOfSpace);
  EXPECT_EQ(screen->pages.page_size, page_bytes);
  EXPECT_THAT(log.lines(), ::testing::IsEmpty());
  // The base character plus the accepted marks; the refused one left nothing behind.
  EXPECT_EQ(readActive(*screen, 0, 0).text.size(), 1 + Page::max_grapheme_codepoints);
  EXPECT_SCREEN_INTACT(*screen);
}

}  // namespace
}  // namespace nimbrel::terminal
