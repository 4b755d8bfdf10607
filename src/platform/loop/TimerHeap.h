#pragma once

// The loop's timers: a pairing heap ordered by deadline, linked through the
// timer records themselves, so nothing is allocated. Ties: an inserted timer
// goes below a root with the same deadline, so of two equal timers the one
// inserted first comes out first while it is the root.

#include <optional>

#include "platform/loop/MonotonicTime.h"

namespace nimbrel::platform {

struct Completion;

// A timer operation, which is also its own heap node.
struct Timer {
  MonotonicTime deadline = {};
  // Set before cancelling an active timer to move it here instead.
  std::optional<MonotonicTime> reset = {};

  // The heap's links: first child, parent or left sibling, right sibling.
  Timer* child = nullptr;
  Timer* prev = nullptr;
  Timer* next = nullptr;
  // The completion that holds this timer, set when the loop starts it.
  Completion* completion = nullptr;
};

class TimerHeap {
 public:
  bool empty() const noexcept { return root_ == nullptr; }
  // The timer with the earliest deadline, or null.
  Timer* peek() const noexcept { return root_; }

  void insert(Timer& timer) noexcept;
  // Takes out `timer`, which must be in the heap, root or not.
  void remove(Timer& timer) noexcept;
  // Takes out and returns the earliest timer, or null when empty.
  Timer* pop() noexcept;

 private:
  // The later-deadline root goes below the other; on a tie `first` stays on top.
  static Timer* meld(Timer* first, Timer* second) noexcept;
  // Melds a list of siblings into one tree: pairs left to right (the right one
  // of a tie on top), then the pairs from the last back to the first.
  static Timer* mergePairs(Timer* first) noexcept;

  Timer* root_ = nullptr;
};

}  // namespace nimbrel::platform
