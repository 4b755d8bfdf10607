#pragma once

// The shape of a split tree without its panes: where the dividers are and
// at which ratios. A shape can be taken from a tree and built back into one
// with other views, which is how saved and built-in layouts are applied.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/splits/SplitTree.h"

namespace vorlix {

class SplitLayoutShape {
 public:
  using Direction = SplitDirection;

  struct Split {
    Direction direction;
    double ratio;  // the share of `left`
    std::shared_ptr<const SplitLayoutShape> left;
    std::shared_ptr<const SplitLayoutShape> right;
  };

  static SplitLayoutShape leaf() { return SplitLayoutShape(); }
  static SplitLayoutShape split(Direction direction, double ratio, SplitLayoutShape left, SplitLayoutShape right);

  // n panes in `direction`, each given 1/n of the extent; n >= 1.
  static SplitLayoutShape evenRow(int count, Direction direction);
  // `columns` side by side, each an even vertical row of `rows`.
  static SplitLayoutShape grid(int columns, int rows);

  template <class View>
  static SplitLayoutShape capture(const SplitNode<View>& node) {
    const auto* parts = node.asSplit();
    if (parts == nullptr) return leaf();
    return split(parts->direction, parts->ratio, capture(*parts->left), capture(*parts->right));
  }

  // The subtree of this shape, depth first and left before right: the first
  // leaf takes `first`, every later one a view from `makeView`.
  template <class View>
  typename SplitNode<View>::Ptr makeNode(std::shared_ptr<View> first,
                                         const std::function<std::shared_ptr<View>()>& makeView) const {
    bool firstTaken = false;
    return built<View>(first, makeView, firstTaken);
  }

  bool isLeaf() const { return !split_.has_value(); }
  const Split* asSplit() const { return split_ ? &*split_ : nullptr; }
  int paneCount() const;

  friend bool operator==(const SplitLayoutShape& a, const SplitLayoutShape& b);

 private:
  SplitLayoutShape() = default;
  explicit SplitLayoutShape(Split split) : split_(std::move(split)) {}

  template <class View>
  typename SplitNode<View>::Ptr built(const std::shared_ptr<View>& first,
                                      const std::function<std::shared_ptr<View>()>& makeView,
                                      bool& firstTaken) const {
    if (!split_) {
      if (firstTaken) return SplitNode<View>::makeLeaf(makeView());
      firstTaken = true;
      return SplitNode<View>::makeLeaf(first);
    }
    auto left = split_->left->built<View>(first, makeView, firstTaken);
    auto right = split_->right->built<View>(first, makeView, firstTaken);
    return SplitNode<View>::makeSplit(split_->direction, split_->ratio, std::move(left), std::move(right));
  }

  std::optional<Split> split_;
};

struct BuiltInLayout {
  std::string id;
  std::string title;
  std::string symbol;
  SplitLayoutShape shape;

  static const std::vector<BuiltInLayout>& all();
  static const BuiltInLayout* find(std::string_view id);
};

// What applying `shape` to the pane of `focused` makes of `tree`: none for a
// one-pane shape, an empty tree or a view not in it (nothing to do); else
// the tree with that leaf divided into the shape, without a zoomed node.
template <class View>
std::optional<typename SplitTree<View>::template Result<SplitTree<View>>> applyLayoutShape(
    const SplitTree<View>& tree, const std::shared_ptr<View>& focused, const SplitLayoutShape& shape,
    const std::function<std::shared_ptr<View>()>& makeView) {
  if (shape.isLeaf() || tree.isEmpty() || focused == nullptr) return std::nullopt;
  const auto leaf = tree.root()->contains(*focused);
  if (leaf == nullptr) return std::nullopt;
  auto replaced = tree.replace(*leaf, shape.makeNode<View>(focused, makeView));
  if (!replaced) return replaced;
  return SplitTree<View>(replaced->root(), nullptr);
}

}  // namespace vorlix
