/*
 * Registers four tab keys that are answered from a TabPage and its BaseTerminalController.
 * addPageKey wraps each reader so that it runs only when both are there.
 */
#include "ui/app/TabTitleReadout.h"

#include "terminal/windows/BaseTerminalController.h"
#include "ui/app/TestControl.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

template <typename Read>
void addPageKey(const char* key, Read read) {
  TestControl::addTabStateProvider(key, [read](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    // Without a controller the answer is null even for the tooltip and the path, which are read
    // from the page alone. The base type is enough, so pages of other controllers than
    // TerminalController answer too.
    const BaseTerminalController* const controller =
        page != nullptr ? BaseTerminalController::controllerOf(*page) : nullptr;
    return controller != nullptr ? read(*page, *controller) : Json();
  });
}

}  // namespace

void addTabTitleReadout() {
  addPageKey("bell", [](const TabPage&, const BaseTerminalController& controller) { return Json(controller.bell.get()); });
  addPageKey("frontTab",
             [](const TabPage&, const BaseTerminalController& controller) { return Json(controller.isFrontTab.get()); });
  addPageKey("tooltip", [](const TabPage& page, const BaseTerminalController&) { return Json(page.tabToolTip); });
  addPageKey("representedPath", [](const TabPage& page, const BaseTerminalController&) {
    return page.representedPath ? Json(*page.representedPath) : Json();
  });
}

}  // namespace vorlix::ui
