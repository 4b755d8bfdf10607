#pragma once

// How a window divides its content area into panes: a binary tree whose
// leaves hold the panes' views, and optionally one node shown alone over
// the whole area (the zoomed node). The tree is a value: every operation
// answers a new tree and leaves the receiver as it was, so a window
// controller can keep earlier trees for undo. A failed operation answers
// SplitError::viewNotFound.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "terminal/splits/SplitNode.h"
#include "terminal/splits/SplitSpatial.h"
#include "terminal/splits/SplitTypes.h"

namespace vorlix {

template <class View>
class SplitTree {
 public:
  using Node = SplitNode<View>;
  using NodePtr = typename Node::Ptr;
  using ViewPtr = std::shared_ptr<View>;
  using Direction = SplitDirection;
  using InsertDirection = SplitInsertDirection;
  using SpatialDirection = SplitSpatialDirection;
  using FocusMove = SplitFocusMove;
  using Path = SplitPath;
  using Spatial = SplitSpatial<View>;
  using Dimensions = SplitDimensions;
  using Size = vorlix::Size;
  using Rect = SplitRect;
  template <class T>
  using Result = std::expected<T, SplitError>;

  // The empty tree.
  SplitTree() = default;
  explicit SplitTree(ViewPtr view) : root_(Node::makeLeaf(std::move(view))) {}
  // `zoomed`, when given, is a node of `root`.
  SplitTree(NodePtr root, NodePtr zoomed) : root_(std::move(root)), zoomed_(std::move(zoomed)) {}

  const NodePtr& root() const { return root_; }
  const NodePtr& zoomed() const { return zoomed_; }
  bool isEmpty() const { return root_ == nullptr; }

  bool contains(const View& view) const { return root_ != nullptr && root_->contains(view) != nullptr; }

  // The view at `position` in leaf order, or none past the last one.
  ViewPtr surfaceAt(std::size_t position) const {
    for (const ViewPtr& view : *this) {
      if (position-- == 0) return view;
    }
    return nullptr;
  }

  typename Node::LeafIterator begin() const { return root_ ? root_->begin() : typename Node::LeafIterator(); }
  typename Node::LeafIterator end() const { return {}; }

  friend bool operator==(const SplitTree& a, const SplitTree& b) {
    return sameNode(a.root_, b.root_) && sameNode(a.zoomed_, b.zoomed_);
  }

  // The view the focus lands on when it moves from `from`, or none.
  ViewPtr focusNeighbor(FocusMove move, const Node& from) const {
    if (root_ == nullptr) return nullptr;
    switch (move.kind) {
      case FocusMove::Kind::next:
        return cyclicNeighbor(from.rightmostLeaf(), 1);
      case FocusMove::Kind::previous:
        return cyclicNeighbor(from.leftmostLeaf(), -1);
      case FocusMove::Kind::spatial:
        return spatialNeighbor(move.direction, from);
    }
    return nullptr;
  }

  // As focusNeighbor, except that a spatial move whose nearest node on that
  // side is a split lands on the split's leaf nearest the way it came:
  // leftmost going up or left, rightmost going down or right.
  ViewPtr focusTarget(FocusMove move, const Node& from) const {
    if (ViewPtr view = focusNeighbor(move, from); view || root_ == nullptr || move.kind != FocusMove::Kind::spatial) {
      return view;
    }
    const std::vector<typename Spatial::Slot> found = paneLayout().slots(move.direction, from);
    if (found.empty()) return nullptr;
    const bool backward = move.direction == SpatialDirection::up || move.direction == SpatialDirection::left;
    return backward ? found.front().node->leftmostLeaf() : found.front().node->rightmostLeaf();
  }

  // `view` in a new pane on side `side` of `existing`'s pane, the two
  // halves of a new split.
  Result<SplitTree> insert(ViewPtr view, const View& existing, InsertDirection side) const {
    const NodePtr existingLeaf = root_ ? root_->contains(existing) : nullptr;
    if (existingLeaf == nullptr) return std::unexpected(SplitError::viewNotFound);
    NodePtr added = Node::makeLeaf(std::move(view));
    const bool addedFirst = side == InsertDirection::left || side == InsertDirection::up;
    const Direction direction =
        side == InsertDirection::left || side == InsertDirection::right ? Direction::horizontal : Direction::vertical;
    NodePtr split = Node::makeSplit(direction, 0.5, addedFirst ? added : existingLeaf, addedFirst ? existingLeaf : added);
    return rebuiltAt(*existingLeaf, std::move(split), nullptr);
  }

  // The tree without `node`: a split that loses one child is replaced by
  // the other child, whose own ratios stay as they were.
  SplitTree remove(const Node& node) const {
    if (root_ == nullptr || *root_ == node) return {};
    NodePtr root = without(root_, node);
    if (root == nullptr) return {};
    return SplitTree(std::move(root), zoomed_ && *zoomed_ == node ? nullptr : zoomed_);
  }

  // The first node equal to `old` replaced by `replacement`; a zoomed `old`
  // makes `replacement` the zoomed node.
  Result<SplitTree> replace(const Node& old, NodePtr replacement) const {
    if (root_ == nullptr) return std::unexpected(SplitError::viewNotFound);
    NodePtr zoomed = zoomed_ && *zoomed_ == old ? replacement : zoomed_;
    return rebuiltAt(old, std::move(replacement), std::move(zoomed));
  }

