#include "ui/terminal/search/SearchAllTabsAction.h"

#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/terminal/search/CrossTabSearchController.h"

namespace vorlix::ui {

Connection installSearchAllTabsAction() {
  return PaneHooks::shared().surfaceCreated.connect([](SurfaceViewModel& pane) {
    pane.actionHandlers.add("searchAllTabs:",
                            [](SurfaceViewModel& from) { CrossTabSearchController::show(from.selectionText()); });
  });
}

}  // namespace vorlix::ui
