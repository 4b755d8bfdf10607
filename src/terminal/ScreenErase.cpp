// Clearing rows and cells of a screen, resetting the cursor row's soft wrap,
// scroll clear, and SGR attributes on the cursor's style.

#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/Screen.h"
#include "terminal/sgr/Apply.h"

namespace nimbrel::terminal {

// An attribute that changes nothing in the style counts as success. When the new style cannot be
// registered, the old one is put back and the error of the first attempt is returned, whether or
// not putting it back worked.
Result<void> Screen::setAttribute(const sgr::Attribute& attribute) noexcept {
  Style changed = cursor.style;
  if (!sgr::applyAttribute(changed, attribute)) return {};
  const Style old = cursor.style;
  cursor.style = changed;
  const Result<void> updated = manualStyleUpdate();
  if (updated) return {};
  // If this fails too, the cursor is left with the default style.
  if (const Result<void> restored = setStyleOrDefault(old); !restored) {
    log(Level::warning, "screen", "setAttribute error restoring old style after failure err={}", restored.error());
  }
  return updated;
}

void Screen::setAttributes(std::span<const std::uint16_t> params, SgrIterator::Separators separators,
                           AttributeFailed failed) noexcept {
  // Applied in place: a changed copy would be read back whole right after
  // its fields were written one by one, which stalls.
  const Style old = cursor.style;
  // The page sees only the final style: "1;31" costs one registration, not one for bold and
  // another for red.
  SgrIterator(params, separators).applyTo(cursor.style);
  registerAttributes(old, params, separators, failed);
}

// Called with cursor.style already changed while style_id still belongs to `old`.
void Screen::registerAttributes(const Style& old, std::span<const std::uint16_t> params,
                                SgrIterator::Separators separators, AttributeFailed failed) noexcept {
  // An equal style is not enough to stop here. With id 0 it must also be the default, and with
  // another id the reference must be in the page the cursor is in now.
  if (cursor.style == old && (cursor.style_id == 0 ? old.isDefault() : registeredIn(cursorNode()))) return;
  if (manualStyleUpdate()) return;
  (void)setStyleOrDefault(old);
  // Starting again from the old style lets the attributes that can be registered take effect; the
  // others go to `failed`, which may be null.
  for (SgrIterator one_by_one(params, separators); const std::optional<sgr::Attribute> attribute = one_by_one.next();) {
    if (const Result<void> set = setAttribute(*attribute); !set && failed != nullptr) failed(*attribute, set.error());
  }
}

// An error means that the cursor now has the default style, not that it kept the one it had.
Result<void> Screen::setStyleOrDefault(const Style& style) noexcept {
  cursor.style = style;
  const Result<void> updated = manualStyleUpdate();
  if (!updated) {
    cursor.style = Style{};
    // The default style needs no entry in the page: this cannot fail.
    (void)manualStyleUpdate();
  }
  return updated;
}

// A row's wrap flag and the next row's cont flag belong together, so both are cleared. The pending
// wrap goes even when the row is not wrapped.
void Screen::cursorResetWrap() noexcept {
  cursor.pending_wrap = false;
  Row& row = *cursor.page_row;
  if (!row.wrap()) return;
  row.setWrap(false);

  Node* node = cursorNode();
  const std::uint16_t y = cursor.pin->y;
  // On row 46 of a 47-row page, 46 + 1 is not below 47, so the continuation is row 0 of the next
  // page.
  if (y + 1u < node->page.size.rows) {
    node->page.getRow(y + 1u).setCont(false);
  } else if (node->next != nullptr && node->next->page.size.rows > 0) {
    node->next->page.getRow(0).setCont(false);
  }

  Page& page = cursorPage();
  const std::size_t last = page.size.cols - 1u;
  // A spacer head only makes sense before a wide character that wrapped, so it goes with the wrap.
  if (page.getCells(row)[last].wide() == Cell::Wide::spacer_head) clearCells(page, row, last, 1);
}

// Clears from `first` up to but not including `end`. With protected cells kept, each run between
// them is cleared on its own: if 3 and 4 of 0 to 9 are protected, the runs are 0 to 2 and 5 to 9.
void Screen::clearCellRange(Page& page, Row& row, std::size_t first, std::size_t end,
                            bool keep_protected) const noexcept {
  if (!keep_protected) {
    clearCells(page, row, first, end - first);
    return;
  }
  const std::span<const Cell> cells = page.getCells(row);
  for (std::size_t x = first; x < end;) {
    while (x < end && cells[x].isProtected()) ++x;
    const std::size_t run = x;
    while (x < end && !cells[x].isProtected()) ++x;
    // The run is empty when the range ends in protected cells.
    if (x > run) clearCells(page, row, run, x - run);
  }
}

// Whole rows are cleared, the last included; the points' columns play no part. Without an end it
// goes on to the bottom of the start's area, and a point that gives no pin clears nothing.
void Screen::clearRows(point::Point start, std::optional<point::Point> end, bool keep_protected) noexcept {
  const std::optional<Pin> from = pages.pin(start);
  const std::optional<Pin> to = end ? pages.pin(*end) : pages.bottomRightPin(start.tag);
  if (!from || !to) return;

  for (Node* node = from->node;; node = node->next) {
    Page& page = node->page;
    const std::uint16_t first_row = node == from->node ? from->y : 0;
    const std::uint16_t end_row = node == to->node ? std::uint16_t(to->y + 1) : page.size.rows;
    for (std::uint16_t y = first_row; y < end_row; ++y) {
      Row& row = page.getRow(y);
      clearCellRange(page, row, 0, page.size.cols, keep_protected);
      if (!keep_protected) {
        // Resetting the row drops its wrap and prompt flags, but it must still find its cells in
        // the page.
        const std::uint32_t cells = row.cells();
        row = Row{};
        row.setCells(cells);
      }
      // Set last, because the reset above would wipe it.
      row.setDirty(true);
    }
    if (node == to->node || node->next == nullptr) break;
  }
}

namespace {

// No code point, no background colour and narrow.
bool isBlank(const Cell& cell) {
  // Only content and width count: a style left on an empty cell does not make it content.
  switch (cell.contentTag()) {
    case Cell::ContentTag::codepoint:
    case Cell::ContentTag::codepoint_grapheme:
      return cell.codepoint() == 0 && cell.wide() == Cell::Wide::narrow;
    case Cell::ContentTag::bg_color_palette:
    case Cell::ContentTag::bg_color_rgb:
      return false;
  }
  return false;
}

}  // namespace

// Pushes content out of the active area by adding rows below it; nothing is erased. With 5 rows
// and content down to row 2, the distance is 2, so 3 rows are added and rows 0 to 2 end up above
// the area. A blank area stays as it is.
Result<void> Screen::scrollClear() noexcept {
  // Distance from the bottom of the lowest row with content, within the
  // active area's height.
  std::optional<std::uint32_t> lowest;
  std::uint32_t distance = 0;
  for (const Node* node = pages.last; node != nullptr && distance < rows() && !lowest; node = node->prev) {
    const Page& page = node->page;
    for (std::uint16_t y = page.size.rows; y-- > 0 && distance < rows(); ++distance) {
      const std::span<const Cell> cells = page.getCells(page.getRow(y));
      if (!std::ranges::all_of(cells.first(page.size.cols), isBlank)) {
        lowest = distance;
        break;
      }
    }
  }
  if (!lowest) return {};
  // On an error, rows already added stay.
  for (std::uint32_t added = *lowest; added < rows(); ++added) TRY(pages.grow());
  return {};
}

}  // namespace nimbrel::terminal
