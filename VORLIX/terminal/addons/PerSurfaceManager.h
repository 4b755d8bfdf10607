#pragma once

// The one registry of a feature's pane controllers, and the lookup of a
// pane's controller. Each feature derives its manager from it and keeps one
// shared instance.

#include <memory>
#include <utility>

#include "terminal/addons/PerSurfaceRegistry.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

template <std::derived_from<PerSurfaceController> Controller>
class PerSurfaceManager {
 public:
  explicit PerSurfaceManager(typename PerSurfaceRegistry<Controller>::Make make) : registry(std::move(make)) {}
  PerSurfaceManager(const PerSurfaceManager&) = delete;
  PerSurfaceManager& operator=(const PerSurfaceManager&) = delete;

  // The controller of `surface`, or none; never makes one.
  std::shared_ptr<Controller> controller(const std::shared_ptr<SurfaceViewModel>& surface) const {
    const auto found = registry.controllers.find(surface);
    return found != registry.controllers.end() ? found->second : nullptr;
  }

  // Syncs with the panes of every terminal window, so that a change in one
  // window keeps the controllers of the others' panes.
  void syncAll() { registry.sync(BaseTerminalController::allPanes()); }

  PerSurfaceRegistry<Controller> registry;

 protected:
  ~PerSurfaceManager() = default;
};

}  // namespace vorlix
