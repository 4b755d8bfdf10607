/*
 * Ties two pane signals to the runtime registry. A created surface starts a chain of asks on the
 * main queue that ends once the pane has a runtime or the asks run out, and a key press tries once
 * more for a pane without one.
 */
#include "terminal/runtime/PaneRuntimeFollowing.h"

#include <memory>

#include "base/MainQueue.h"
#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace vorlix {
namespace {

void ask(TabRuntimeRegistry& registry, const std::weak_ptr<SurfaceViewModel>& weak, int asksLeft) {
  const std::shared_ptr<SurfaceViewModel> pane = weak.lock();
  // The registry is asked before the count is checked, so the last ask still counts: 25 asks span
  // 24 waits of 200 ms, 4.8 seconds. A pane or surface gone in between ends the chain.
  if (pane == nullptr || pane->surface() == nullptr || registry.runtime(pane) != nullptr || asksLeft <= 1) return;
  MainQueue::shared().postAfter(paneRuntimeAskInterval,
                                [&registry, weak, asksLeft] { ask(registry, weak, asksLeft - 1); });
}

}  // namespace

std::vector<Connection> followPaneRuntimes(PaneHooks& hooks, TabRuntimeRegistry& registry) {
  std::vector<Connection> connections;
  connections.push_back(hooks.surfaceCreated.connect([&registry](SurfaceViewModel& pane) {
    // The surface is made before the pane is held: ask from the next turn.
    MainQueue::shared().post(
        [&registry, weak = pane.weak_from_this()] { ask(registry, weak, paneRuntimeAsks); });
  }));
  connections.push_back(hooks.keyDown.connect([&registry](const UUID& id, Input::Mods) {
    if (registry.existingRuntime(id) != nullptr) return;
    if (const std::shared_ptr<SurfaceViewModel> pane = findSurfaceByID(id)) registry.runtime(pane);
  }));
  return connections;
}

}  // namespace vorlix
