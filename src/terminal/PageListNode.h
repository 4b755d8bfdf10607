#pragma once

// A node of the page list: its page, its links and serial number, and the
// tracked pins that point into it. Keeping tracked pins per node lets an edit
// of a few pages touch only those pages' pins.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "terminal/Page.h"
#include "terminal/Pin.h"

namespace nimbrel::terminal {

// A tracked pin as the pin pool holds it. The pin comes first, so the address
// its owner holds is the entry's.
struct TrackedPinEntry {
  Pin pin;
  TrackedPinEntry* prev = nullptr;
  TrackedPinEntry* next = nullptr;
};
static_assert(std::is_standard_layout_v<TrackedPinEntry> && offsetof(TrackedPinEntry, pin) == 0);

// The tracked pins of one node: an intrusive doubly linked list.
class NodePins {
 public:
  bool empty() const noexcept { return head_ == nullptr; }
  const TrackedPinEntry* head() const noexcept { return head_; }

  void push(TrackedPinEntry* entry) noexcept {
    entry->prev = nullptr;
    entry->next = head_;
    if (head_ != nullptr) head_->prev = entry;
    head_ = entry;
  }

  void remove(TrackedPinEntry* entry) noexcept {
    (entry->prev != nullptr ? entry->prev->next : head_) = entry->next;
    if (entry->next != nullptr) entry->next->prev = entry->prev;
    entry->prev = entry->next = nullptr;
  }

  bool contains(const TrackedPinEntry* entry) const noexcept {
    for (const TrackedPinEntry* e = head_; e != nullptr; e = e->next) {
      if (e == entry) return true;
    }
    return false;
  }

  // Calls `visit` with each entry; `visit` may move its entry to another list.
  template <class Visit>
  void forEach(Visit&& visit) {
    for (TrackedPinEntry* e = head_; e != nullptr;) {
      TrackedPinEntry* next = e->next;
      visit(*e);
      e = next;
    }
  }

 private:
  TrackedPinEntry* head_ = nullptr;
};

struct PageListNode {
  PageListNode* prev = nullptr;
  PageListNode* next = nullptr;
  Page page;
  std::uint64_t serial = 0;  // unique within the list, increasing from first to last
  NodePins pins;
};

}  // namespace nimbrel::terminal
