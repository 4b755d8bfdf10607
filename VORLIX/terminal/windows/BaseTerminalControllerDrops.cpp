// Panes moved by dragging: dropped on a pane of this window, brought over
// from another window, or torn off into a window of their own. Each move is
// one "Move Split" step.

#include <optional>
#include <utility>

#include "base/ExpiringUndoManager.h"
#include "base/Logger.h"
#include "bridge/GrabHandleModel.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/splits/TerminalSplitOperation.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Moves a pane by taking its node out of one surface tree and putting the pane into another place,
// tree or window. splitDidDrop looks for the payload in this window first and then in the others;
// surfaceDragEndedNoTarget opens a new window for it. New trees are worked out before any window
// is changed, so a failed insert leaves everything as it was. Moves that touch two windows run
// inside a MoveStep, which makes them one undo group.
constexpr Logger drop_log{"nimbrel"};
constexpr std::string_view moveSplit = "Move Split";

SplitInsertDirection insertSideOf(TerminalSplitDropZone zone) {
  switch (zone) {
    case TerminalSplitDropZone::top:
      return SplitInsertDirection::up;
    case TerminalSplitDropZone::bottom:
      return SplitInsertDirection::down;
    case TerminalSplitDropZone::left:
      return SplitInsertDirection::left;
    case TerminalSplitDropZone::right:
      return SplitInsertDirection::right;
  }
  // Reached only by a value outside the four zones; it is treated as right.
  return SplitInsertDirection::right;
}

// The controller of another terminal window holding `pane`, first in window
// order.
BaseTerminalController* sourceOf(const SurfaceViewModel& pane, const BaseTerminalController& except) {
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
    // Windows without a terminal controller give null and are passed over, as is the window that
    // took the drop.
    if (controller != nullptr && controller != &except && controller->surfaceTree.get().contains(pane)) {
      return controller;
    }
  }
  return nullptr;
}

// Opens an undo group for as long as it lives, named as one move.
class MoveStep {
 public:
  // The manager is read once, so the group is opened and closed on the same one. With no manager
  // the step does nothing.
  MoveStep() : manager_(BaseTerminalController::undoManager()) {
    if (manager_ != nullptr) manager_->beginUndoGrouping();
  }
  ~MoveStep() {
    if (manager_ == nullptr) return;
    manager_->setActionName(std::string(moveSplit));
    manager_->endUndoGrouping();
  }
  MoveStep(const MoveStep&) = delete;
  MoveStep& operator=(const MoveStep&) = delete;

 private:
  ExpiringUndoManager* manager_;
};

}  // namespace

void BaseTerminalController::splitDidDrop(const std::shared_ptr<SurfaceViewModel>& payload,
                                          const std::shared_ptr<SurfaceViewModel>& destination,
                                          TerminalSplitDropZone zone) {
  if (payload == nullptr || destination == nullptr) return;
  const SurfaceTree tree = surfaceTree.get();
  const SplitInsertDirection side = insertSideOf(zone);
  if (const SurfaceTree::NodePtr node = tree.isEmpty() ? nullptr : tree.root()->contains(*payload)) {
    const SurfaceTree rest = tree.remove(*node);
    // The payload is removed before it is inserted, so it is never in the tree twice. With panes A
    // and B, dropping A on B's left leaves B alone, then splits it with A on the left. A window's
    // only pane leaves nothing to insert into and ends in the error.
    SurfaceTree::Result<SurfaceTree> moved = rest.isEmpty() ? std::unexpected(SplitError::viewNotFound)
                                                            : rest.insert(payload, *destination, side);
    if (!moved) {
      drop_log.error("failed to insert surface during drop: {}", "the destination is not in the tree");
      return;
    }
    replaceSurfaceTree(SurfaceTree(moved->root(), nullptr), payload, focused_surface_, std::string(moveSplit));
    return;
  }

  BaseTerminalController* const source = sourceOf(*payload, *this);
  if (source == nullptr) {
    drop_log.error("source surface not found in any window during drop");
    return;
  }
  // Tried on this window's tree before the source is touched, so on failure the pane stays where
  // it was.
  SurfaceTree::Result<SurfaceTree> inserted =
      tree.isEmpty() ? std::unexpected(SplitError::viewNotFound) : tree.insert(payload, *destination, side);
  if (!inserted) {
    drop_log.error("failed to insert surface during cross-window drop: {}", "the destination is not in the tree");
    return;
  }
  // The source may close with its last pane; this controller stays.
  const std::shared_ptr<BaseTerminalController> keepSource = source->weak_from_this().lock();
  const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
  // Declared after the two keeps and so destroyed before them: the undo group ends while both
  // controllers are still alive.
  const MoveStep step;
  const SurfaceTree from = source->surfaceTree.get();
  const SurfaceTree::NodePtr node = from.root()->contains(*payload);
  std::shared_ptr<SurfaceViewModel> sourceFocus;
  // The source needs a new focus only if the moved pane had it; otherwise sourceFocus stays null.
  if (source->focused_surface_ && node->contains(*source->focused_surface_)) {
    sourceFocus = source->nextFocusAfterClosing(*node);
  }
  // The pane leaves the source before it enters this window. Neither call passes an action name,
  // as the step names the whole group.
  source->replaceSurfaceTree(from.remove(*node), sourceFocus, source->focused_surface_, std::nullopt);
  replaceSurfaceTree(SurfaceTree(inserted->root(), nullptr), payload, focused_surface_, std::nullopt);
}

void BaseTerminalController::surfaceDragEndedNoTarget(const Notification& note) {
  const SurfaceTree::NodePtr node = eventNode(note);
  const SurfaceTree tree = surfaceTree.get();
  // A window's only pane is not torn off, since that would just trade one window for another.
  if (node == nullptr || tree.root()->isLeaf()) return;
  const std::shared_ptr<SurfaceViewModel> dragged = *node->asLeaf();
  const std::shared_ptr<SurfaceViewModel> previous = focused_surface_;
  // Focus moves to a remaining pane before the tree changes, while previous still tells
  // replaceSurfaceTree which pane had it.
  if (previous == dragged) {
    focused_surface_ = nextFocusAfterClosing(*node);
    syncFocusToSurfaceTree();
  }
  SurfaceTree rest = tree.remove(*node);
  const std::shared_ptr<BaseTerminalController> keep = weak_from_this().lock();
  const MoveStep step;
  replaceSurfaceTree(std::move(rest), nullptr, previous, std::nullopt);
  // Still within the step, so opening the window falls in the same undo group as the removal. The
  // drag's end point goes along as an optional position.
  TerminalController::newWindowWithTree(nimbrel_, SurfaceTree(dragged),
                                        note.userInfo.get<Point>(GrabHandleModel::endedAtPointKey), false);
}

}  // namespace vorlix
