// The core's events as they reach a window's controller, and what its root
// view asks of it: each pane event concerns the pane that raised it, so a
// controller acts only on events of panes in its own tree.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/Overloaded.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/GrabHandleModel.h"
#include "bridge/SplitDirections.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/TerminalSplitOperation.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

constexpr Logger core_split_log{"nimbrel"};

// The core's new-split values in their order: right, down, left, up.
constexpr std::array newSplitSides{SplitInsertDirection::right, SplitInsertDirection::down,
                                   SplitInsertDirection::left, SplitInsertDirection::up};

// Previous and next follow the order of the panes, while the four sides become spatial moves.
// hasFocusTarget and didFocusSplit share this mapping, so what the first reports agrees with where
// the second goes.
SplitFocusMove focusMoveOf(SplitFocusDirection direction) {
  switch (direction) {
    case SplitFocusDirection::previous:
      return SplitFocusMove::previous();
    case SplitFocusDirection::next:
      return SplitFocusMove::next();
    case SplitFocusDirection::up:
      return SplitFocusMove::spatial(SplitSpatialDirection::up);
    case SplitFocusDirection::down:
      return SplitFocusMove::spatial(SplitSpatialDirection::down);
    case SplitFocusDirection::left:
      return SplitFocusMove::spatial(SplitSpatialDirection::left);
    case SplitFocusDirection::right:
      return SplitFocusMove::spatial(SplitSpatialDirection::right);
  }
  // Reached only by a value outside the enumerators, which an enum can hold after a cast from an
  // integer; it counts as next.
  return SplitFocusMove::next();
}

// Turns the core's resize direction into the tree's own type for didResizeSplit; a value outside
// the enumerators counts as right.
SplitSpatialDirection spatialSideOf(SplitResizeDirection direction) {
  switch (direction) {
    case SplitResizeDirection::up:
      return SplitSpatialDirection::up;
    case SplitResizeDirection::down:
      return SplitSpatialDirection::down;
    case SplitResizeDirection::left:
      return SplitSpatialDirection::left;
    case SplitResizeDirection::right:
      return SplitSpatialDirection::right;
  }
  return SplitSpatialDirection::right;
}

// The shorter value goes with the focus calls made while an event is handled, the longer one with
// the repeated call in didPresentTerminal.
constexpr double firstFocusRetry = 0.05;
constexpr double laterFocusRetry = 0.2;
constexpr std::chrono::milliseconds presentRefocusDelay{100};

}  // namespace

// Subscribes without naming a sender, so a controller also hears of panes in other windows. The
// handlers have to sort these out themselves, most simply by asking eventNode first.
void BaseTerminalController::observeCoreEvents() {
  using Handler = void (BaseTerminalController::*)(const Notification&);
  // One row ties a notification to its handler. A new pane event needs a row here and a method of
  // the same signature.
  const std::pair<std::string_view, Handler> rows[] = {
      {Notifications::configDidChange, &BaseTerminalController::didChangeConfig},
      {Notifications::commandPaletteDidToggle, &BaseTerminalController::didToggleCommandPalette},
      {Notifications::maximizeDidToggle, &BaseTerminalController::didToggleMaximize},
      {Notifications::closeSurface, &BaseTerminalController::didCloseSurface},
      {Notifications::newSplit, &BaseTerminalController::didNewSplit},
      {Notifications::didEqualizeSplits, &BaseTerminalController::didEqualizeSplits},
      {Notifications::focusSplit, &BaseTerminalController::didFocusSplit},
      {Notifications::didToggleSplitZoom, &BaseTerminalController::didToggleSplitZoom},
      {Notifications::didResizeSplit, &BaseTerminalController::didResizeSplit},
      {Notifications::presentTerminal, &BaseTerminalController::didPresentTerminal},
      {GrabHandleModel::dragEndedNoTarget, &BaseTerminalController::surfaceDragEndedNoTarget},
  };
  // The bag goes with the controller, so no handler outlives it.
  for (const auto& [name, handler] : rows) {
    notifications.observe(name, nullptr, [this, handler](const Notification& note) { (this->*handler)(note); });
  }
  notifications.observe(Notifications::confirmClipboard, nullptr,
                        [this](const Notification& note) { onConfirmClipboardRequest(note); });
}

// Does the same lookup as didFocusSplit without moving anything. A move that leads back to the
// focused pane counts as no target, and so does a focused pane that is no longer in the tree.
bool BaseTerminalController::hasFocusTarget(SplitFocusDirection direction) const {
  const SurfaceTree& tree = surfaceTree.get();
  if (focused_surface_ == nullptr || tree.isEmpty()) return false;
  const SurfaceTree::NodePtr from = tree.root()->contains(*focused_surface_);
  if (from == nullptr) return false;
  const std::shared_ptr<SurfaceViewModel> target = tree.focusTarget(focusMoveOf(direction), *from);
  return target != nullptr && target != focused_surface_;
}

