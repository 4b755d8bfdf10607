/*
 * Registers the provider that answers "searchBar" for a pane, going from the pane's widget to its
 * overlays and on to the find bar; any missing step gives null.
 */
#include "ui/app/SearchBarReadout.h"

#include "bridge/SearchBarModel.h"
#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceOverlays.h"
#include "ui/surface/SurfaceSearchOverlay.h"

namespace vorlix::ui {

void addSearchBarReadout() {
  TestControl::addPaneStateProvider("searchBar", [](QWidget* pane) -> Json {
    const SurfaceOverlays* const overlays = pane != nullptr ? SurfaceOverlays::of(*pane) : nullptr;
    const SurfaceSearchOverlay* const bar = overlays != nullptr ? overlays->searchBar() : nullptr;
    if (bar == nullptr) return Json();
    // No counter is answered as null, which keeps it apart from a counter whose text is empty.
    const std::optional<std::string> counter = bar->model().counter();
    return {{"corner", searchCornerName(bar->model().corner())},
            {"counter", counter ? Json(*counter) : Json()},
            {"focused", bar->fieldFocused()}};
  });
}

}  // namespace vorlix::ui
