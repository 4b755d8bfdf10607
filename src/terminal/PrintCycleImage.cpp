#include "terminal/PrintCycleImage.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "terminal/PageListNode.h"
#include "terminal/RowEquality.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {

namespace {

Pin activeRow(const Screen& screen, std::uint16_t y) { return *screen.pages.pin({point::Tag::active, 0, y}); }

// Whether rows [from, to) of `page` show what `reference` shows. Plain rows
// are compared by their words, in loops without branches: a tall screen has
// many rows of few cells.
bool pageRowsShow(const Page& page, std::uint16_t from, std::uint16_t to, const Page& reference_page,
                  const Row& reference) {
  // The flags of mayHoldManagedMemory, gathered as bits: the loops below
  // stay free of branches.
  constexpr std::uint64_t hints = Row::GraphemeBits::mask | Row::StyledBits::mask | Row::LinkBits::mask;
  const std::span<const Row> rows = std::span(&page.getRow(0), page.size.rows).subspan(from, to - from);
  const std::uint64_t flags = reference.word & row_equality::shown_flags;
  std::uint64_t differ = 0;
  std::uint64_t managed = 0;
  for (const Row& row : rows) {
    differ |= (row.word & row_equality::shown_flags) ^ flags;
    managed |= row.word & hints;
  }
  if (differ != 0) return false;
  if (managed != 0 && mayHoldManagedMemory(reference)) {
    return std::ranges::all_of(rows, [&](const Row& row) { return showsSameRow(page, row, reference_page, reference); });
  }
  const std::span<const Cell> cells = reference_page.getCells(reference);
  if (cells.size() == 1) {
    for (const Row& row : rows) differ |= page.getCells(row).front().word ^ cells.front().word;
    return differ == 0;
  }
  return std::ranges::all_of(rows, [&](const Row& row) {
    return std::memcmp(page.getCells(row).data(), cells.data(), cells.size_bytes()) == 0;
  });
}

// Every active row in [first, end) shows what the last of them shows.
bool rowsAlike(const Screen& screen, std::uint16_t first, std::uint16_t end) {
  if (end <= first + 1u) return true;
  const Pin last = activeRow(screen, end - 1u);
  const Page& last_page = last.node->page;
  const Row& last_row = last_page.getRow(last.y);
  const Pin start = activeRow(screen, first);
  std::size_t left = end - 1u - first;
  for (const PageListNode* node = start.node; left > 0; node = node->next) {
    const Page& page = node->page;
    const std::uint16_t from = node == start.node ? start.y : 0;
    const auto to = std::uint16_t(std::min<std::size_t>(page.size.rows, from + left));
    if (!pageRowsShow(page, from, to, last_page, last_row)) return false;
    left -= to - from;
  }
  return true;
}

// No pin but the cursor's is tracked in the active area. The viewport pin
// counts only while the viewport follows it.
bool onlyCursorTracked(const Screen& screen) {
  const PageList& pages = screen.pages;
  const Pin top = pages.topLeftPin(point::Tag::active);
  const Pin* ignored = pages.viewport == PageList::Viewport::pin ? nullptr : pages.viewport_pin;
  for (const PageListNode* node = top.node; node != nullptr; node = node->next) {
    for (const TrackedPinEntry* entry = node->pins.head(); entry != nullptr; entry = entry->next) {
      const Pin* pin = &entry->pin;
      if (pin == screen.cursor.pin.get() || pin == ignored) continue;
      if (node != top.node || pin->y >= top.y) return false;
    }
  }
  return true;
}

bool shows(const RowCopy& copy, const Pin& at) {
  const Page& page = at.node->page;
  return copy.shownBy(page, page.getRow(at.y));
}


// Whether the wraps of a cycle scroll the region.
bool cycleScrolls(const Terminal& terminal) {
  return terminal.modes.get(Mode::wraparound) && terminal.screen().cursor.y == terminal.scrolling_region.bottom;
}

}  // namespace

std::size_t PrintCycleImage::cellsCompared(const Terminal& terminal) noexcept {
  const ScrollingRegion& region = terminal.scrolling_region;
  const std::size_t rows = cycleScrolls(terminal) ? 2u * (region.bottom - region.top) + 2u : 4u;
  return rows * terminal.cols;
}

std::optional<PrintCycleImage> PrintCycleImage::take(const Terminal& terminal) noexcept {
  const Screen& screen = terminal.screen();
  const std::uint16_t y = screen.cursor.y;
  const ScrollingRegion& region = terminal.scrolling_region;
  const bool scrolls = cycleScrolls(terminal);
  if (scrolls && (!onlyCursorTracked(screen) || !rowsAlike(screen, region.top, y))) return std::nullopt;

  Allocator& allocator = screen.allocator;
  const Pin cursor_row = activeRow(screen, y);
  Result<RowCopy> cursor_copy = RowCopy::of(allocator, cursor_row.node->page, cursor_row.y);
  if (!cursor_copy) return std::nullopt;
  std::optional<RowCopy> above;
  if (y > 0) {
    const Pin row = activeRow(screen, y - 1u);
    Result<RowCopy> copy = RowCopy::of(allocator, row.node->page, row.y);
    if (!copy) return std::nullopt;
    above.emplace(std::move(*copy));
  }
  return PrintCycleImage(std::move(*cursor_copy), std::move(above), y,
                         scrolls ? std::optional(region.top) : std::nullopt);
}

bool PrintCycleImage::matches(const Terminal& terminal, std::size_t prints) const noexcept {
  const Screen& screen = terminal.screen();
  if (screen.cursor.y != y_ || !shows(cursor_row_, activeRow(screen, y_))) return false;
  if (above_ && !shows(*above_, activeRow(screen, y_ - 1u))) return false;
  if (!region_top_) return true;
  // The prints wrote the cursor's row and the one above, which the region
  // scrolled up by a row a print at most; the rows above those are rows of
  // the region moved up, alike as they were.
  const std::size_t written = std::min<std::size_t>(prints + 1, y_ - *region_top_);
  return onlyCursorTracked(screen) && rowsAlike(screen, std::uint16_t(y_ - written), y_);
}

}  // namespace nimbrel::terminal
