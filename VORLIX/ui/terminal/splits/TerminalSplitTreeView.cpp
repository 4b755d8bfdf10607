/*
 * Draws a split tree as flat children of one widget, with a leaf for each pane and a divider for
 * each split the layout lists. setTree compares the drawn structure with the last one, syncLeaves
 * reuses leaves by pane, and relayout places everything from a fresh layout_. dividers_ and
 * layout_.dividers share their indices, which is how input on a divider finds its split. A new
 * ratio only goes out through action_; it shows here once the owner passes a new tree.
 */
#include "ui/terminal/splits/TerminalSplitTreeView.h"

#include "bridge/App.h"
#include "bridge/Config.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/splits/SplitDivider.h"
#include "ui/terminal/splits/SplitView.h"
#include "ui/terminal/splits/TerminalSplitLeaf.h"

namespace vorlix::ui {
namespace {

void equalizeThroughCore(const SurfaceViewModel& pane) {
  // A pane without a core surface has nothing to equalize.
  if (nimbrel_surface_t const surface = pane.surface()) nimbrel_surface_split_equalize(surface);
}

}  // namespace

TerminalSplitTreeView::TerminalSplitTreeView(App& app, SurfaceTree tree, Action action, FocusedSurface& focus,
                                             QWidget* parent)
    : QWidget(parent), app_(app), action_(std::move(action)), focus_(focus), equalizer_(equalizeThroughCore) {
  config_ = app_.config.observe([this](const std::shared_ptr<const Config>& config) {
    divider_color_ = dividerColorOf(config);
    for (SplitDivider* const divider : dividers_) divider->setColor(divider_color_);
    // The dividers have a colour even without a configuration; the leaves keep the one they had.
    if (config == nullptr) return;
    for (const auto& [pane, leaf] : leaves_) leaf->useConfig(*config);
  });
  setTree(std::move(tree));
}

TerminalSplitTreeView::~TerminalSplitTreeView() = default;

void TerminalSplitTreeView::setTree(SurfaceTree tree) {
  tree_ = std::move(tree);
  const SurfaceTree::NodePtr& drawn = tree_.zoomed() ? tree_.zoomed() : tree_.root();
  std::optional<SurfaceTree::Node::StructuralIdentity> identity;
  // Taken from the drawn node, so zooming can count as a change of structure although the panes
  // are the same. An empty tree has no identity, and going from empty to empty is no change.
  if (drawn) identity = SurfaceTree::Node::StructuralIdentity{drawn};
  const bool structureChanged = identity != identity_;
  identity_ = std::move(identity);
  // Leaves come first, because relayout takes for granted that each pane of the layout has one.
  syncLeaves(structureChanged);
  relayout();
}

TerminalSplitLeaf* TerminalSplitTreeView::leafOf(const SurfaceViewModel& pane) const {
  const auto found = leaves_.find(&pane);
  return found == leaves_.end() ? nullptr : found->second;
}

SplitDivider* TerminalSplitTreeView::dividerAt(const SplitPath& path) const {
  for (std::size_t i = 0; i < layout_.dividers.size(); ++i) {
    if (layout_.dividers[i].path == path) return dividers_[i];
  }
  return nullptr;
}

void TerminalSplitTreeView::resizeEvent(QResizeEvent* /*event*/) { relayout(); }

// Leaves are kept by pane for as long as the pane is in the tree.
void TerminalSplitTreeView::syncLeaves(bool structureChanged) {
  std::map<const SurfaceViewModel*, TerminalSplitLeaf*> kept;
  for (const std::shared_ptr<SurfaceViewModel>& pane : tree_) {
    const auto found = leaves_.find(pane.get());
    if (found != leaves_.end()) {
      // extract takes the entry out of leaves_, so what remains there after the loop is exactly
      // the leaves whose panes are gone.
      kept.insert(leaves_.extract(found));
    } else {
      auto* const leaf = new TerminalSplitLeaf(app_, pane, focus_, action_, this);
      // Keys of the menus' shortcuts go to the menus, not the core.
      leaf->surfaceView().useMenuShortcuts(&app_.menuShortcutManager());
      if (const std::shared_ptr<const Config>& config = app_.config.get()) leaf->useConfig(*config);
      kept.emplace(pane.get(), leaf);
    }
  }
  // A pane may be what asked for its removal, from its own handler.
  for (const auto& [pane, leaf] : leaves_) {
    // Hidden at once, since deleteLater only acts when control is back in the event loop.
    leaf->hide();
    leaf->deleteLater();
  }
  leaves_ = std::move(kept);
  // With the structure unchanged, the leaves keep their drop state, so a drag over them goes on
  // undisturbed.
  if (!structureChanged) return;
  for (const auto& [pane, leaf] : leaves_) leaf->resetDropState();
}

void TerminalSplitTreeView::relayout() {
  layout_ = Layout::of(tree_, {double(width()), double(height())});
  const SurfaceTree::NodePtr& drawn = tree_.zoomed() ? tree_.zoomed() : tree_.root();
  // Only the whole tree's one pane is no part of a split.
  const bool split = drawn && (!drawn->isLeaf() || layout_.drawsPartOfTree);
  for (const Layout::Pane& pane : layout_.panes) {
    TerminalSplitLeaf* const leaf = leafOf(*pane.view);
    // A pane outside the drawn part keeps its leaf, merely hidden, so its view is still there when
    // the zoom ends.
    if (!pane.shown) {
      leaf->hide();
      continue;
    }
    leaf->setGeometry(pixelRect(pane.rect));
    leaf->setSplit(split);
    leaf->show();
  }
  // A divider may be going while its own event runs.
  while (dividers_.size() > layout_.dividers.size()) {
    // Dividers go from the back, so those that stay keep the index their callbacks captured: going
    // from three to one removes 2, then 1.
    dividers_.back()->hide();
    dividers_.back()->deleteLater();
    dividers_.pop_back();
  }
  while (dividers_.size() < layout_.dividers.size()) {
    const std::size_t index = dividers_.size();
    // The callbacks capture the index and not the node, because the same divider may stand for
    // another split after the next layout.
    auto* const divider = new SplitDivider(
        *this, [this, index](double ratio) { writeRatio(index, ratio); }, [this, index] { equalize(index); });
    divider->setColor(divider_color_);
    dividers_.push_back(divider);
  }
  for (std::size_t i = 0; i < dividers_.size(); ++i) {
    const Layout::Divider& placed = layout_.dividers[i];
    dividers_[i]->place(
        {placed.direction, placed.ratio, placed.split, placed.line, placed.hit});
    dividers_[i]->show();
    // Raised at each layout, as leaves created since would otherwise cover the hit areas that
    // reach over the panes.
    dividers_[i]->raise();
  }
}

// Writing the split's own ratio asks nothing.
void TerminalSplitTreeView::writeRatio(std::size_t divider, double ratio) {
  const Layout::Divider& moved = layout_.dividers.at(divider);
  if (ratio == moved.ratio) return;
  // The action may lead back to setTree, which replaces layout_ and with it what moved refers to,
  // so nothing is read from it after the call.
  action_(TerminalSplitOperation{TerminalSplitOperation::Resize{moved.node, ratio}});
}

void TerminalSplitTreeView::equalize(std::size_t divider) {
  // The equalizer takes a pane and not a node, so the split's leftmost pane stands for it.
  equalizer_(*layout_.dividers.at(divider).node->leftmostLeaf());
}

}  // namespace vorlix::ui
