/*
 * Registers the "activity" provider, which goes from a tab's page to its controller and gives the
 * registry's current summary for it as JSON.
 */
#include "ui/app/TabActivityReadout.h"

#include <memory>

#include "terminal/runtime/TabPaneActivityJson.h"
#include "terminal/runtime/TabPaneActivityRegistry.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/app/TestControl.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {

void addTabActivityReadout() {
  TestControl::addTabStateProvider("activity", [](QWidget* widget) -> Json {
    const auto* const page = dynamic_cast<const TabPage*>(widget);
    BaseTerminalController* const controller = page != nullptr ? BaseTerminalController::controllerOf(*page) : nullptr;
    // The registry is asked with a shared pointer, which also keeps the controller alive during
    // the call. shared_from_this needs a controller that a shared_ptr already owns.
    const std::shared_ptr<BaseTerminalController> owned =
        controller != nullptr ? controller->shared_from_this() : nullptr;
    if (owned == nullptr) return Json();
    return tabActivitySummaryJson(TabPaneActivityRegistry::shared().activity(owned)->summary.get());
  });
}

}  // namespace vorlix::ui
