#pragma once

// A node of a split tree: a leaf holding one pane's view, or a split that
// divides its area between two child nodes at a ratio. Nodes are immutable
// and shared between trees, so only makeLeaf and makeSplit build them.
//
// Two nodes are equal when they have the same shape, the same views (by
// object identity) and exactly the same ratios; every search of a tree uses
// this equality, so a split is found only with its current ratio.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "terminal/splits/SplitSpatial.h"
#include "terminal/splits/SplitTypes.h"

namespace vorlix {

template <class View>
struct SplitStructuralIdentity;

template <class View>
class SplitNode : public std::enable_shared_from_this<SplitNode<View>> {
  struct Token {};

 public:
  using Ptr = std::shared_ptr<const SplitNode>;
  using ViewPtr = std::shared_ptr<View>;
  using Spatial = SplitSpatial<View>;
  using StructuralIdentity = SplitStructuralIdentity<View>;

  // The first byte a node contributes to its structural identity's hash.
  enum class HashKey : std::uint8_t { leaf = 0, split = 1 };

  struct Split {
    SplitDirection direction;
    double ratio;  // the share of the extent given to `left`
    Ptr left;      // the left part, or the top one of a vertical split
    Ptr right;     // the right part, or the bottom one
  };

  class LeafIterator;

  SplitNode(Token, ViewPtr view) : value_(std::move(view)) {}
  SplitNode(Token, Split split) : value_(std::move(split)) {}

  static Ptr makeLeaf(ViewPtr view) { return std::make_shared<const SplitNode>(Token{}, std::move(view)); }
  static Ptr makeSplit(SplitDirection direction, double ratio, Ptr left, Ptr right) {
    return std::make_shared<const SplitNode>(Token{}, Split{direction, ratio, std::move(left), std::move(right)});
  }

  bool isLeaf() const { return asLeaf() != nullptr; }
  const ViewPtr* asLeaf() const { return std::get_if<ViewPtr>(&value_); }
  const Split* asSplit() const { return std::get_if<Split>(&value_); }

  friend bool operator==(const SplitNode& a, const SplitNode& b) {
    const Split* x = a.asSplit();
    const Split* y = b.asSplit();
    if (x == nullptr || y == nullptr) return x == y && a.asLeaf()->get() == b.asLeaf()->get();
    return x->direction == y->direction && x->ratio == y->ratio && *x->left == *y->left && *x->right == *y->right;
  }

  // The leaf of this subtree that holds `view`, or none.
  Ptr contains(const View& view) const {
    const SplitNode* found = nullptr;
    search([&](const SplitNode& node) {
      const ViewPtr* leaf = node.asLeaf();
      if (leaf != nullptr && leaf->get() == &view) found = &node;
      return found != nullptr;
    });
    return found == nullptr ? nullptr : found->shared_from_this();
  }

  std::vector<ViewPtr> leaves() const { return {begin(), end()}; }

  // The way to the first node equal to `target`, searched depth first and
  // left before right.
  std::optional<SplitPath> path(const SplitNode& target) const {
    SplitPath way;
    if (!search([&](const SplitNode& node) { return node == target; }, &way.path)) return std::nullopt;
    return way;
  }

  Ptr nodeAt(const SplitPath& way) const {
    const SplitNode* node = this;
    for (const SplitPath::Component step : way.path) {
      const Split* split = node->asSplit();
      if (split == nullptr) return nullptr;
      node = (step == SplitPath::Component::left ? split->left : split->right).get();
    }
    return node->shared_from_this();
  }

  const ViewPtr& leftmostLeaf() const { return outermostLeaf(&Split::left); }
  const ViewPtr& rightmostLeaf() const { return outermostLeaf(&Split::right); }

  SplitDimensions dimensions() const {
    const Split* split = asSplit();
    if (split == nullptr) return {1, 1};
    return combined(split->direction, split->left->dimensions(), split->right->dimensions());
  }

  // The summed size of the leaf views' current bounds, dividers not
  // counted; `boundsOf(view)` answers a view's Size.
  template <class BoundsOf>
  Size viewSize(const BoundsOf& boundsOf) const {
    const Split* split = asSplit();
    if (split == nullptr) return boundsOf(std::as_const(**asLeaf()));
    return combined(split->direction, split->left->viewSize(boundsOf), split->right->viewSize(boundsOf));
  }

  Spatial spatial(SplitRect bounds) const {
    std::vector<typename Spatial::Slot> slots;
    layOut(bounds, slots);
    return Spatial(std::move(slots));
  }

  // The views of the leaves in leaf order: left subtree, then right.
  LeafIterator begin() const { return LeafIterator(this); }
  LeafIterator end() const { return LeafIterator(); }