  // Moves by `amount` points, toward `side`, the divider of the nearest
  // ancestor of `node` that divides along that side's orientation, in a
  // tree filling an area of size `area`. The ratio stays within 0.1 to 0.9.
  Result<SplitTree> resize(const Node& node, std::uint16_t amount, SpatialDirection side, Size area) const {
    const std::optional<Path> way = root_ ? root_->path(node) : std::nullopt;
    if (!way) return std::unexpected(SplitError::viewNotFound);
    const bool stacked = side == SpatialDirection::up || side == SpatialDirection::down;
    const NodePtr ancestor = nearestAncestor(*way, stacked ? Direction::vertical : Direction::horizontal);
    if (ancestor == nullptr) return std::unexpected(SplitError::viewNotFound);
    const Spatial layout = root_->spatial({0, 0, area.width, area.height});
    const typename Spatial::Slot* slot = layout.slotOf(*ancestor);
    if (slot == nullptr) return std::unexpected(SplitError::viewNotFound);
    const typename Node::Split& split = *ancestor->asSplit();
    const double step = amount / (stacked ? slot->bounds.height : slot->bounds.width);
    const bool backward = side == SpatialDirection::up || side == SpatialDirection::left;
    double ratio = backward ? split.ratio - step : split.ratio + step;
    // No move in an area of no extent (0 / 0) is no move at all.
    if (std::isnan(ratio)) ratio = split.ratio;
    ratio = std::clamp(ratio, 0.1, 0.9);
    return rebuiltAt(*ancestor, Node::makeSplit(split.direction, ratio, split.left, split.right), nullptr);
  }

  // Every ratio set so that panes lined up by nested splits of one
  // orientation get equal shares.
  SplitTree equalize() const { return SplitTree(root_ ? equalized(root_) : nullptr, zoomed_); }

 private:
  static bool sameNode(const NodePtr& a, const NodePtr& b) {
    return a == nullptr || b == nullptr ? a == b : *a == *b;
  }

  ViewPtr cyclicNeighbor(const ViewPtr& start, std::ptrdiff_t step) const {
    const std::vector<ViewPtr> leaves = root_->leaves();
    const auto found = std::ranges::find_if(leaves, [&](const ViewPtr& view) { return view.get() == start.get(); });
    if (found == leaves.end()) return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(leaves.size());
    return leaves[static_cast<std::size_t>((found - leaves.begin() + step + count) % count)];
  }

  // The tree laid out in pane units, so the window's size plays no part.
  Spatial paneLayout() const {
    const Dimensions panes = root_->dimensions();
    return root_->spatial({0, 0, static_cast<double>(panes.width), static_cast<double>(panes.height)});
  }

  ViewPtr spatialNeighbor(SpatialDirection side, const Node& from) const {
    for (const typename Spatial::Slot& slot : paneLayout().slots(side, from)) {
      if (const ViewPtr* view = slot.node->asLeaf()) return *view;
    }
    return nullptr;
  }

  // The split nearest above the end of `way` whose direction is
  // `direction`, or none.
  NodePtr nearestAncestor(Path way, Direction direction) const {
    while (!way.path.empty()) {
      way.path.pop_back();
      NodePtr ancestor = root_->nodeAt(way);
      if (ancestor->asSplit()->direction == direction) return ancestor;
    }
    return nullptr;
  }

  // This tree with the first node equal to `old` replaced.
  Result<SplitTree> rebuiltAt(const Node& old, NodePtr replacement, NodePtr zoomed) const {
    const std::optional<Path> way = root_->path(old);
    if (!way) return std::unexpected(SplitError::viewNotFound);
    Result<NodePtr> root = rebuilt(root_, *way, 0, std::move(replacement));
    if (!root) return std::unexpected(root.error());
    return SplitTree(std::move(*root), std::move(zoomed));
  }

  // `node` with the node at `way` (from `step` on) replaced: new splits
  // along the way, every subtree beside it shared.
  static Result<NodePtr> rebuilt(const NodePtr& node, const Path& way, std::size_t step, NodePtr replacement) {
    if (step == way.path.size()) return replacement;
    const typename Node::Split* split = node->asSplit();
    if (split == nullptr) return std::unexpected(SplitError::viewNotFound);
    const bool left = way.path[step] == Path::Component::left;
    Result<NodePtr> child = rebuilt(left ? split->left : split->right, way, step + 1, std::move(replacement));
    if (!child) return child;
    return Node::makeSplit(split->direction, split->ratio, left ? std::move(*child) : split->left,
                           left ? split->right : std::move(*child));
  }

  static NodePtr without(const NodePtr& node, const Node& removed) {
    if (*node == removed) return nullptr;
    const typename Node::Split* split = node->asSplit();
    if (split == nullptr) return node;
    NodePtr left = without(split->left, removed);
    NodePtr right = without(split->right, removed);
    if (left == nullptr || right == nullptr) return left ? left : right;
    if (left == split->left && right == split->right) return node;
    return Node::makeSplit(split->direction, split->ratio, std::move(left), std::move(right));
  }

  static NodePtr equalized(const NodePtr& node) {
    const typename Node::Split* split = node->asSplit();
    if (split == nullptr) return node;
    const int left = weight(*split->left, split->direction);
    const int right = weight(*split->right, split->direction);
    return Node::makeSplit(split->direction, static_cast<double>(left) / (left + right), equalized(split->left),
                           equalized(split->right));
  }

  // How many panes a child lines up along its parent's direction.
  static int weight(const Node& child, Direction parent) {
    const typename Node::Split* split = child.asSplit();
    if (split == nullptr || split->direction != parent) return 1;
    return weight(*split->left, parent) + weight(*split->right, parent);
  }

  NodePtr root_;
  NodePtr zoomed_;
};

}  // namespace vorlix
