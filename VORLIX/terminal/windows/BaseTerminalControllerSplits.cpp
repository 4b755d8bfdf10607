// The core's split events as they reach a window's controller: each one
// concerns the pane that raised it, so a controller acts only on events of
// panes in its own tree.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/Logger.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SplitDirections.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

constexpr Logger core_split_log{"nimbrel"};

// The core's new-split values in their order: right, down, left, up.
constexpr std::array newSplitSides{SplitInsertDirection::right, SplitInsertDirection::down,
                                   SplitInsertDirection::left, SplitInsertDirection::up};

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
  return SplitFocusMove::next();
}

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

constexpr double firstFocusRetry = 0.05;

}  // namespace

void BaseTerminalController::observeCoreEvents() {
  using Handler = void (BaseTerminalController::*)(const Notification&);
  const std::pair<std::string_view, Handler> rows[] = {
      {Notifications::newSplit, &BaseTerminalController::didNewSplit},
      {Notifications::didEqualizeSplits, &BaseTerminalController::didEqualizeSplits},
      {Notifications::focusSplit, &BaseTerminalController::didFocusSplit},
      {Notifications::didToggleSplitZoom, &BaseTerminalController::didToggleSplitZoom},
      {Notifications::didResizeSplit, &BaseTerminalController::didResizeSplit},
  };
  // The bag goes with the controller, so no handler outlives it.
  for (const auto& [name, handler] : rows) {
    notifications.observe(name, nullptr, [this, handler](const Notification& note) { (this->*handler)(note); });
  }
}

bool BaseTerminalController::hasFocusTarget(SplitFocusDirection direction) const {
  const SurfaceTree& tree = surfaceTree.get();
  if (focused_surface_ == nullptr || tree.isEmpty()) return false;
  const SurfaceTree::NodePtr from = tree.root()->contains(*focused_surface_);
  if (from == nullptr) return false;
  const std::shared_ptr<SurfaceViewModel> target = tree.focusTarget(focusMoveOf(direction), *from);
  return target != nullptr && target != focused_surface_;
}

SurfaceTree::NodePtr BaseTerminalController::eventNode(const Notification& note) const {
  const SurfaceTree& tree = surfaceTree.get();
  if (tree.isEmpty() || note.sender == nullptr) return nullptr;
  for (const std::shared_ptr<SurfaceViewModel>& pane : tree) {
    if (pane.get() == note.sender) return tree.root()->contains(*pane);
  }
  return nullptr;
}

void BaseTerminalController::didNewSplit(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  const std::optional<std::int32_t> raw = note.userInfo.get<std::int32_t>(UserInfoKeys::direction);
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
  const SurfaceTree tree = surfaceTree.get();
  const std::shared_ptr<SurfaceViewModel> target = tree.focusTarget(focusMoveOf(*direction), *node);
  if (target == nullptr) return;
  if (tree.zoomed() != nullptr) {
    const bool keepZoom = (derivedConfig().splitPreserveZoom.rawValue & Config::SplitPreserveZoom::navigation) != 0;
    setSurfaceTree(SurfaceTree(tree.root(), keepZoom ? tree.root()->contains(*target) : nullptr));
  }
  focusSurfaceView(target, (*node->asLeaf())->focusPort, firstFocusRetry);
}

void BaseTerminalController::didToggleSplitZoom(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  if (node == nullptr) return;
  const SurfaceTree tree = surfaceTree.get();
  if (tree.zoomed() != nullptr && *tree.zoomed() == *node) {
    setSurfaceTree(SurfaceTree(tree.root(), nullptr));
  } else {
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
  SurfaceTree::Result<SurfaceTree> resized =
      tree.resize(*node, *amount, spatialSideOf(*direction), boundsSize(*tree.root()));
  if (!resized) {
    core_split_log.error("failed to resize split: {}", "no split of that orientation holds the pane");
    return;
  }
  setSurfaceTree(std::move(*resized));
}

// Side by side the widths add up and the taller sets the height; stacked the
// other way round. Dividers take no room here.
Size BaseTerminalController::boundsSize(const SurfaceTree::Node& node) const {
  if (const std::shared_ptr<SurfaceViewModel>* pane = node.asLeaf()) {
    return window() != nullptr ? window()->paneSize(**pane).value_or(Size{}) : Size{};
  }
  const SurfaceTree::Node::Split& split = *node.asSplit();
  const Size left = boundsSize(*split.left);
  const Size right = boundsSize(*split.right);
  if (split.direction == SplitDirection::horizontal) {
    return {left.width + right.width, std::max(left.height, right.height)};
  }
  return {std::max(left.width, right.width), left.height + right.height};
}

}  // namespace vorlix
