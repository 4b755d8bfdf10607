#include "terminal/PageListRowShift.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/PageListIntegrity.h"
#include "terminal/TestPage.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;

// So wide that a standard block holds 4 rows: every run of a few rows
// crosses pages.
constexpr std::uint16_t cols = 10000;
constexpr std::uint16_t pin_column = 7;

Style colour(std::uint32_t value) {
  Style style;
  style.fg_color = Style::Color::fromRgb({std::uint8_t(value), std::uint8_t(value >> 8), 0});
  return style;
}

// Copies the row as it is: a full table in the destination ends the shift.
constexpr auto copy_in_place = [](PageList::Node* node, std::uint16_t y, const Page& source,
                                  const Row& src_row) -> Result<PageList::Node*> {
  Page& page = node->page;
  TRY(page.cloneRowFrom(source, page.getRow(y), src_row, 0, page.size.cols));
  return node;
};

// A list of `rows` rows, each marked by a letter in its first cell and
// flagged as wrapped, with a tracked pin on every row.
struct PinnedList {
  PinnedList(Allocator& allocator, std::uint16_t rows)
      : list(allocator, cols, rows, std::numeric_limits<std::size_t>::max()) {
    EXPECT_TRUE(list.init());
    for (std::uint32_t y = 0; y < rows; ++y) {
      const Pin pin = *list.pin({point::Tag::screen, pin_column, y});
      Page& page = pin.node->page;
      page.getRow(pin.y).setWrap(true);
      page.getCells(page.getRow(pin.y))[0].setCodepoint(U'A' + y);
      pins.push_back(*list.trackPin(pin));
    }
  }

  // The marks of the rows from the top, '.' for an empty row.
  std::u32string marks() const {
    std::u32string found;
    for (std::uint32_t y = 0; y < list.total_rows; ++y) found.push_back(mark(*list.pin({point::Tag::screen, 0, y})));
    return found;
  }

  static char32_t mark(const Pin& pin) {
    const Page& page = pin.node->page;
    const char32_t codepoint = page.getCells(page.getRow(pin.y))[0].codepoint();
    return codepoint == 0 ? U'.' : codepoint;
  }

  std::uint64_t rowOf(const Pin& pin) const { return list.pointFromPin(point::Tag::screen, pin)->y; }

  PageList list;
  std::vector<TrackedPin> pins;
};

// Every row and every run length of a list spanning three pages, against
// the same shift of a string, with the pins of every row.
TEST(EraseRowBounded, ShiftsTheRunUpAndBlanksItsEnd) {
  constexpr std::uint16_t rows = 10;
  const std::u32string before = U"ABCDEFGHIJ";
  for (std::uint32_t erased = 0; erased < rows; ++erased) {
    for (std::uint32_t limit = 0; limit <= rows; ++limit) {
      CountingAllocator allocator;
      PinnedList pinned(allocator, rows);
      ASSERT_TRUE(eraseRowBounded(pinned.list, {point::Tag::screen, 0, erased}, limit, copy_in_place));

      const std::uint32_t end = std::min(erased + limit, rows - 1u);
      std::u32string expected = before;
      expected.erase(erased, 1);
      expected.insert(end, 1, U'.');
      SCOPED_TRACE(::testing::Message() << "erased " << erased << " limit " << limit);
      EXPECT_EQ(pinned.marks(), expected);
      EXPECT_EQ(checkIntegrity(pinned.list), std::nullopt);

      const Pin blank = *pinned.list.pin({point::Tag::screen, 0, end});
      const Row& blank_row = blank.node->page.getRow(blank.y);
      Row without_flags;
      without_flags.setCells(blank_row.cells());
      EXPECT_EQ(blank_row, without_flags);
      for (std::uint32_t y = 0; y < rows; ++y) {
        const Pin& pin = *pinned.pins[y];
        if (y == erased) {
          // To the row above, or, on a page's first row, kept there at column 0.
          const bool first_in_page = erased % 4 == 0;
          EXPECT_EQ(pinned.rowOf(pin), first_in_page ? y : y - 1) << "pin of the erased row";
          EXPECT_EQ(pin.x, first_in_page ? 0 : pin_column);
        } else {
          EXPECT_EQ(PinnedList::mark(pin), before[y]) << "pin of row " << y;
          EXPECT_EQ(pin.x, pin_column);
        }
      }
    }
  }
}

TEST(EraseRowBounded, MarksTouchedPagesDirty) {
  CountingAllocator allocator;
  PinnedList pinned(allocator, 12);
  ASSERT_TRUE(eraseRowBounded(pinned.list, {point::Tag::screen, 0, 5}, 3, copy_in_place));
  std::vector<bool> dirty;
  for (const PageList::Node* node = pinned.list.first; node != nullptr; node = node->next) {
    dirty.push_back(node->page.dirty);
  }
  EXPECT_EQ(dirty, (std::vector<bool>{false, true, true}));
}

// The viewport pin's cached row follows the pin wherever the shift takes it.
TEST(EraseRowBounded, ViewportOffsetFollowsItsPin) {
  for (std::uint32_t viewport_row = 0; viewport_row < 12; ++viewport_row) {
    CountingAllocator allocator;
    PinnedList pinned(allocator, 12);
    PageList& list = pinned.list;
    list.viewport = PageList::Viewport::pin;
    list.moveTrackedPin(list.viewport_pin, *list.pin({point::Tag::screen, 0, viewport_row}));
    list.viewport_pin_row_offset = viewport_row;

    ASSERT_TRUE(eraseRowBounded(list, {point::Tag::screen, 0, 2}, 7, copy_in_place));
    EXPECT_EQ(list.viewport_pin_row_offset, pinned.rowOf(*list.viewport_pin)) << viewport_row;
  }
}

// A row that does not fit the page above ends the shift with the copy's
// error; what moved stays moved and both pages stay consistent.
TEST(EraseRowBounded, CopyIntoAFullPageReportsItsTable) {
  CountingAllocator allocator;
  PinnedList pinned(allocator, 8);
  PageList& list = pinned.list;
  Page& upper = list.first->page;
  Page& lower = list.first->next->page;
  // The cells of the upper page's row 0 fill its style set; row 0 of the
  // lower page has a style of its own.
  const auto give = [](Page& page, std::uint32_t value) -> Result<void> {
    const StyleSet::Id id = TRY(page.styles.add(page.memory.data(), StyleSetContext{}, colour(value)));
    page.getCells(page.getRow(0))[value].setStyleId(id);
    page.getRow(0).setStyled(true);
    return {};
  };
  std::uint32_t value = 1;
  while (give(upper, value)) ++value;
  ASSERT_TRUE(give(lower, value));

  EXPECT_EQ(eraseRowBounded(list, {point::Tag::screen, 0, 1}, 5, copy_in_place), fail(Error::StyleSetOutOfMemory));
  EXPECT_EQ(checkIntegrity(list), std::nullopt);
  EXPECT_EQ(checkIntegrity(upper), std::nullopt);
  EXPECT_EQ(checkIntegrity(lower), std::nullopt);
  EXPECT_EQ(pinned.marks().substr(0, 3), U"ACD");
}

}  // namespace
}  // namespace nimbrel::terminal
