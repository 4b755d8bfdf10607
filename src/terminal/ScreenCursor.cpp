// Cursor moves, and keeping the cursor's style and hyperlink registered in
// the page its pin is in.

#include <cassert>
#include <utility>

#include "platform/log/ErrorMessages.h"
#include "terminal/Screen.h"

namespace nimbrel::terminal {

namespace {

void markRowDirty(const Pin& pin) { pin.node->page.getRow(pin.y).setDirty(true); }

}  // namespace

void Screen::cursorDown(grid::Count n) noexcept {
  const PinMove moved = cursor.pin->down(n.value);
  assert(!moved.overflowed());
  cursor.y = std::uint16_t(cursor.y + n.value);
  cursorChangePin(moved.pin);
}

void Screen::cursorAbsolute(grid::Row row, grid::Column col) noexcept {
  const std::uint16_t x = col.value;
  const std::uint16_t y = row.value;
  assert(x < cols() && y < rows());
  PinMove moved = y >= cursor.y ? cursor.pin->down(y - cursor.y) : cursor.pin->up(cursor.y - y);
  assert(!moved.overflowed());
  moved.pin.x = x;
  cursor.x = x;
  cursor.y = y;
  cursorChangePin(moved.pin);
}

void Screen::cursorPinDown() noexcept {
  const Pin& from = *cursor.pin;
  // Nearly every line feed stays in the cursor's page, where no reference
  // moves: the pin steps to the next row without a walk of the list.
  if (from.y + 1u < from.node->page.size.rows) {
    const Pin to{from.node, std::uint16_t(from.y + 1), from.x};
    markRowDirty(from);
    markRowDirty(to);
    cursor.pin.set(to);
    refreshCursorPointers();
    return;
  }
  const PinMove moved = from.down(1);
  assert(!moved.overflowed());
  cursorChangePin(moved.pin);
}

void Screen::cursorToColumn(grid::Column col) noexcept {
  const std::uint16_t x = col.value;
  assert(x < cols());
  cursor.pin.setColumn(x);
  cursor.page_cell += std::ptrdiff_t{x} - cursor.x;
  cursor.x = x;
}

Cell& Screen::cursorCellEndOfPrev() noexcept {
  const PinMove above = cursor.pin->up(1);
  assert(!above.overflowed());
  Page& page = above.pin.node->page;
  return page.getCells(page.getRow(above.pin.y))[page.size.cols - 1u];
}

void Screen::cursorChangePin(const Pin& to) noexcept {
  const Pin& from = *cursor.pin;
  if (from.node != to.node || from.y != to.y || from.x != to.x) {
    markRowDirty(from);
    markRowDirty(to);
  }
  // References are taken off while the pin is still in their page.
  const bool changes_page = hasRegistration() && !registeredIn(to.node);
  Registration taken = changes_page ? takeRegistration() : Registration{};
  cursor.pin.set(to);
  if (changes_page) registerAgain(std::move(taken));
  refreshCursorPointers();
}

void Screen::cursorReload() noexcept {
  if (const auto point = pages.pointFromPin(point::Tag::active, *cursor.pin)) {
    cursor.x = point->x;
    cursor.y = std::uint16_t(point->y);
  } else {
    cursor.pin.set(pages.topLeftPin(point::Tag::active));
    cursor.x = 0;
    cursor.y = 0;
  }
  refreshCursorPointers();
  if (followPin() || cursor.style_id == 0) return;
  if (const Result<void> updated = manualStyleUpdate(); !updated) {
    error_log::cursorReloadStyleFailed(updated.error());
    cursor.style = {};
    cursor.style_id = 0;
  }
}

void Screen::refreshCursorPointers() noexcept {
  Page& page = cursorPage();
  cursor.page_row = &page.getRow(cursor.pin->y);
  cursor.page_cell = &page.getCells(*cursor.page_row)[cursor.pin->x];
}

Page* Screen::registrationPage() const noexcept {
  if (registeredIn(cursorNode())) return &cursorPage();
  // Only the node's address is compared until it is found among the living.
  for (Node* node = pages.first; node != nullptr; node = node->next) {
    if (registeredIn(node)) return &node->page;
  }
  return nullptr;
}

void Screen::releaseStyleReference() noexcept {
  if (cursor.style_id == 0) return;
  // A page that is gone took the reference with it.
  if (Page* page = registrationPage()) page->styles.release(page->memory.data(), cursor.style_id);
  cursor.style_id = 0;
}

void Screen::releaseHyperlinkReference() noexcept {
  if (cursor.hyperlink_id == 0) return;
  if (Page* page = registrationPage()) page->hyperlink_set.release(page->memory.data(), cursor.hyperlink_id);
  cursor.hyperlink_id = 0;
}

Screen::Registration Screen::takeRegistration() noexcept {
  Registration taken;
  if (cursor.style_id != 0) {
    taken.style = cursor.style;
    releaseStyleReference();
    cursor.style = {};
  }
  if (cursor.hyperlink) {
    releaseHyperlinkReference();
    taken.hyperlink = std::move(cursor.hyperlink);
    cursor.hyperlink.reset();
  }
  return taken;
}

void Screen::registerAgain(Registration taken) noexcept {
  if (taken.style) {
    cursor.style = *taken.style;
    if (const Result<void> updated = manualStyleUpdate(); !updated) {
      error_log::cursorStyleFailed(updated.error());
      cursor.style = {};
      cursor.style_id = 0;
    }
  }
  if (taken.hyperlink) {
    // An implicit id is not passed on: the link gets the next one.
    const HyperlinkId id = taken.hyperlink->id();
    const auto* explicit_id = std::get_if<std::string_view>(&id);
    const Result<void> started = startHyperlink(
        taken.hyperlink->uri(), explicit_id != nullptr ? std::optional(*explicit_id) : std::nullopt);
    if (!started) error_log::cursorHyperlinkFailed(started.error());
  }
}

bool Screen::followPin() noexcept {
  if (!hasRegistration() || registeredIn(cursorNode())) return false;
  registerAgain(takeRegistration());
  return true;
}

}  // namespace nimbrel::terminal
