#include <algorithm>

#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

std::vector<const BaseTerminalController*>& BaseTerminalController::liveControllers() {
  static std::vector<const BaseTerminalController*> live;
  return live;
}

PaneList BaseTerminalController::allPanes() { return allPanes(nullptr, SurfaceTree()); }

PaneList BaseTerminalController::allPanes(const BaseTerminalController* standing, const SurfaceTree& tree) {
  std::vector<const BaseTerminalController*> order;
  for (const TerminalController* const standard : TerminalController::all()) order.push_back(standard);
  for (const BaseTerminalController* const other : liveControllers()) {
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