// Finds the leaf of the pane that raised the event, or null for an empty tree, a missing sender or
// a pane of another window. A non-null result is a leaf, and the handlers rely on that when they
// dereference asLeaf() unchecked.
SurfaceTree::NodePtr BaseTerminalController::eventNode(const Notification& note) const {
  const SurfaceTree& tree = surfaceTree.get();
  if (tree.isEmpty() || note.sender == nullptr) return nullptr;
  for (const std::shared_ptr<SurfaceViewModel>& pane : tree) {
    // The sender is compared by address only and never dereferenced, so it does not matter what
    // kind of object posted the note.
    if (pane.get() == note.sender) return tree.root()->contains(*pane);
  }
  return nullptr;
}

void BaseTerminalController::didChangeConfig(const Notification& note) {
  // Only a change posted without a sender is applied to the window; one that names a sender is
  // left alone here.
  if (note.sender != nullptr) return;
  const auto config = note.userInfo.get<std::shared_ptr<const Config>>(Notifications::configDidChange);
  // Two cases end here: no value under the key, and a value that holds a null pointer.
  if (!config || *config == nullptr) return;
  applyDerivedConfig(**config);
}

// The palette's action is the window's; without one nothing happens.
void BaseTerminalController::didToggleCommandPalette(const Notification& note) {
  if (eventNode(note) == nullptr) return;
  // A TerminalController goes through the named action, so the palette opens the same way as when
  // that action is performed elsewhere; other kinds of controller toggle it directly.
  if (auto* const standard = dynamic_cast<TerminalController*>(this)) {
    static_cast<void>(ControllerActions::perform(*standard, "toggleCommandPalette:"));
  } else {
    toggleCommandPalette();
  }
}

void BaseTerminalController::didToggleMaximize(const Notification& note) {
  if (window() == nullptr || eventNode(note) == nullptr) return;
  window()->zoom();
}

void BaseTerminalController::didCloseSurface(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  // A note without the flag counts as a pane whose process is not alive.
  closeSurface(*node, note.userInfo.get<bool>(UserInfoKeys::processAlive).value_or(false));
}

// Focused twice, the second time after the window had a moment to come
// forward, and highlighted.
void BaseTerminalController::didPresentTerminal(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  // The shared pointer is copied out of the node, so the pane stays valid here even if focusing
  // changes the tree.
  const std::shared_ptr<SurfaceViewModel> pane = *node->asLeaf();
  if (window() != nullptr) window()->makeKeyAndOrderFront();
  focusSurfaceView(pane, nullptr, firstFocusRetry);
  // The delayed call holds the pane weakly: one closed within the 100 ms is neither kept alive nor
  // focused again.
  MainQueue::shared().postAfter(presentRefocusDelay, [weak = std::weak_ptr(pane)] {
    if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) focusSurfaceView(alive, nullptr, laterFocusRetry);
  });
  pane->highlight();
}

void BaseTerminalController::didNewSplit(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  const std::optional<std::int32_t> raw = note.userInfo.get<std::int32_t>(UserInfoKeys::direction);
  // The range is checked before the value is used as an index: 2 picks left, while -1 and 4 are
  // ignored.
  if (!raw || *raw < 0 || *raw >= static_cast<std::int32_t>(newSplitSides.size())) return;
  newSplit(**node->asLeaf(), newSplitSides[static_cast<std::size_t>(*raw)],
           note.userInfo.get<SurfaceConfiguration>(UserInfoKeys::newSurfaceConfig));
}

void BaseTerminalController::didEqualizeSplits(const Notification& note) {
  if (eventNode(note) == nullptr) return;
  setSurfaceTree(surfaceTree.get().equalize());
}

void BaseTerminalController::didFocusSplit(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  const std::optional<SplitFocusDirection> direction =
      note.userInfo.get<SplitFocusDirection>(Notifications::focusSplit);
  if (!direction) return;
  // A copy, not a reference, because setSurfaceTree below replaces the controller's tree while the
  // root and the zoomed node are still being read.
  const SurfaceTree tree = surfaceTree.get();
  const std::shared_ptr<SurfaceViewModel> target = tree.focusTarget(focusMoveOf(*direction), *node);
  if (target == nullptr) return;
  // A zoomed pane would hide the target, so the zoom must move or end before the focus does. With
  // A zoomed beside B and a move to B, the navigation bit leaves B zoomed; without it both panes
  // show again.
  if (tree.zoomed() != nullptr) {
    const bool keepZoom = (derivedConfig().splitPreserveZoom.rawValue & Config::SplitPreserveZoom::navigation) != 0;
    setSurfaceTree(SurfaceTree(tree.root(), keepZoom ? tree.root()->contains(*target) : nullptr));
  }
  // Unlike the other focus calls here, this one also names the port of the pane the focus moves
  // away from.
  focusSurfaceView(target, (*node->asLeaf())->focusPort, firstFocusRetry);
}

