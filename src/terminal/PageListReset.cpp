// Dropping every row at a full reset. The list itself stays, so the pins
// other threads track in it stay valid: they only learn, through the
// garbage flag, that what they pointed at is gone.

#include <cassert>

#include "terminal/PageList.h"

namespace nimbrel::terminal {

Result<void> PageList::reset() noexcept {
  assert(first != nullptr);
  const Chain fresh = TRY(initPages());
  Node* old = first;
  first = fresh.first;
  last = fresh.last;
  for (Node* node = old; node != nullptr;) {
    Node* next = node->next;
    node->pins.forEach([&](TrackedPinEntry& entry) { relink(entry, Pin{.node = first, .garbage = true}); });
    // Pooled blocks go back zeroed for the next pages, larger ones to the allocator.
    releaseNode(node);
    node = next;
  }
  // The scrollback is gone: its larger blocks go back to the system too.
  spare_blocks_.clear();
  // As when the first page is pruned, the list has no use for the flag on its own pin.
  entryOf(viewport_pin).pin.garbage = false;
  total_rows = rows;
  viewport = Viewport::active;
  viewport_pin_row_offset.reset();
  page_serial_min = first->serial;
  return {};
}

}  // namespace nimbrel::terminal
