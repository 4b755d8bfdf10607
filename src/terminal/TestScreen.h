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

}  // namespace nimbrel::terminal