void BaseTerminalController::didToggleSplitZoom(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  const SurfaceTree tree = surfaceTree.get();
  // Only the zoomed pane itself ends the zoom. If another pane is zoomed, the zoom passes to the
  // one that raised the event.
  if (tree.zoomed() != nullptr && *tree.zoomed() == *node) {
    setSurfaceTree(SurfaceTree(tree.root(), nullptr));
  } else {
    // A lone pane already fills the window, so there is nothing to zoom, and the window is not
    // brought forward either.
    if (tree.root()->isLeaf()) return;
    setSurfaceTree(SurfaceTree(tree.root(), node));
  }
  if (window() != nullptr) window()->makeKeyAndOrderFront();
  focusSurfaceView(*node->asLeaf(), nullptr, firstFocusRetry);
}

void BaseTerminalController::didResizeSplit(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  const std::optional<SplitResizeDirection> direction =
      note.userInfo.get<SplitResizeDirection>(UserInfoKeys::resizeSplitDirection);
  const std::optional<std::uint16_t> amount = note.userInfo.get<std::uint16_t>(UserInfoKeys::resizeSplitAmount);
  if (!direction || !amount) return;
  const SurfaceTree& tree = surfaceTree.get();
  // The resize works on the size of the whole tree, which boundsSize adds up from the panes as
  // they are now. The result is a new tree; on failure the present one stays in place.
  SurfaceTree::Result<SurfaceTree> resized =
      tree.resize(*node, *amount, spatialSideOf(*direction), boundsSize(*tree.root()));
  if (!resized) {
    core_split_log.error("failed to resize split: {}", "no split of that orientation holds the pane");
    return;
  }
  setSurfaceTree(std::move(*resized));
}

void BaseTerminalController::performBindingAction(std::string action, std::shared_ptr<SurfaceViewModel> surface) {
  // A missing pane and a pane without a core surface both end up as null, and the action is
  // dropped. Taking the pane as a shared pointer keeps it alive during the call into the core.
  const nimbrel_surface_t core = surface ? surface->surface() : nullptr;
  if (core == nullptr) return;
  static_cast<void>(nimbrel_surface_binding_action(core, action.data(), action.size()));
}

void BaseTerminalController::performSplitOperation(const TerminalSplitOperation& operation) {
  // std::visit needs a lambda for each alternative, so a new kind of operation does not compile
  // until it is handled here.
  std::visit(Overloaded{
                 [this](const TerminalSplitOperation::Resize& resize) { splitDidResize(resize.node, resize.ratio); },
                 [this](const TerminalSplitOperation::Drop& drop) {
                   splitDidDrop(drop.payload, drop.destination, drop.zone);
                 },
             },
             operation.value);
}

void BaseTerminalController::splitDidResize(const SurfaceTree::NodePtr& node, double ratio) {
  if (node == nullptr) return;
  // A split is rebuilt with its direction and both children kept and only the ratio changed; a
  // leaf has no ratio and is put back as it is.
  SurfaceTree::NodePtr replacement = node;
  if (const SurfaceTree::Node::Split* split = node->asSplit()) {
    replacement = SurfaceTree::Node::makeSplit(split->direction, ratio, split->left, split->right);
  }
  SurfaceTree::Result<SurfaceTree> replaced = surfaceTree.get().replace(*node, std::move(replacement));
  // Replacing fails if the tree no longer holds the node; the tree then stays unchanged.
  if (!replaced) {
    core_split_log.error("failed to replace node during split resize: {}", "the split is not in the tree");
    return;
  }
  setSurfaceTree(std::move(*replaced));
}

// Side by side the widths add up and the taller sets the height; stacked the
// other way round. Dividers take no room here.
Size BaseTerminalController::boundsSize(const SurfaceTree::Node& node) const {
  if (const std::shared_ptr<SurfaceViewModel>* pane = node.asLeaf()) {
    // Without a window, or when the window knows no size for the pane, the pane counts as 0 × 0
    // and adds nothing to the sum.
    return window() != nullptr ? window()->paneSize(**pane).value_or(Size{}) : Size{};
  }
  const SurfaceTree::Node::Split& split = *node.asSplit();
  const Size left = boundsSize(*split.left);
  const Size right = boundsSize(*split.right);
  // Panes of 400 × 600 and 300 × 500 give 700 × 600 side by side and 400 × 1100 stacked.
  if (split.direction == SplitDirection::horizontal) {
    return {left.width + right.width, std::max(left.height, right.height)};
  }
  return {std::max(left.width, right.width), left.height + right.height};
}

}  // namespace vorlix
