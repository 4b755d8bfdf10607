// Registering the cursor's style in its page: growing the page's style set
// when it is full, and splitting the page when the set cannot grow.

#include <cassert>

#include "platform/log/ErrorMessages.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

Result<void> Screen::addCursorStyle() noexcept {
  Page& page = cursorPage();
  cursor.style_id = TRY(page.styles.add(page.memory.data(), StyleSetContext{}, cursor.style));
  noteRegisteredHere();
  return {};
}

Result<void> Screen::manualStyleUpdate() noexcept {
  if (registeredIn(cursorNode())) {
    // The references are in the cursor's own page, as nearly always: none moves.
    if (cursor.style_id != 0) {
      Page& page = cursorPage();
      page.styles.release(page.memory.data(), cursor.style_id);
      cursor.style_id = 0;
    }
  } else {
    followPin();
    releaseStyleReference();
  }
  if (cursor.style.isDefault()) return {};
  const Result<void> added = addCursorStyle();
  if (added) return {};

  const auto adjustment =
      added.error() == Error::NeedsRehash ? std::nullopt : std::optional(CapacityAdjustment::styles);
  if (const Result<void> grown = growCursorPage(adjustment); !grown) {
    if (grown.error() != Error::OutOfSpace) return fail(Error::OutOfMemory);
    TRY(splitCursorPage());
  }

  const Result<void> retried = addCursorStyle();
  if (retried) return {};
  if (retried.error() == Error::NeedsRehash) {
    error_log::styleNeedsRehash();
    return {};
  }
  error_log::styleAddFailed();
  return fail(Error::OutOfMemory);
}

Result<void> Screen::splitCursorPage() noexcept {
  Node* node = cursorNode();
  const Page& page = node->page;
  const std::uint16_t rows = page.size.rows;
  if (rows < 2) return fail(Error::OutOfSpace);

  // Split where the part holding more would otherwise need the larger page.
  // Both parts include the cursor's row; on the page's last row the first
  // part holds the second, so the row below is only chosen when it exists.
  const std::uint16_t y = cursor.pin->y;
  const auto size = [&](std::size_t first, std::size_t end) {
    return PageLayout::of(page.exactRowCapacity(first, end)).total_size;
  };
  const std::uint16_t split_row = size(0, y + 1u) >= size(y, rows) ? y : std::uint16_t(y + 1);
  assert(split_row < rows);
  if (split_row == 0) return {};

  TRY(pages.split(node, split_row));
  // When the cursor's row moved, its pin moved along: its hyperlink follows.
  followPin();
  refreshCursorPointers();
  return {};
}

}  // namespace nimbrel::terminal
