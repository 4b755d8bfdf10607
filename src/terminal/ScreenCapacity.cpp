// Growing the cursor's page, keeping the cursor registered in the new page.

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

Result<Screen::Node*> Screen::increaseCapacity(Node* node, std::optional<CapacityAdjustment> adjustment) noexcept {
  if (node != cursorNode()) return pages.increaseCapacity(node, adjustment);
  // References held elsewhere are moved by the reload below.
  const bool registered_here = registeredIn(node);
  Node* created = TRY(pages.increaseCapacity(node, adjustment));
  if (registered_here) registerInReplacement();
  cursorReload();
  return created;
}

// The replaced page went with the cursor's references; its replacement,
// where the pin is now, gets its own.
void Screen::registerInReplacement() noexcept {
  Page& page = cursorPage();
  if (cursor.style_id != 0) {
    const Result<StyleSet::Id> added = page.styles.add(page.memory.data(), StyleSetContext{}, cursor.style);
    if (added) {
      cursor.style_id = *added;
    } else {
      log(Level::warning, "screen", "(Screen.increaseCapacity) Failed to add cursor style back to page, err={}",
          added.error());
      cursor.style = {};
      cursor.style_id = 0;
    }
  }
  noteRegisteredHere();
  if (cursor.hyperlink) {
    const CursorHyperlink taken = std::move(*cursor.hyperlink);
    cursor.hyperlink.reset();
    cursor.hyperlink_id = 0;
    if (const Result<void> started = startHyperlinkOnce(taken.uri(), taken.id()); !started) {
      log(Level::warning, "screen", "(Screen.increaseCapacity) Failed to add cursor hyperlink back to page, err={}",
          started.error());
    }
  }
}

Result<void> Screen::growCursorPage(std::optional<CapacityAdjustment> adjustment) noexcept {
  TRY(increaseCapacity(cursorNode(), adjustment));
  return {};
}

Result<void> Screen::appendGrapheme(Cell& cell, char32_t codepoint) noexcept {
  const std::size_t column = std::size_t(&cell - cursorPage().getCells(*cursor.page_row).data());
  // Only a full grapheme memory or map is helped by a larger page.
  if (Result<void> appended = cursorPage().appendGrapheme(*cursor.page_row, cell, codepoint);
      appended || appended.error() != Error::OutOfMemory) {
    return appended;
  }
  TRY(growCursorPage(CapacityAdjustment::grapheme_bytes));
  // The cell is in the new page now.
  Cell& moved = cursorPage().getCells(*cursor.page_row)[column];
  if (Result<void> appended = cursorPage().appendGrapheme(*cursor.page_row, moved, codepoint); !appended) {
    error_log::graphemeAppendFailed();
    return appended;
  }
  return {};
}

}  // namespace nimbrel::terminal
