#pragma once

// A window's split tree drawn as panes and dividers. Every pane's leaf is a
// direct child placed by the tree's layout and is never reparented, so a
// divider drag moves panes without rebuilding any renderer; leaves outside
// a zoomed node are hidden. The dividers lie over the panes. The view never
// changes its tree: a divider moved by a whole point or a pane dropped on
// another becomes one operation for `action`, and the owner hands the view
// its new tree. A double click on a divider asks the core, through the
// split's left-most pane, to equalize the window's splits.

#include <QtWidgets/QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/Connection.h"
#include "terminal/splits/SplitTreeLayout.h"
#include "terminal/splits/TerminalSplitOperation.h"

namespace vorlix {
class App;
struct FocusedSurface;
}

namespace vorlix::ui {

class SplitDivider;
class TerminalSplitLeaf;

class TerminalSplitTreeView final : public QWidget {
 public:
  using Action = std::function<void(const TerminalSplitOperation&)>;
  using Layout = SplitTreeLayout<SurfaceViewModel>;
  // Asks for equal splits through a pane; by default the core is asked
  // through the pane's surface, and a pane without one asks nothing.
  using Equalizer = std::function<void(const SurfaceViewModel& pane)>;

  // `focus` is the window's: its last focused pane and the pane being
  // dragged. The divider colour follows `app`'s configuration.
  TerminalSplitTreeView(App& app, SurfaceTree tree, Action action, FocusedSurface& focus, QWidget* parent = nullptr);
  ~TerminalSplitTreeView() override;

  void setTree(SurfaceTree tree);
  const SurfaceTree& tree() const { return tree_; }
  void useEqualizer(Equalizer equalizer) { equalizer_ = std::move(equalizer); }

  const Layout& layout() const { return layout_; }
  // The leaf of a pane of the tree, shown or not.
  TerminalSplitLeaf* leafOf(const SurfaceViewModel& pane) const;
  // The divider of the split at `path` from the root, while drawn.
  SplitDivider* dividerAt(const SplitPath& path) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();
  void syncLeaves(bool structureChanged);
  void writeRatio(std::size_t divider, double ratio);
  void equalize(std::size_t divider);

  App& app_;
  SurfaceTree tree_;
  Action action_;
  FocusedSurface& focus_;
  Equalizer equalizer_;
  Layout layout_;
  QColor divider_color_;
  // Of the node drawn; a change of it rebuilds what leaves lose.
  std::optional<SurfaceTree::Node::StructuralIdentity> identity_;
  std::map<const SurfaceViewModel*, TerminalSplitLeaf*> leaves_;
  // One for each of the layout's dividers, in its order.
  std::vector<SplitDivider*> dividers_;
  Connection config_;
};

}  // namespace vorlix::ui
