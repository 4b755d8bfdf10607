#pragma once

// A selection: its two ends in the order the user made them, and whether it is
// a block (rectangle). Its ends are either pins held here or tracked pins of
// the page list, which the list keeps valid while pages change.

#include <cstdint>

#include "terminal/Pin.h"

namespace nimbrel::terminal {

class Screen;

class Selection {
 public:
  enum class Order : std::uint8_t { forward = 0, reverse = 1, mirrored_forward = 2, mirrored_reverse = 3 };

  static Selection untracked(const Pin& start, const Pin& end, bool rectangle) noexcept {
    return Selection(start, end, nullptr, nullptr, rectangle);
  }
  // `start` and `end` are tracked pins of the page list; they must outlive the selection.
  static Selection tracked(const Pin* start, const Pin* end, bool rectangle) noexcept {
    return Selection({}, {}, start, end, rectangle);
  }

  const Pin& start() const noexcept { return tracked_start_ != nullptr ? *tracked_start_ : start_; }
  const Pin& end() const noexcept { return tracked_end_ != nullptr ? *tracked_end_ : end_; }
  bool isTracked() const noexcept { return tracked_start_ != nullptr; }

  // The ends' order in reading order; rows are counted from `first`, the first node of the list.
  Order order(const PageListNode* first) const noexcept;
  Pin topLeft(const PageListNode* first) const noexcept;
  Pin bottomRight(const PageListNode* first) const noexcept;

  // Whether the selection covers `pin`, a pin of the screen's page list, its
  // ends included (SelectionContains.cpp).
  bool contains(const Screen& screen, const Pin& pin) const noexcept;

  bool rectangle = false;

 private:
  Selection(const Pin& start, const Pin& end, const Pin* tracked_start, const Pin* tracked_end,
            bool is_rectangle) noexcept
      : rectangle(is_rectangle), start_(start), end_(end), tracked_start_(tracked_start), tracked_end_(tracked_end) {}

  Pin start_;
  Pin end_;
  const Pin* tracked_start_;
  const Pin* tracked_end_;
};

}  // namespace nimbrel::terminal
