// The panes a search over all tabs reads: every terminal window's, in the
// desktop's window order.

#include "base/UUID.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/search/CrossTabSearchModel.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

// Walks windows, then panes, and fills the inputs and the lookup side by side under the same id.
SurfaceSnapshot CrossTabSearchModel::snapshotOpenSurfaces() {
  SurfaceSnapshot snapshot;
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
    // A window without a terminal controller, such as the search window itself, has no panes to
    // read.
    if (controller == nullptr) continue;
    std::string title = window->title();
    if (title.empty()) title = "Untitled";
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      const UUID id;
      // A pane without cached contents is still listed, with an empty text that gives no results.
      std::string content = pane->cachedScreenContents ? pane->cachedScreenContents->get() : std::string();
      snapshot.inputs.push_back({id, title, pane->titleState.title.get(), std::move(content)});
      snapshot.lookup.emplace(id, pane);
    }
  }
  return snapshot;
}

}  // namespace vorlix
