#pragma once

// Ownership of one tracked pin of a page list: the list moves the pin with
// every edit until the handle lets go, on whichever path that happens. The
// handle must not outlive its list.

#include "terminal/Pin.h"

namespace nimbrel::terminal {

class PageList;
struct TrackedPinEntry;

class TrackedPin {
 public:
  TrackedPin() noexcept = default;
  TrackedPin(TrackedPin&& other) noexcept;
  TrackedPin& operator=(TrackedPin&& other) noexcept;
  ~TrackedPin() { reset(); }

  explicit operator bool() const noexcept { return entry_ != nullptr; }
  // The pin as the list keeps it; valid while the handle holds it. The pin is
  // its entry's first member (PageListNode.h), so this costs no call.
  const Pin* get() const noexcept { return reinterpret_cast<const Pin*>(entry_); }
  const Pin& operator*() const noexcept { return *get(); }
  const Pin* operator->() const noexcept { return get(); }

  // Moves the pin; the list goes on following it there.
  void set(const Pin& pin) noexcept;
  // Moves the pin along its row: it stays on its node, so the list has nothing to refile.
  void setColumn(std::uint16_t x) noexcept { reinterpret_cast<Pin*>(entry_)->x = x; }
  // Untracks the pin now; the handle is then empty.
  void reset() noexcept;
  // Lets go of the pin without untracking it: for a caller that untracks it
  // through its list, or one whose list is gone with its screen, where
  // untracking would reach freed memory. The handle is then empty.
  const Pin* release() noexcept;

 private:
  friend class PageList;
  TrackedPin(PageList& list, TrackedPinEntry* entry) noexcept : list_(&list), entry_(entry) {}

  PageList* list_ = nullptr;
  TrackedPinEntry* entry_ = nullptr;
};

}  // namespace nimbrel::terminal
