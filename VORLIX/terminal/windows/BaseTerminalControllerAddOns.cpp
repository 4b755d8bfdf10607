/*
 * Gathers the panes of all live controllers into one ordered list and hands it to the shared
 * PaneAddOns. The list can be built as if one controller held a different tree, which lets
 * syncPaneAddOns work from the tree it is given instead of the stored one.
 */
#include <algorithm>

#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

// Raw pointers that own nothing: a controller must be off this list before it is destroyed,
// because allPanes reads through them.
std::vector<const BaseTerminalController*>& BaseTerminalController::liveControllers() {
  static std::vector<const BaseTerminalController*> live;
  return live;
}

PaneList BaseTerminalController::allPanes() { return allPanes(nullptr, SurfaceTree()); }

PaneList BaseTerminalController::allPanes(const BaseTerminalController* standing, const SurfaceTree& tree) {
  const std::vector<const BaseTerminalController*>& live = liveControllers();
  std::vector<const BaseTerminalController*> order;
  // A closed window may still be listed until it goes.
  for (const TerminalController* const standard : TerminalController::all()) {
    if (std::ranges::find(live, standard) != live.end()) order.push_back(standard);
  }
  for (const BaseTerminalController* const other : live) {
    if (std::ranges::find(order, other) == order.end()) order.push_back(other);
  }
  PaneList panes;
  for (const BaseTerminalController* const controller : order) {
    for (const std::shared_ptr<SurfaceViewModel>& pane :
         controller == standing ? tree : controller->surfaceTree.get()) {
      panes.push_back(pane);
    }
  }
  return panes;
}

void BaseTerminalController::syncPaneAddOns(const SurfaceTree& tree) const {
  PaneAddOns::shared().sync(allPanes(this, tree), *this);
}

}  // namespace vorlix
