#pragma once

// A split tree laid out in a rectangle: one slot per node, splits included,
// in pre-order. Focus moves and divider drags ask it what lies on a side of
// a pane and whether a pane reaches the layout's edge.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

#include "terminal/splits/SplitTypes.h"

namespace vorlix {

template <class View>
class SplitNode;

template <class View>
class SplitSpatial {
 public:
  using Node = SplitNode<View>;

  struct Slot {
    std::shared_ptr<const Node> node;
    SplitRect bounds;
  };

  explicit SplitSpatial(std::vector<Slot> slots) : slots_(std::move(slots)) {}

  const std::vector<Slot>& slots() const& { return slots_; }
  // From a temporary layout, a copy that outlives it.
  std::vector<Slot> slots() && { return std::move(slots_); }

  // The first slot of a node equal to `node`, or none; only of a layout
  // that outlives the answer.
  const Slot* slotOf(const Node& node) && = delete;
  const Slot* slotOf(const Node& node) const& {
    const auto found = std::ranges::find_if(slots_, [&](const Slot& slot) { return *slot.node == node; });
    return found == slots_.end() ? nullptr : &*found;
  }

  // The slots lying wholly on side `side` of the node's slot (touching
  // edges allowed), nearest top-left corner first; equal distances keep
  // pre-order.
  std::vector<Slot> slots(SplitSpatialDirection side, const Node& node) const {
    const Slot* reference = slotOf(node);
    if (reference == nullptr) return {};
    const SplitRect from = reference->bounds;
    std::vector<Slot> found;
    for (const Slot& slot : slots_) {
      if (!(*slot.node == node) && liesOn(side, slot.bounds, from)) found.push_back(slot);
    }
    std::ranges::stable_sort(found, {}, [&](const Slot& slot) { return cornerDistance(slot.bounds, from); });
    return found;
  }

  // Whether the node's slot reaches the outer edge of the whole layout on
  // side `side`, compared exactly.
  bool touchesEdge(SplitSpatialDirection side, const Node& node) const {
    const Slot* slot = slotOf(node);
    if (slot == nullptr) return false;
    const SplitRect& own = slot->bounds;
    switch (side) {
      case SplitSpatialDirection::left:
        return own.minX() == extreme(&SplitRect::minX, std::ranges::less{});
      case SplitSpatialDirection::right:
        return own.maxX() == extreme(&SplitRect::maxX, std::ranges::greater{});
      case SplitSpatialDirection::up:
        return own.minY() == extreme(&SplitRect::minY, std::ranges::less{});
      case SplitSpatialDirection::down:
        return own.maxY() == extreme(&SplitRect::maxY, std::ranges::greater{});
    }
    return false;
  }

 private:
  static bool liesOn(SplitSpatialDirection side, const SplitRect& slot, const SplitRect& from) {
    switch (side) {
      case SplitSpatialDirection::left:
        return slot.maxX() <= from.minX();
      case SplitSpatialDirection::right:
        return slot.minX() >= from.maxX();
      case SplitSpatialDirection::up:
        return slot.maxY() <= from.minY();
      case SplitSpatialDirection::down:
        return slot.minY() >= from.maxY();
    }
    return false;
  }

  static double cornerDistance(const SplitRect& a, const SplitRect& b) {
    const double dx = a.minX() - b.minX();
    const double dy = a.minY() - b.minY();
    return std::sqrt(dx * dx + dy * dy);
  }

  // One edge of the union of every slot: the first of `edge`'s values in
  // the order `before`.
  template <class Before>
  double extreme(double (SplitRect::*edge)() const, Before before) const {
    return std::ranges::min(slots_ | std::views::transform([&](const Slot& slot) { return (slot.bounds.*edge)(); }),
                            before);
  }

  std::vector<Slot> slots_;
};

}  // namespace vorlix