 private:
  // Depth first, left before right, until `matches` holds; `way` is left
  // holding the path to the matching node.
  template <class Matches>
  bool search(const Matches& matches, std::vector<SplitPath::Component>* way = nullptr) const {
    if (matches(*this)) return true;
    const Split* split = asSplit();
    if (split == nullptr) return false;
    if (way != nullptr) way->push_back(SplitPath::Component::left);
    if (split->left->search(matches, way)) return true;
    if (way != nullptr) way->back() = SplitPath::Component::right;
    if (split->right->search(matches, way)) return true;
    if (way != nullptr) way->pop_back();
    return false;
  }

  const ViewPtr& outermostLeaf(Ptr Split::*side) const {
    const SplitNode* node = this;
    while (const Split* split = node->asSplit()) node = (split->*side).get();
    return *node->asLeaf();
  }

  // Side by side the widths add up; stacked the heights do.
  template <class Extent>
  static Extent combined(SplitDirection direction, Extent left, Extent right) {
    if (direction == SplitDirection::horizontal) return {left.width + right.width, std::max(left.height, right.height)};
    return {std::max(left.width, right.width), left.height + right.height};
  }

  void layOut(SplitRect bounds, std::vector<typename Spatial::Slot>& slots) const {
    slots.push_back({this->shared_from_this(), bounds});
    const Split* split = asSplit();
    if (split == nullptr) return;
    const double r = split->ratio;
    const auto [x, y, w, h] = bounds;
    if (split->direction == SplitDirection::horizontal) {
      split->left->layOut({x, y, r * w, h}, slots);
      split->right->layOut({x + r * w, y, (1 - r) * w, h}, slots);
    } else {
      split->left->layOut({x, y, w, r * h}, slots);
      split->right->layOut({x, y + r * h, w, (1 - r) * h}, slots);
    }
  }

  std::variant<ViewPtr, Split> value_;
};

// Walks the leaves with a stack: the current leaf on top, below it the
// right subtrees still to visit.
template <class View>
class SplitNode<View>::LeafIterator {
 public:
  using value_type = ViewPtr;
  using reference = const ViewPtr&;
  using pointer = const ViewPtr*;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;

  LeafIterator() = default;
  explicit LeafIterator(const SplitNode* start) { descend(start); }

  reference operator*() const { return *pending_.back()->asLeaf(); }

  LeafIterator& operator++() {
    pending_.pop_back();
    if (!pending_.empty()) {
      const SplitNode* next = pending_.back();
      pending_.pop_back();
      descend(next);
    }
    return *this;
  }
  LeafIterator operator++(int) {
    LeafIterator before = *this;
    ++*this;
    return before;
  }

  friend bool operator==(const LeafIterator&, const LeafIterator&) = default;

 private:
  void descend(const SplitNode* node) {
    while (const Split* split = node->asSplit()) {
      pending_.push_back(split->right.get());
      node = split->left.get();
    }
    pending_.push_back(node);
  }

  std::vector<const SplitNode*> pending_;
};

// A node compared by its shape and views alone, ratios ignored: the
// identity of a subtree's pane views, which a divider drag keeps and any
// other change of the tree replaces.
template <class View>
struct SplitStructuralIdentity {
  std::shared_ptr<const SplitNode<View>> node;

  friend bool operator==(const SplitStructuralIdentity& a, const SplitStructuralIdentity& b) {
    return sameShape(*a.node, *b.node);
  }

  // FNV-1a over, depth first: a leaf's key byte and its view's address; a
  // split's key byte, its direction, then its left and right children.
  std::size_t hash() const {
    std::uint64_t state = 0xcbf29ce484222325;
    add(*node, state);
    return state;
  }

 private:
  using Node = SplitNode<View>;

  static bool sameShape(const Node& a, const Node& b) {
    const typename Node::Split* x = a.asSplit();
    const typename Node::Split* y = b.asSplit();
    if (x == nullptr || y == nullptr) return x == y && a.asLeaf()->get() == b.asLeaf()->get();
    return x->direction == y->direction && sameShape(*x->left, *y->left) && sameShape(*x->right, *y->right);
  }

  template <class T>
  static void addBytes(const T& value, std::uint64_t& state) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i) state = (state ^ bytes[i]) * 0x100000001b3;
  }

  static void add(const Node& node, std::uint64_t& state) {
    if (const typename Node::ViewPtr* view = node.asLeaf()) {
      addBytes(Node::HashKey::leaf, state);
      addBytes(reinterpret_cast<std::uintptr_t>(view->get()), state);
      return;
    }
    const typename Node::Split& split = *node.asSplit();
    addBytes(Node::HashKey::split, state);
    addBytes(split.direction, state);
    add(*split.left, state);
    add(*split.right, state);
  }
};

}  // namespace vorlix

template <class View>
struct std::hash<vorlix::SplitStructuralIdentity<View>> {
  std::size_t operator()(const vorlix::SplitStructuralIdentity<View>& identity) const noexcept {
    return identity.hash();
  }
};
