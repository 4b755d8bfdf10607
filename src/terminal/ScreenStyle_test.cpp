#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

Style colour(std::uint32_t value) {
  return foreground({std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16)});
}

// Writes `style` at column x, row y of the active area.
void writeStyled(Screen& screen, std::uint16_t x, std::uint16_t y, const Style& style) {
  screen.cursorAbsolute(grid::Row(y), grid::Column(x));
  screen.cursor.style = style;
  ASSERT_TRUE(screen.manualStyleUpdate());
  ASSERT_TRUE(writeAtCursor(screen, U'a'));
}

const Style& registeredStyle(const Screen& screen) {
  const Page& page = screen.cursor.pin->node->page;
  return page.styles.get(page.memory.data(), screen.cursor.style_id);
}

TEST(ScreenStyle, IdIsReleasedAndRegisteredAgainWhenTheCursorChangesPages) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 100});
  for (std::uint16_t x = 0; x < 6; ++x) writeStyled(*screen, x, 0, colour(x + 1));
  screen->cursor.style = colour(7);
  ASSERT_TRUE(screen->manualStyleUpdate());
  ASSERT_EQ(screen->cursor.style_id, 7);
  Page& first = screen->pages.first->page;

  screen->cursorAbsolute(grid::Row(60), grid::Column(0));
  EXPECT_EQ(first.styles.refCount(first.memory.data(), 7), 0);
  EXPECT_NE(screen->cursor.pin->node, screen->pages.first);
  EXPECT_NE(screen->cursor.style_id, 0);
  EXPECT_EQ(registeredStyle(*screen), colour(7));
  EXPECT_SCREEN_INTACT(*screen);

  screen->cursor.style = {};
  ASSERT_TRUE(screen->manualStyleUpdate());
  EXPECT_EQ(screen->cursor.style_id, 0);
  screen->cursorAbsolute(grid::Row(0), grid::Column(0));
  EXPECT_EQ(screen->cursor.style_id, 0);
  EXPECT_SCREEN_INTACT(*screen);
}

// An edit of the page list that moves the cursor's pin into another page
// leaves its style registered in the old one: the next style change
// releases it there and registers the new style where the cursor now is.
TEST(ScreenStyle, StyleChangeAfterThePinMovedReleasesInTheOldPage) {
  CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 10, .rows = 8});
  writeStyled(*screen, 0, 6, colour(1));
  PageList::Node* old_node = screen->cursorNode();
  // The split moves row 6, its cell and the cursor's pin into a new page.
  ASSERT_TRUE(screen->pages.split(old_node, 4));
  ASSERT_NE(screen->cursorNode(), old_node);
  ASSERT_EQ(old_node->page.styles.count(), 1u);  // the cursor's reference

  screen->cursor.style = colour(2);
  ASSERT_TRUE(screen->manualStyleUpdate());
  EXPECT_EQ(old_node->page.styles.count(), 0u);
  const Page& page = screen->cursorPage();
  EXPECT_EQ(registeredStyle(*screen), colour(2));
  EXPECT_EQ(page.styles.refCount(page.memory.data(), screen->cursor.style_id), 1);
  const Cell& written = page.getCells(page.getRow(screen->cursor.pin->y))[0];
  EXPECT_EQ(page.styles.get(page.memory.data(), written.styleId()), colour(1));
  EXPECT_EQ(page.styles.refCount(page.memory.data(), written.styleId()), 1);
}

// A standard page holds 103 styles; 300 take two growths of its style set.
TEST(ScreenStyle, StyleSetGrowsAndEarlierCellsKeepTheirStyles) {
  CountingAllocator allocator;
  LogCapture log;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24});
  for (std::uint32_t i = 0; i < 300; ++i) writeStyled(*screen, std::uint16_t(i % 80), std::uint16_t(i / 80), colour(i));
  EXPECT_EQ(screen->pages.first->page.capacity.styles, 512);
  for (std::uint32_t i = 0; i < 300; ++i) {
    EXPECT_EQ(readActive(*screen, std::uint16_t(i % 80), i / 80).style, colour(i)) << i;
  }
  EXPECT_SCREEN_INTACT(*screen);
}

// Styles whose hashes agree in their low 16 bits all start probing at one
// slot of a 65536-slot set: 32 of them make the set full.
std::vector<Style> collidingStyles(std::size_t count) {
  std::vector<Style> found;
  const std::uint64_t home = colour(0).hash() & 0xFFFF;
  for (std::uint32_t value = 0; found.size() < count; ++value) {
    if ((colour(value).hash() & 0xFFFF) == home) found.push_back(colour(value));
  }
  return found;
}

