// Opening windows and tabs. Until placement, tab groups and undo are built,
// a new window is presented as the first one is and tabs open as windows.

#include "platform/WindowSystem.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

TerminalController* TerminalController::preferredParent() {
  const std::vector<TerminalController*> controllers = all();
  return controllers.empty() ? nullptr : controllers.back();
}

std::shared_ptr<TerminalController> TerminalController::newWindow(std::shared_ptr<App> app,
                                                                  std::optional<SurfaceConfiguration> baseConfig,
                                                                  const PlatformWindow* parent) {
  std::shared_ptr<TerminalController> controller = create(std::move(app), std::move(baseConfig), std::nullopt, parent);
  if (controller->loadWindow() != nullptr) {
    controller->scheduleInitialPresentation([weak = std::weak_ptr(controller)] {
      if (const std::shared_ptr<TerminalController> alive = weak.lock()) alive->showWindow();
    });
  }
  return controller;
}

std::shared_ptr<TerminalController> TerminalController::newWindowWithTree(std::shared_ptr<App> app, SurfaceTree tree,
                                                                          std::optional<Point> /*topLeft*/,
                                                                          bool /*confirmOnUndo*/) {
  std::shared_ptr<TerminalController> controller = create(std::move(app), std::nullopt, std::move(tree));
  if (controller->loadWindow() != nullptr) {
    controller->scheduleInitialPresentation([weak = std::weak_ptr(controller)] {
      if (const std::shared_ptr<TerminalController> alive = weak.lock()) alive->showWindow();
    });
  }
  return controller;
}

std::shared_ptr<TerminalController> TerminalController::newTab(std::shared_ptr<App> /*app*/,
                                                               const PlatformWindow* /*parent*/,
                                                               std::optional<SurfaceConfiguration> /*baseConfig*/,
                                                               std::optional<SurfaceTree> /*tree*/) {
  return nullptr;
}

}  // namespace vorlix
