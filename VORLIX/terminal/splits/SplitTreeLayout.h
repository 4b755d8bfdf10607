#pragma once

// Where a split tree's panes and dividers fall in a view of a given size.
// The node drawn is the zoomed one when there is one, else the root; each
// split lays out its two parts with the split view's geometry inside the
// rectangle its parent gave it, as nested split views are offered their
// space. Leaves outside the drawn node are listed as not shown.

#include <memory>
#include <optional>
#include <vector>

#include "terminal/splits/SplitDividerGeometry.h"
#include "terminal/splits/SplitTree.h"

namespace vorlix {

template <class View>
struct SplitTreeLayout {
  using Node = SplitNode<View>;

  struct Pane {
    std::shared_ptr<View> view;
    bool shown = false;
    // View coordinates, set only for a shown pane: the exact rectangle, and
    // the one in whole pixels its widget takes.
    SplitRect model;
    SplitRect rect;
  };

  struct Divider {
    // The split as the tree holds it, and its way from the root.
    typename Node::Ptr node;
    SplitPath path;
    SplitViewDirection direction = SplitViewDirection::horizontal;
    double ratio = 0.5;
    // The split's own rectangle, which a drag measures the pointer in.
    SplitRect split;
    Point centre;
    SplitRect line;
    SplitRect hit;
  };

  // Leaf order of the whole tree.
  std::vector<Pane> panes;
  // Depth first, a split before the splits inside it.
  std::vector<Divider> dividers;
  // Whether the drawn node is not the root: a zoomed pane counts as split.
  bool drawsPartOfTree = false;

  // The pane of `view`, shown or not; none outside the tree.
  const Pane* paneOf(const View& view) const {
    for (const Pane& pane : panes) {
      if (pane.view.get() == &view) return &pane;
    }
    return nullptr;
  }
  const Divider* dividerAt(const SplitPath& path) const {
    for (const Divider& divider : dividers) {
      if (divider.path == path) return &divider;
    }
    return nullptr;
  }

  static SplitTreeLayout of(const SplitTree<View>& tree, Size size, const SplitViewMetrics& metrics = standardSplitMetrics) {
    SplitTreeLayout layout;
    for (const std::shared_ptr<View>& view : tree) layout.panes.push_back({view, false, {}, {}});
    const typename Node::Ptr& drawn = tree.zoomed() ? tree.zoomed() : tree.root();
    if (drawn == nullptr) return layout;
    layout.drawsPartOfTree = !(*drawn == *tree.root());
    const std::optional<SplitPath> way = tree.root()->path(*drawn);
    layout.place(drawn, way.value_or(SplitPath{}), {0, 0, size.width, size.height}, metrics);
    return layout;
  }

 private:
  static SplitRect offset(SplitRect rect, const SplitRect& by) {
    rect.x += by.x;
    rect.y += by.y;
    return rect;
  }

  void place(const typename Node::Ptr& node, SplitPath path, const SplitRect& area, const SplitViewMetrics& metrics) {
    if (const std::shared_ptr<View>* view = node->asLeaf()) {
      for (Pane& pane : panes) {
        if (pane.view == *view) pane = {*view, true, area, pixelAligned(area)};
      }
      return;
    }
    const typename Node::Split& split = *node->asSplit();
    const SplitViewLayout parts = splitViewLayout(split.direction, {area.width, area.height}, split.ratio, metrics);
    dividers.push_back({node, path, split.direction, split.ratio, area,
                        {area.x + parts.dividerCentre.x, area.y + parts.dividerCentre.y},
                        offset(parts.line, area), offset(parts.hit, area)});
    SplitPath left = path;
    left.path.push_back(SplitPath::Component::left);
    place(split.left, std::move(left), offset(parts.first, area), metrics);
    path.path.push_back(SplitPath::Component::right);
    place(split.right, std::move(path), offset(parts.second, area), metrics);
  }
};

}  // namespace vorlix
