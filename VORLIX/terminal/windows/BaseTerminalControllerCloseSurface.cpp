// Closing one pane: at once, or after a "Close Terminal?" sheet on the
// window while its process runs. Undo brings the pane back in its place.

#include <memory>
#include <utility>

#include "base/Interaction.h"
#include "base/Task.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// Closes a node of the surface tree, directly or once a sheet is answered with button 0, "Close".
// While the sheet is up the coroutine holds the controller only weakly, so waiting does not keep
// it alive, but it owns the node. The alert member marks a pending question and is cleared on
// either answer, before any closing.
Task<void> closeSurfaceWhenConfirmed(std::weak_ptr<BaseTerminalController> weak, SheetQuestion question,
                                     SurfaceTree::NodePtr node) {
  const int answer = co_await Interaction::shared().sheet(std::move(question));
  const std::shared_ptr<BaseTerminalController> controller = weak.lock();
  if (controller == nullptr) co_return;
  controller->alert.reset();
  if (answer == 0) controller->closeSurfaceNow(*node);
}

}  // namespace

void BaseTerminalController::closeSurface(const SurfaceTree::Node& node, bool withConfirmation) {
  const SurfaceTree& tree = surfaceTree.get();
  if (tree.isEmpty() || !tree.root()->path(node)) return;
  if (!withConfirmation || window() == nullptr) return closeSurfaceNow(node);
  // One question at a time: a further request is dropped, even if it names another node.
  if (alert) return;
  SheetQuestion question("Close Terminal?",
                         "The terminal still has a running process. If you close the terminal the process will be "
                         "killed.",
                         {"Close", "Cancel"}, window()->id());
  alert = question;
  static_cast<void>(
      spawn(closeSurfaceWhenConfirmed(weak_from_this(), std::move(question), node.shared_from_this())));
}

void BaseTerminalController::closeSurfaceNow(const SurfaceTree::Node& node) {
  const SurfaceTree tree = surfaceTree.get();
  if (tree.isEmpty()) return;
  std::shared_ptr<SurfaceViewModel> next;
  // A new focus is needed only when the closing node holds the focused pane; otherwise next stays
  // null.
  if (focused_surface_ && node.contains(*focused_surface_)) next = nextFocusAfterClosing(node);
  replaceSurfaceTree(tree.remove(node), std::move(next), focused_surface_, "Close Terminal");
}

}  // namespace vorlix
