// Scrolling the active area by one row at the cursor.

#include <algorithm>
#include <array>

#include "terminal/PageListRowShift.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

namespace {

using Node = PageList::Node;
using Adjustment = PageList::CapacityAdjustment;

struct CloneGrowth {
  Error error;
  std::optional<Adjustment> adjustment;  // none: rebuild the table at the same capacity
};

// What a page grows by when a row copy into it finds a table full.
constexpr std::array clone_growth{
    CloneGrowth{Error::StyleSetOutOfMemory, Adjustment::styles},
    CloneGrowth{Error::StyleSetNeedsRehash, std::nullopt},
    CloneGrowth{Error::StringAllocOutOfMemory, Adjustment::string_bytes},
    CloneGrowth{Error::HyperlinkSetOutOfMemory, Adjustment::hyperlink_bytes},
    CloneGrowth{Error::HyperlinkSetNeedsRehash, std::nullopt},
    CloneGrowth{Error::HyperlinkMapOutOfMemory, Adjustment::hyperlink_bytes},
    CloneGrowth{Error::GraphemeMapOutOfMemory, Adjustment::grapheme_bytes},
    CloneGrowth{Error::GraphemeAllocOutOfMemory, Adjustment::grapheme_bytes},
};

// A screen without scrollback shows what an erase left in the active area.
void showActiveArea(PageList& pages) {
  switch (pages.viewport) {
    case PageList::Viewport::top:
      if (pages.topLeftPin(point::Tag::active) == Pin{.node = pages.first}) pages.viewport = PageList::Viewport::active;
      break;
    case PageList::Viewport::pin:
      if (pages.pointFromPin(point::Tag::active, *pages.viewport_pin)) pages.viewport = PageList::Viewport::active;
      break;
    case PageList::Viewport::active:
      break;
  }
}

// Erases the active area's top row and moves the rows down to the cursor's
// up by one; the cursor's row is blank then.
Result<void> eraseTopThroughCursor(Screen& screen) {
  const Result<void> erased = screen.eraseActiveRowBounded(0, screen.cursor.y);
  showActiveArea(screen.pages);
  return erased;
}

// Moves the row that growth added at the list's end up to `target`; the
// rows from `target` down move down by one, so that in the active area,
// which moved down by one row with the growth, they keep their places.
// Across a page boundary a row moves as a copy into the next page.
Result<void> moveGrownRowUpTo(Screen& screen, const Pin& target) {
  PageList& pages = screen.pages;
  Node* node = pages.last;
  bool copied = false;
  while (node != target.node) {
    // The free row goes to the page's top, and the page above fills it with its last row.
    rotateRowsDown(pages, node, 0, node->page.size.rows - 1u);
    Node* above = node->prev;
    const Page& source = above->page;
    const auto source_y = std::uint16_t(source.size.rows - 1u);
    Node* filled = TRY(screen.cloneRowGrowing(node, 0, source, source.getRow(source_y), 0, source.size.cols));
    movePinsOfRow(pages, above, source_y, filled, 0, 1);
    node = above;
    copied = true;
  }
  Page& page = node->page;
  rotateRowsDown(pages, node, target.y, page.size.rows - 1u);
  // A copied row left its old word behind, now at the target.
  if (copied) blankRow(page, page.getRow(target.y));
  return {};
}

}  // namespace

Result<void> Screen::eraseActiveRowBounded(std::uint16_t y, std::uint32_t limit) noexcept {
  const std::uint16_t cursor_x = cursor.x;
  const std::uint16_t cursor_y = cursor.y;
  const auto copy = [this](Node* node, std::uint16_t row, const Page& source, const Row& src_row) {
    return cloneRowGrowing(node, row, source, src_row, 0, source.size.cols);
  };
  const Result<void> erased = eraseRowBounded(pages, {point::Tag::active, 0, y}, limit, copy);
  // The cursor's pin moved up with its row, or to column 0 on the erased
  // row, and its cached pointers are stale.
  cursorReload();
  cursorAbsolute(grid::Row(cursor_y), grid::Column(cursor_x));
  return erased;
}

Result<Screen::Node*> Screen::cloneRowGrowing(Node* node, std::uint16_t y, const Page& source, const Row& src_row,
                                              std::size_t first, std::size_t end) noexcept {
  for (;;) {
    Page& page = node->page;
    const Result<void> cloned = page.cloneRowFrom(source, page.getRow(y), src_row, first, end);
    if (cloned) return node;
    const auto growth = std::ranges::find(clone_growth, cloned.error(), &CloneGrowth::error);
    if (growth == clone_growth.end()) return fail(cloned.error());
    node = TRY(increaseCapacity(node, growth->adjustment));
  }
}

Result<void> Screen::cursorDownScroll() noexcept {
  cursor.page_row->setDirty(true);
  if (no_scrollback) {
    dirty = true;
    if (rows() == 1) {
      blankRow(cursorPage(), *cursor.page_row);
    } else {
      TRY(eraseTopThroughCursor(*this));
    }
  } else {
    // The top row goes into the scrollback; the cursor's row moves up with
    // the active area.
    TRY(pages.grow());
    if (cursor.y + 1u == rows()) {
      cursorPinDown();
    } else {
      const std::uint16_t x = cursor.x;
      const std::uint16_t y = cursor.y;
      const Result<void> placed = moveGrownRowUpTo(*this, *pages.pin({point::Tag::active, 0, y}));
      // The cursor's pin stayed on the row it left, unless the growth
      // pruned that row's page.
      cursorReload();
      cursorAbsolute(grid::Row(y), grid::Column(x));
      TRY(placed);
    }
  }
  if (cursor.style.bg_color.tag != Style::Color::Tag::none) clearCells(cursorPage(), *cursor.page_row, 0, cols());
  return {};
}

}  // namespace nimbrel::terminal
