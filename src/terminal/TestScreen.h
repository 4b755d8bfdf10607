#pragma once

// For tests and fuzzers: writing cells at a screen's cursor the way printing
// does, and reading any page's cells back as what they show.

#include <optional>
#include <string>

#include "support/TestAllocators.h"
#include "terminal/ScreenIntegrity.h"
#include "terminal/TestPage.h"

#define EXPECT_SCREEN_INTACT(screen) EXPECT_EQ(::nimbrel::terminal::checkIntegrity(screen), std::nullopt)
#define ASSERT_SCREEN_INTACT(screen) ASSERT_EQ(::nimbrel::terminal::checkIntegrity(screen), std::nullopt)

namespace nimbrel::terminal {

// Writes `codepoint` into the cursor's cell with the cursor's style and
// hyperlink, replacing what the cell held; the cursor stays.
[[nodiscard]] inline Result<void> writeAtCursor(Screen& screen, char32_t codepoint) {
  Screen::Cursor& cursor = screen.cursor;
  Page& page = cursor.pin->node->page;
  page.clearCells(*cursor.page_row, cursor.x, 1);
  cursor.page_cell->setCodepoint(codepoint);
  if (cursor.style_id != 0) {
    page.styles.use(page.memory.data(), cursor.style_id);
    cursor.page_cell->setStyleId(cursor.style_id);
    cursor.page_row->setStyled(true);
  }
  if (cursor.hyperlink_id != 0) return screen.cursorSetHyperlink();
  return {};
}

// What the cell at column x, row y of the active area shows.
inline CellContent readActive(const Screen& screen, std::uint16_t x, std::uint32_t y) {
  const Pin pin = *screen.pages.pin({point::Tag::active, x, y});
  return readCell(pin.node->page, pin.y, pin.x);
}

// How many allocations `make(allocator)` does, so that a test can make the
// same and fail an allocation that follows.
template <class Make>
std::size_t allocationsOf(Make make) {
  nimbrel::testing::CountingAllocator counting;
  make(counting);
  return counting.allocations;
}

inline Style foreground(Rgb color) {
  Style style;
  style.fg_color = Style::Color::fromRgb(color);
  return style;
}

// Makes the last page of a 1000-column, 100-row screen too large for a
// pooled block, so that growing it needs memory, and fills its style set;
// the cursor ends on that page with a style already in the set, foreground
// RGB 1, 0, 0.
[[nodiscard]] inline Result<void> fillLastStyleSet(Screen& screen) {
  while (screen.pages.last->page.memory.size() <= std_page_size) {
    TRY(screen.increaseCapacity(screen.pages.last, Screen::CapacityAdjustment::string_bytes));
  }
  // 103 styles fill a standard page's set.
  for (std::uint16_t x = 0; x < 103; ++x) {
    screen.cursorAbsolute(grid::Row(99), grid::Column(x));
    screen.cursor.style = foreground({std::uint8_t(x + 1), 0, 0});
    TRY(screen.manualStyleUpdate());
    TRY(writeAtCursor(screen, U'a'));
  }
  screen.cursorAbsolute(grid::Row(99), grid::Column(500));
  screen.cursor.style = foreground({1, 0, 0});
  return screen.manualStyleUpdate();
}

}  // namespace nimbrel::terminal