// A 32-column screen of `rows` rows whose page has a style set of the
// largest capacity, full with 32 styles sharing one home slot on
// `styled_row`; the cursor's style is a 33rd.
ScreenPtr screenWithFullStyleSet(Allocator& allocator, std::uint16_t rows, std::uint16_t styled_row) {
  const std::vector<Style> styles = collidingStyles(33);
  ScreenPtr screen = *Screen::create(allocator, {.cols = 32, .rows = rows});
  while (screen->cursor.pin->node->page.capacity.styles != 0xFFFF) {
    EXPECT_TRUE(screen->increaseCapacity(screen->cursor.pin->node, Screen::CapacityAdjustment::styles));
  }
  for (std::uint16_t x = 0; x < 32; ++x) writeStyled(*screen, x, styled_row, styles[x]);
  screen->cursor.style = styles[32];
  return screen;
}

void expectStylesKept(const Screen& screen, std::uint16_t styled_row) {
  const std::vector<Style> styles = collidingStyles(32);
  for (std::uint16_t x = 0; x < 32; ++x) EXPECT_EQ(readActive(screen, x, styled_row).style, styles[x]) << x;
}

TEST(ScreenStyle, FullStyleSetAtTheLargestCapacitySplitsThePage) {
  struct Case {
    std::uint16_t rows;
    std::uint16_t styled_row;
    std::uint16_t cursor_row;
    std::uint16_t split_row;
  };
  // Each part is weighed by its page size in 16 KiB blocks.
  const Case cases[] = {
      {4, 0, 2, 2},    // both parts fit one block: split at the cursor
      {200, 1, 0, 1},  // the rows from the cursor on need two: split below it
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    LogCapture log;
    const ScreenPtr screen = screenWithFullStyleSet(allocator, c.rows, c.styled_row);
    const Style style = screen->cursor.style;
    screen->cursorAbsolute(grid::Row(c.cursor_row), grid::Column(3));
    ASSERT_TRUE(screen->manualStyleUpdate());

    const PageList::Node* first = screen->pages.first;
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->page.size.rows, c.split_row);
    EXPECT_EQ(first->next->page.size.rows, c.rows - c.split_row);
    EXPECT_EQ(first->next->page.capacity, first->page.capacity);
    EXPECT_EQ(screen->cursor.y, c.cursor_row);
    EXPECT_EQ(registeredStyle(*screen), style);
    expectStylesKept(*screen, c.styled_row);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

TEST(ScreenStyle, FullStyleSetThatCannotBeSplit) {
  struct Case {
    std::uint16_t rows;
    std::uint16_t styled_row;
    Error error;
    const char* log_line;
  };
  const Case cases[] = {
      // A page of one row.
      {1, 0, Error::OutOfSpace, nullptr},
      // On the first row with halves of one size the split row is 0: nothing
      // is split and the style cannot be added.
      {4, 1, Error::OutOfMemory, "error(screen): style addition failed after capacity increase"},
  };
  for (const Case& c : cases) {
    CountingAllocator allocator;
    LogCapture log;
    const ScreenPtr screen = screenWithFullStyleSet(allocator, c.rows, c.styled_row);
    screen->cursorAbsolute(grid::Row(0), grid::Column(0));
    EXPECT_EQ(screen->manualStyleUpdate().error(), c.error);
    if (c.log_line != nullptr) {
      EXPECT_THAT(log.lines(), ::testing::Contains(c.log_line));
    }
    EXPECT_EQ(screen->cursor.style_id, 0);
    EXPECT_EQ(screen->pages.first, screen->pages.last);
    expectStylesKept(*screen, c.styled_row);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

// The new page's style set is full and cannot grow: the cursor enters it
// with the default style.
TEST(ScreenStyle, StyleLostOnAPageChangeIsLogged) {
  const auto start = [](Allocator& allocator) {
    ScreenPtr screen = *Screen::create(allocator, {.cols = 1000, .rows = 100});
    // A page too large for a pooled block: growing it needs memory.
    while (screen->pages.last->page.memory.size() <= std_page_size) {
      EXPECT_TRUE(screen->increaseCapacity(screen->pages.last, Screen::CapacityAdjustment::string_bytes));
    }
    // 103 styles fill a standard page's set.
    for (std::uint16_t x = 0; x < 103; ++x) writeStyled(*screen, x, 99, colour(x + 1));
    screen->cursorAbsolute(grid::Row(0), grid::Column(0));
    screen->cursor.style = colour(1000);
    EXPECT_TRUE(screen->manualStyleUpdate());
    return screen;
  };
  FailingAllocator allocator(allocationsOf(start) + 1);
  LogCapture log;
  const ScreenPtr screen = start(allocator);
  screen->cursorAbsolute(grid::Row(99), grid::Column(0));
  EXPECT_THAT(log.lines(),
              ::testing::Contains("error(screen): failed to update style on cursor change err=error.OutOfMemory"));
  EXPECT_EQ(screen->cursor.style, Style{});
  EXPECT_EQ(screen->cursor.style_id, 0);
  EXPECT_SCREEN_INTACT(*screen);
}

}  // namespace
}  // namespace nimbrel::terminal
