// How a standard window closes when its panes go: the whole tree takes its
// tab or window with it.

#include <utility>

#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

void TerminalController::closeSurface(const SurfaceTree::Node& node, bool withConfirmation) {
  const SurfaceTree& tree = surfaceTree.get();
  if (tree.isEmpty() || *tree.root() != node) return BaseTerminalController::closeSurface(node, withConfirmation);
  // The tab's and the window's own confirmations ask instead.
  ControllerActions::perform(*this, tabCount() >= 2 ? "closeTab:" : "closeWindow:");
}

void TerminalController::replaceSurfaceTree(SurfaceTree tree, std::shared_ptr<SurfaceViewModel> moveFocusTo,
                                            std::shared_ptr<SurfaceViewModel> moveFocusFrom,
                                            std::optional<std::string> undoAction) {
  if (tree.isEmpty()) return closeTabUndoably(*this, true);
  BaseTerminalController::replaceSurfaceTree(std::move(tree), std::move(moveFocusTo), std::move(moveFocusFrom),
                                             std::move(undoAction));
}

}  // namespace vorlix
