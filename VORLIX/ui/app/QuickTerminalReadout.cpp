/*
 * Registers a provider that builds the quick terminal's Json from the delegate each time it is
 * called. The lambda keeps only a reference, so no state is cached between calls.
 */
#include "ui/app/QuickTerminalReadout.h"

#include <variant>

#include "bridge/SurfaceViewModel.h"
#include "shell/AppDelegate.h"
#include "ui/app/TestControl.h"
#include "ui/terminal/quick/QuickTerminalWindow.h"

namespace vorlix::ui {

void addQuickTerminalReadout(const AppDelegate& delegate) {
  TestControl::addStateProvider("quickTerminal", [&delegate]() -> Json {
    const auto* const made = std::get_if<QuickTerminalInitialized>(&delegate.quickTerminalControllerState);
    if (made == nullptr || made->controller == nullptr) return Json();
    const QuickTerminalController& controller = *made->controller;
    const auto* const window = dynamic_cast<const QuickTerminalWindow*>(controller.quickWindow());
    // Stays null when the window is missing, hidden or not a QuickTerminalWindow, while "visible"
    // is still taken from the controller.
    Json frame;
    if (window != nullptr && window->isVisible()) {
      const QRect shown = window->frameGeometry();
      frame = Json::array({shown.x(), shown.y(), shown.width(), shown.height()});
    }
    Json panes = Json::array();
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller.panes()) panes.push_back(pane->id.string());
    return Json{{"visible", controller.visible()}, {"frame", std::move(frame)}, {"panes", std::move(panes)}};
  });
}

}  // namespace vorlix::ui
