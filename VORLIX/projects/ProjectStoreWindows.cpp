#include <algorithm>
#include <memory>
#include <vector>

#include "base/TabGroup.h"
#include "projects/ProjectStore.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

void ProjectStore::markPendingSpawn(const UUID& id) {
  pendingSpawnProjectId.set(id);
  const std::weak_ptr<ProjectStore*> store = alive_;
  services_.queue->postAfter(pendingSpawnDuration, [store, id] {
    const std::shared_ptr<ProjectStore*> alive = store.lock();
    if (alive && (*alive)->pendingSpawnProjectId.get() == id) (*alive)->pendingSpawnProjectId.set(std::nullopt);
  });
}

void ProjectStore::recordFocusedTab(const std::shared_ptr<TerminalController>& controller) {
  const std::optional<UUID>& projectId = controller->projectScope().projectId.get();
  if (projectId) last_focused_tab_by_project_.insert_or_assign(*projectId, controller);
}

std::shared_ptr<TerminalController> ProjectStore::lastFocusedTab(const UUID& projectId) const {
  const auto found = last_focused_tab_by_project_.find(projectId);
  return found != last_focused_tab_by_project_.end() ? found->second.lock() : nullptr;
}

TerminalController* ProjectStore::findOpenController(const UUID& projectId, const std::optional<UUID>& workspaceId,
                                                     const PlatformWindow* window) const {
  std::optional<UUID> primaryId;
  if (const std::optional<TerminalProject> found = project(projectId); found && found->workspaces) {
    const auto primary = std::ranges::find(*found->workspaces, true, &ProjectWorkspace::isPrimary);
    if (primary != found->workspaces->end()) primaryId = primary->id;
  }
  if (window == nullptr) return nullptr;
  // A window outside any group is a group of its own, as one tab.
  const TabGroup* const group = window->tabGroup();
  const std::vector<WindowId> tabs = group != nullptr ? group->windows() : std::vector<WindowId>{window->id()};
  for (TerminalController* const candidate : TerminalController::all()) {
    if (!controllerShowsProject(*candidate, projectId, workspaceId, primaryId)) continue;
    if (std::ranges::find(tabs, candidate->window()->id()) != tabs.end()) return candidate;
  }
  return nullptr;
}

bool ProjectStore::controllerShowsProject(const TerminalController& controller, const UUID& projectId,
                                          const std::optional<UUID>& workspaceId,
                                          const std::optional<UUID>& primaryId) {
  const WindowProjectScope& scope = controller.projectScope();
  if (scope.projectId.get() != projectId || controller.window() == nullptr) return false;
  const std::optional<UUID>& shown = scope.workspaceId.get();
  return !workspaceId || shown == workspaceId || (!shown && workspaceId == primaryId);
}

}  // namespace vorlix
