/*
 * Finds the corners of the screen, history, viewport and active area as pins, turns points into
 * pins by stepping down from those corners, and manages tracked pins. A tracked pin's entry is
 * filed with the node it points at, and trackPin, relink and untrack keep the two in step.
 */
#include <cassert>

#include "terminal/PageList.h"

namespace nimbrel::terminal {

Pin PageList::topLeftPin(point::Tag tag) const noexcept {
  switch (tag) {
    case point::Tag::screen:
    case point::Tag::history:
      return Pin{.node = first};
    case point::Tag::viewport:
      return viewportTopLeft();
    case point::Tag::active:
      // Counts back from the list's last row: with pages of 4, 4 and 2 rows and 3 active rows, two
      // steps up from row 1 of the last page reach row 3 of the middle one.
      return Pin{.node = last, .y = std::uint16_t(last->page.size.rows - 1)}.up(rows - 1u).pin;
  }
  return {};
}

Pin PageList::viewportTopLeft() const noexcept {
  switch (viewport) {
    case Viewport::top:
      return topLeftPin(point::Tag::screen);
    case Viewport::pin:
      return *viewport_pin;
    case Viewport::active:
      return topLeftPin(point::Tag::active);
  }
  return {};
}

std::optional<Pin> PageList::bottomRightPin(point::Tag tag) const noexcept {
  const auto atLastColumn = [this](Pin pin) {
    pin.x = std::uint16_t(cols - 1);
    return pin;
  };
  switch (tag) {
    case point::Tag::active:
    case point::Tag::screen:
      return atLastColumn(Pin{.node = last, .y = std::uint16_t(last->page.size.rows - 1)});
    case point::Tag::history: {
      // History ends just above the active area; when that starts on the list's first row, there
      // is none.
      const PinMove above = topLeftPin(point::Tag::active).up(1);
      if (above.overflowed()) return std::nullopt;
      return atLastColumn(above.pin);
    }
    case point::Tag::viewport:
      return atLastColumn(viewportTopLeft().down(rows - 1u).pin);
  }
  return std::nullopt;
}

std::optional<Pin> PageList::pin(point::Point point) const noexcept {
  if (point.x >= cols) return std::nullopt;
  PinMove moved = topLeftPin(point.tag).down(point.y);
  // The limit is the end of the list, not of the tagged area.
  if (moved.overflowed()) return std::nullopt;
  moved.pin.x = point.x;
  return moved.pin;
}

Result<TrackedPin> PageList::trackPin(const Pin& pin) noexcept {
  assert(pin.node != nullptr);
  // Taken before anything is linked, so a failure leaves the node's pins as they were.
  void* slot = TRY(pin_pool_.take());
  auto* entry = new (slot) TrackedPinEntry{.pin = pin};
  pin.node->pins.push(entry);
  return TrackedPin(*this, entry);
}

void PageList::untrackPin(const Pin* pin) noexcept {
  if (pin == nullptr || pin->node == nullptr) return;
  TrackedPinEntry& entry = entryOf(pin);
  // A pin not filed under its node is ignored, at the cost of walking that node's entries.
  if (!pin->node->pins.contains(&entry)) return;
  assert(pin != viewport_pin);
  untrack(entry);
}

void PageList::moveTrackedPin(const Pin* tracked, const Pin& to) noexcept { relink(entryOf(tracked), to); }

TrackedPinEntry& PageList::entryOf(const Pin* pin) noexcept {
  // The pin is the entry's first member; the list owns the entry.
  return *reinterpret_cast<TrackedPinEntry*>(const_cast<Pin*>(pin));
}

void PageList::relink(TrackedPinEntry& entry, const Pin& to) noexcept {
  assert(to.node != nullptr);
  if (entry.pin.node != to.node) {
    // The old node is found through entry.pin, so unlinking must come before the pin is
    // overwritten.
    entry.pin.node->pins.remove(&entry);
    to.node->pins.push(&entry);
  }
  entry.pin = to;
}

void PageList::untrack(TrackedPinEntry& entry) noexcept {
  // Unlinked first, while the entry's links are still its own; afterwards the pool may hand the
  // slot out again.
  entry.pin.node->pins.remove(&entry);
  pin_pool_.give(&entry);
}

}  // namespace nimbrel::terminal
