/*
 * Shows projects in terminal windows and tabs, by bringing forward one that is already open or by
 * opening a new pane. The entry points look the project up and, before opening anything, ask a
 * guard for the core app, which it withholds from a project without a working folder. New panes
 * come from one helper that scopes the controller and remembers it as the project's last tab. The
 * entry points differ on purpose in when they make the project current and note the visit, so
 * those lines cannot be reordered freely.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "base/TabGroup.h"
#include "base/TrimmedText.h"
#include "bridge/AppDelegateActions.h"
#include "projects/ProjectStore.h"
#include "projects/ProjectSurfaceConfiguration.h"
#include "projects/VorlixMdInstaller.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Restores a minimised window and brings it to the front as the key one.
void focus(PlatformWindow& window) {
  if (window.isMiniaturized()) window.deminiaturize();
  window.makeKeyAndOrderFront();
}

void activateApplication() {
  WindowSystem& desktop = WindowSystem::shared();
  if (!desktop.isActive()) desktop.activate();
}

// Falls back to the preferred parent when no window is given. The result can still be null, and
// then no tab can be opened.
const PlatformWindow* parentWindow(const PlatformWindow* window) {
  if (window != nullptr) return window;
  const TerminalController* const parent = TerminalController::preferredParent();
  return parent != nullptr ? parent->window() : nullptr;
}

bool scopedTo(const PlatformWindow& window, const UUID& projectId) {
  // The cast gives null for a missing controller and for one of another kind, and both count as
  // not scoped.
  const auto* const controller = dynamic_cast<const TerminalController*>(BaseTerminalController::controllerOf(window));
  return controller != nullptr && controller->projectScope().projectId.get() == projectId;
}

}  // namespace

bool ProjectStore::hasWorkingFolder(const TerminalProject& project) {
  const std::optional<std::string> folder = workingFolder(project);
  return folder && trimmedNonEmpty(*folder);
}

// Null covers three cases: no delegate installed, a missing or blank working folder, and a
// delegate without a core app.
std::shared_ptr<App> ProjectStore::guardedApp(const TerminalProject& project) const {
  AppDelegateActions* const delegate = AppDelegateActions::installed();
  if (delegate == nullptr || !hasWorkingFolder(project)) return nullptr;
  return delegate->coreApp();
}

RecentFoldersStore& ProjectStore::recentFolders() const {
  return services_.recentFolders != nullptr ? *services_.recentFolders : RecentFoldersStore::shared();
}

void ProjectStore::visit(const TerminalProject& project) { recentFolders().recordVisit(project.folderPath, project.id); }

std::shared_ptr<TerminalController> ProjectStore::openPane(const TerminalProject& project,
                                                           const std::shared_ptr<App>& app, SpawnIn where,
                                                           const PlatformWindow* parent) {
  SurfaceConfiguration configuration = surfaceConfiguration(project, *services_.environment);
  // Read before the configuration is moved into the new tab or window below. A command of "
  // /bin/zsh " is noted as "/bin/zsh".
  const std::optional<std::string> shell = configuration.command ? trimmedNonEmpty(*configuration.command) : std::nullopt;
  // Set before the controller is made, so that the mark already stands while it is being created.
  markPendingSpawn(project.id);
  std::shared_ptr<TerminalController> controller =
      where == SpawnIn::tab ? TerminalController::newTab(app, parent, std::move(configuration))
                            : TerminalController::newWindow(app, std::move(configuration));
  if (controller != nullptr) {
    // The scope comes first, because recordFocusedTab reads the project from it and ignores a
    // controller without one.
    controller->setProjectScope(project.id, project.activeWorkspaceId);
    recordFocusedTab(controller);
  }
  // A blank command leaves the shell noted earlier in place.
  if (shell) setLastUsedShell(project.id, shell);
  return controller;
}

bool ProjectStore::showProject(const UUID& id, const PlatformWindow* window) {
  const std::optional<TerminalProject> found = project(id);
  if (!found) return false;
  const std::shared_ptr<App> app = guardedApp(*found);
  if (app == nullptr) return false;
  // Comes after the guard, so a refused project does not become current.
  selectProject(id);
  visit(*found);
  // The guard has already established a working folder, so the optional can be dereferenced. The
  // guide is written whether or not a tab is open already.
  if (services_.defaults->boolValue(autoAddVorlixMdKey)) {
    // A folder that holds the guide keeps it; a failure changes nothing here.
    (void)VorlixMdInstaller::installed().install(workingFolder(*found), "vorlix", false);
  }
  // Searches just the given window's tab group, so a call without a window goes on to open a tab.
  // A controller that is found has a window, as controllerShowsProject rejects those without.
  if (TerminalController* const open = findOpenController(id, found->activeWorkspaceId, window)) {
    focus(*open->window());
    activateApplication();
    return true;
  }
  const PlatformWindow* const parent = parentWindow(window);
  // By now the project is current and the visit is noted, even though nothing opens.
  if (parent == nullptr) return false;
  openPane(*found, app, SpawnIn::tab, parent);
  activateApplication();
  return true;
}

// Needs no parent window and leaves the current project alone. The visit is noted once the pane
// has been asked for.
bool ProjectStore::openProjectInNewWindow(const UUID& id) {
  const std::optional<TerminalProject> found = project(id);
  if (!found) return false;
  const std::shared_ptr<App> app = guardedApp(*found);
  if (app == nullptr) return false;
  openPane(*found, app, SpawnIn::window, nullptr);
  visit(*found);
  activateApplication();
  return true;
}

bool ProjectStore::switchWindowToProject(const UUID& id, const PlatformWindow* window) {
  const std::optional<TerminalProject> found = project(id);
  if (!found) return false;
  // Happens before any check, so the project is current even when the switch then fails.
  selectProject(id);
  // Any workspace of the project will do here, and neither a folder nor the app is needed to stay
  // on a tab that is already right.
  if (window != nullptr && scopedTo(*window, id)) return true;
  if (TerminalController* const open = findOpenController(id, found->activeWorkspaceId, window)) {
    focus(*open->window());
    activateApplication();
    return true;
  }
  // Unlike the other ways to open a tab, this one does not fall back to the preferred parent, and
  // it notes no visit.
  if (window == nullptr) return false;
  const std::shared_ptr<App> app = guardedApp(*found);
  if (app == nullptr) return false;
  openPane(*found, app, SpawnIn::tab, window);
  return true;
}

bool ProjectStore::openProjectInNewTab(const UUID& id, const PlatformWindow* window) {
  const std::optional<TerminalProject> found = project(id);
  if (!found) return false;
  const std::shared_ptr<App> app = guardedApp(*found);
  if (app == nullptr) return false;
  // Made current before the parent is looked for, while the visit below is noted only after the
  // tab was asked for.
  selectProject(id);
  const PlatformWindow* const parent = parentWindow(window);
  if (parent == nullptr) return false;
  openPane(*found, app, SpawnIn::tab, parent);
  visit(*found);
  activateApplication();
  return true;
}

bool ProjectStore::addProjectTab(const UUID& id, const PlatformWindow* window) {
  const std::optional<TerminalProject> found = project(id);
  if (!found) return false;
  const std::shared_ptr<App> app = guardedApp(*found);
  if (app == nullptr) return false;
  // Noted even if no parent turns up. Adding a tab does not make the project current.
  visit(*found);
  const PlatformWindow* const parent = parentWindow(window);
  if (parent == nullptr) return false;
  openPane(*found, app, SpawnIn::tab, parent);
  activateApplication();
  return true;
}

bool ProjectStore::openProject(const UUID& id) {
  if (!project(id)) return false;
  const std::shared_ptr<TerminalController> last = lastFocusedTab(id);
  bool opened = false;
  // The remembered controller may outlive its window, so both are checked before a new window is
  // opened instead.
  if (last != nullptr && last->window() != nullptr) {
    focus(*last->window());
    activateApplication();
    opened = true;
  } else {
    opened = openProjectInNewWindow(id);
  }
  // Done whether or not anything could be opened.
  selectProject(id);
  return opened;
}

void ProjectStore::markPendingSpawn(const UUID& id) {
  pendingSpawnProjectId.set(id);
  // The timer may fire after the store is gone, so it holds a weak reference.
  const std::weak_ptr<ProjectStore*> store = alive_;
  services_.queue->postAfter(pendingSpawnDuration, [store, id] {
    const std::shared_ptr<ProjectStore*> alive = store.lock();
    // Clears its own mark only: if B was marked after A, A's timer finds B's id and leaves it.
    if (alive && (*alive)->pendingSpawnProjectId.get() == id) (*alive)->pendingSpawnProjectId.set(std::nullopt);
  });
}

void ProjectStore::recordFocusedTab(const std::shared_ptr<TerminalController>& controller) {
  const std::optional<UUID>& projectId = controller->projectScope().projectId.get();
  if (projectId) last_focused_tab_by_project_.insert_or_assign(*projectId, controller);
}

std::shared_ptr<TerminalController> ProjectStore::lastFocusedTab(const UUID& projectId) const {
  const auto found = last_focused_tab_by_project_.find(projectId);
  // The map does not keep controllers alive, so null means either that no tab was noted or that it
  // is gone.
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
    // The project is tested before the window's id is read, since that test also rules out a
    // controller without a window.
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
  // With no workspace asked for, any tab of the project matches. A tab without a workspace stands
  // for the primary one: it matches a request for "main" but not one for "feature".
  return !workspaceId || shown == workspaceId || (!shown && workspaceId == primaryId);
}

}  // namespace vorlix
