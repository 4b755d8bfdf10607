/*
 * Walks a page list from first to last and describes the first inconsistency it meets, or returns
 * nothing when the list is sound. Each node's links are proved before the walk follows them, and
 * its pins are checked on the way. Sums of rows and block bytes build up alongside and are
 * compared with the list's own counters only after the last node. The list itself is only read.
 */
#include "terminal/PageListIntegrity.h"

#include <fmt/format.h>

#include <cstdint>

namespace nimbrel::terminal {

namespace {

using Violation = std::optional<std::string>;

// The tracked pins of the node at `index`: linked back and forth, pointing at
// it, in range.
Violation checkPins(const PageList& list, const PageListNode& node, std::size_t index, bool& saw_viewport_pin) {
  // Starts as null, so the head entry must have no previous one.
  const TrackedPinEntry* prev = nullptr;
  for (const TrackedPinEntry* entry = node.pins.head(); entry != nullptr; entry = entry->next) {
    const Pin& pin = entry->pin;
    if (entry->prev != prev) return fmt::format("links: tracked pins of node {} do not link back", index);
    if (pin.node != &node) return fmt::format("tracked pin: filed under node {} but points elsewhere", index);
    if (pin.y >= node.page.size.rows || pin.x >= list.cols) {
      return fmt::format("tracked pin: row {} column {} outside node {} of {} rows and {} columns", pin.y, pin.x, index,
                         node.page.size.rows, list.cols);
    }
    // Compares addresses, not positions: another tracked pin on the same cell does not count as
    // the viewport's.
    saw_viewport_pin = saw_viewport_pin || &pin == list.viewport_pin;
    prev = entry;
  }
  return std::nullopt;
}

}  // namespace

Violation checkIntegrity(const PageList& list) {
  if (list.first == nullptr || list.first->prev != nullptr) return "links: no first node, or it has a previous one";
  std::uint64_t rows = 0;
  std::size_t bytes = 0;
  bool saw_viewport_pin = false;
  const PageListNode* prev = nullptr;
  std::size_t index = 0;
  // Each step checks that the next node links back, so the walk cannot cycle.
  for (const PageListNode* node = list.first; node != nullptr; prev = node, node = node->next, ++index) {
    // A node without a next one must be list.last, which catches a last that points short of the
    // real end.
    if (node->next != nullptr ? node->next->prev != node : node != list.last) {
      return fmt::format("links: node {} and its next node disagree", index);
    }
    // Gaps between serials are fine, repeats are not: with 6 next to hand out, 3 then 5 passes,
    // while 3 then 3 or a serial of 6 fails.
    if (node->serial >= list.page_serial || (prev != nullptr && node->serial <= prev->serial)) {
      return fmt::format("serials: node {} has serial {} after {}, with {} next to hand out", index, node->serial,
                         prev != nullptr ? fmt::to_string(prev->serial) : "none", list.page_serial);
    }
    if (node->serial < list.page_serial_min) {
      return fmt::format("serials: node {} has serial {} below the least {}", index, node->serial,
                         list.page_serial_min);
    }
    if (Violation found = checkPins(list, *node, index, saw_viewport_pin)) return found;
    rows += node->page.size.rows;
    bytes += PageList::blockSize(node->page);
  }
  if (rows != list.total_rows) return fmt::format("total_rows: {}, but the pages hold {} rows", list.total_rows, rows);
  if (bytes != list.page_size)
    return fmt::format("page_size: {}, but the pages' blocks take {} bytes", list.page_size, bytes);
  if (!saw_viewport_pin) return "viewport pin: not tracked on a node of the list";
  if (list.total_rows < list.rows)
    return fmt::format("active area: {} rows, but the list holds {}", list.rows, list.total_rows);
  // The cached offset is optional and is compared only while the viewport follows its pin.
  // pointFromPin runs here at the end, on links already found whole.
  if (list.viewport == PageList::Viewport::pin && list.viewport_pin_row_offset) {
    const std::optional<point::Point> at = list.pointFromPin(point::Tag::screen, *list.viewport_pin);
    if (!at || at->y != *list.viewport_pin_row_offset) {
      return fmt::format("viewport cache: row offset {}, but the viewport pin is on row {}",
                         *list.viewport_pin_row_offset, at ? fmt::to_string(at->y) : "none");
    }
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
