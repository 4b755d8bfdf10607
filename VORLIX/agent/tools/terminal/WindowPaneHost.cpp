/*
 * Looks up the panes of a window afresh on each call and wraps them for tools. The focused pane is
 * the pin if it can still be found, else the focus of the window's selected tab. Lookup by id
 * starts from that pane and searches the tree it belongs to, while the full list comes from the
 * window itself. A small guard object registers this host with the tool context.
 */
#include "agent/tools/terminal/WindowPaneHost.h"

#include "agent/tools/AgentToolContext.h"
#include "agent/tools/terminal/SurfaceTerminalPane.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

const BaseTerminalController* selectedTabController(const std::optional<WindowId>& id) {
  // A missing id and an id with no window left both end as null, which callers treat as having no
  // panes.
  const PlatformWindow* const window = id ? WindowSystem::shared().window(*id) : nullptr;
  return window ? BaseTerminalController::selectedTabController(*window) : nullptr;
}

}  // namespace

std::shared_ptr<TerminalPane> WindowPaneHost::focusedPane() {
  // A pin whose surface is gone falls through to the selected tab instead of failing.
  if (pinned_pane_id_) {
    if (const std::shared_ptr<SurfaceViewModel> pinned = findSurfaceByID(*pinned_pane_id_)) {
      return SurfaceTerminalPane::of(pinned);
    }
  }
  const BaseTerminalController* const controller = selectedTabController(window_);
  return controller ? SurfaceTerminalPane::of(controller->focusedSurface()) : nullptr;
}

std::vector<std::shared_ptr<TerminalPane>> WindowPaneHost::allPanes() {
  std::vector<std::shared_ptr<TerminalPane>> panes;
  if (const BaseTerminalController* const controller = selectedTabController(window_)) {
    for (const std::shared_ptr<SurfaceViewModel>& leaf : controller->surfaceTree.get()) {
      panes.push_back(SurfaceTerminalPane::of(leaf));
    }
  }
  return panes;
}

std::shared_ptr<TerminalPane> WindowPaneHost::pane(const std::optional<std::string>& id) {
  if (!id || id->empty()) return focusedPane();
  const std::optional<UUID> wanted = UUID::fromString(*id);
  // An id that doesn't parse gives no pane. Falling back to the focused one would let a mistyped
  // id act on the wrong pane.
  if (!wanted) return nullptr;
  // The search goes through the focused pane's controller, not `window_`, because a pinned pane
  // may live in another window. With no focused pane there is no tree to search.
  const std::shared_ptr<TerminalPane> focused = focusedPane();
  const std::shared_ptr<SurfaceViewModel> view = focused ? findSurfaceByID(focused->id()) : nullptr;
  const std::shared_ptr<BaseTerminalController> controller =
      view ? BaseTerminalController::controllerForView(*view) : nullptr;
  if (!controller) return nullptr;
  for (const std::shared_ptr<SurfaceViewModel>& leaf : controller->surfaceTree.get()) {
    if (leaf->id == *wanted) return SurfaceTerminalPane::of(leaf);
  }
  return nullptr;
}

InstalledWindowPaneHost::InstalledWindowPaneHost() {
  AgentToolContext::installWindowPaneHostMaker([](std::optional<WindowId> window, std::optional<UUID> pinned) {
    return std::make_shared<WindowPaneHost>(window, pinned);
  });
}

// Clears the maker and doesn't put back an earlier one, so lifetimes of two such objects should
// not overlap.
InstalledWindowPaneHost::~InstalledWindowPaneHost() { AgentToolContext::installWindowPaneHostMaker(nullptr); }

}  // namespace vorlix
