/*
 * Searches the pane trees of the open windows, one window after another, and hands back shared
 * ownership of the first pane whose id matches, or null.
 */
#include "terminal/manifest/FindSurfaceByID.h"

#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

std::shared_ptr<SurfaceViewModel> findSurfaceByID(const UUID& id) {
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
    // A window without a terminal controller has no tree to search.
    if (controller == nullptr) continue;
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      if (pane->id == id) return pane;
    }
  }
  return nullptr;
}

}  // namespace vorlix
