/*
 * Works out which window, pane, folder and projects a tool call is about. A context carries ids
 * rather than objects, and each call looks them up again, so a closed window or a removed project
 * shows up as not found. Pane lookups go through paneHost(), which prefers an injected host and
 * otherwise asks the installed maker for one bound to the window that resolveTerminalWindow()
 * picks. The working directory builds on the focused pane found that way and falls back to the
 * stored project's folders.
 */
#include "agent/tools/AgentToolContext.h"

#include <algorithm>
#include <utility>

#include "agent/core/NullPaneHost.h"
#include "agent/tools/AgentTabPinning.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/windows/FrontTerminalWindow.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Being made on first use, the maker can be installed even during static initialization.
AgentToolContext::WindowPaneHostMaker& installedWindowPaneHostMaker() {
  static AgentToolContext::WindowPaneHostMaker maker;
  return maker;
}

std::optional<TerminalProject> storedProject(const std::optional<UUID>& id) {
  if (!id) return std::nullopt;
  std::vector<TerminalProject> projects = ProjectDirectory::installedProjects();
  const auto found = std::ranges::find(projects, *id, &TerminalProject::id);
  if (found == projects.end()) return std::nullopt;
  // The list is a local copy, so the project can be moved out of it.
  return std::move(*found);
}

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

// The folder of the project's workspace of that id, else the project's own;
// an empty folder counts as none.
std::optional<std::string> folderOf(const TerminalProject& project, const std::optional<UUID>& workspaceId) {
  // An unknown workspace, or one with an empty folder, falls through to the project's own folder.
  if (workspaceId && project.workspaces) {
    const auto found = std::ranges::find(*project.workspaces, *workspaceId, &ProjectWorkspace::id);
    if (found != project.workspaces->end() && !found->folderPath.empty()) return found->folderPath;
  }
  return nonEmpty(project.folderPath);
}

TerminalController* terminalControllerOf(const PlatformWindow* window) {
  if (window == nullptr) return nullptr;
  // Gives null as well when the window's controller is of another kind.
  return dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window));
}

bool scopedTo(const TerminalController& controller, const UUID& projectId) {
  return controller.projectScope().projectId.get() == projectId;
}

}  // namespace

AgentToolContext AgentToolContext::ofWindow(const PlatformWindow* window) {
  AgentToolContext context;
  if (window == nullptr) window = frontTerminalWindow();
  if (window != nullptr) context.hostWindow = window->id();
  return context;
}

void AgentToolContext::installWindowPaneHostMaker(WindowPaneHostMaker maker) {
  installedWindowPaneHostMaker() = std::move(maker);
}

std::optional<std::string> AgentToolContext::resolvedPwd() const {
  // The order of the choices matters: a non-empty override wins before any pane is looked up.
  // Without a stored project the focused pane's directory is all there is.
  if (std::optional<std::string> override = nonEmpty(pwdOverride)) return override;
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  const std::optional<std::string> focusedPwd = focused ? nonEmpty(focused->pwd.get()) : std::nullopt;
  const std::optional<TerminalProject> project = storedProject(projectId);
  if (!project) return focusedPwd;
  if (focusedPwd) {
    // A call with a project but no workspace trusts the focused pane as it is. With a workspace,
    // the pane counts only if its window shows that workspace; otherwise a command meant for one
    // workspace could run in another's folder.
    if (!workspaceId) return focusedPwd;
    const std::shared_ptr<BaseTerminalController> owner = BaseTerminalController::controllerForView(*focused);
    const auto* const controller = dynamic_cast<const TerminalController*>(owner.get());
    if (controller != nullptr && windowMatchesWorkspace(*controller, *workspaceId, *project)) return focusedPwd;
  }
  // The focused pane is not asked again.
  return folderOf(*project, workspaceId);
}

std::optional<std::string> AgentToolContext::projectFolderPath() const {
  const std::optional<TerminalProject> project = storedProject(projectId);
  return project ? folderOf(*project, workspaceId) : std::nullopt;
}

PlatformWindow* AgentToolContext::resolveTerminalWindow() const {
  // A host window that is gone is treated like none, and the front window takes its place.
  PlatformWindow* const host = hostWindow ? WindowSystem::shared().window(*hostWindow) : nullptr;
  PlatformWindow* const candidate = host != nullptr ? host : frontTerminalWindow();
  if (!projectId) return candidate;
  const std::optional<TerminalProject> project = storedProject(projectId);
  // If the project is no longer stored, its workspaces cannot be compared, so the project scope
  // alone decides.
  const bool checksWorkspace = workspaceId && project;
  const auto showsWorkspace = [&](const TerminalController& controller) {
    return !checksWorkspace || windowMatchesWorkspace(controller, *workspaceId, *project);
  };
  // The candidate is tried first, so that with several fitting windows the host or front one is
  // preferred.
  if (const TerminalController* controller = terminalControllerOf(candidate);
      controller != nullptr && scopedTo(*controller, *projectId) && showsWorkspace(*controller)) {
    return candidate;
  }
  // No fall back to a window of another workspace of the project.
  for (TerminalController* const controller : TerminalController::all()) {
    // The first fitting window in the controllers' order is taken.
    if (scopedTo(*controller, *projectId) && showsWorkspace(*controller)) return controller->window();
  }
  return nullptr;
}

std::shared_ptr<PaneHost> AgentToolContext::paneHost() const {
  if (injectedPaneHost) return injectedPaneHost;
  const WindowPaneHostMaker& maker = installedWindowPaneHostMaker();
  // Without state: one serves every call.
  static const std::shared_ptr<PaneHost> none = std::make_shared<NullPaneHost>();
  if (!maker) return none;
  std::optional<UUID> pinned = pinnedSurfaceID;
  // A pane pinned in the context itself goes before the chat's pin.
  if (!pinned && sessionId) pinned = AgentTabPinning::shared().pinnedSurfaceId(*sessionId);
  const PlatformWindow* const window = resolveTerminalWindow();
  // The maker is called even when no window fits, with no window id, and has to cope with that.
  return maker(window ? std::optional(window->id()) : std::nullopt, pinned);
}

std::shared_ptr<SurfaceViewModel> AgentToolContext::focusedSurface() const {
  const std::shared_ptr<TerminalPane> pane = paneHost()->focusedPane();
  // A terminal surface view is a pane some terminal window holds by its id.
  return pane ? findSurfaceByID(pane->id()) : nullptr;
}

std::shared_ptr<TerminalPane> AgentToolContext::surfaceForPaneId(const std::optional<std::string>& paneId) const {
  const std::shared_ptr<PaneHost> host = paneHost();
  // A missing and an empty pane id both mean the focused pane.
  if (!paneId || paneId->empty()) return host->focusedPane();
  return host->pane(paneId);
}

std::shared_ptr<SurfaceViewModel> AgentToolContext::surfaceView(const std::optional<std::string>& paneId) const {
  const std::shared_ptr<TerminalPane> pane = surfaceForPaneId(paneId);
  return pane ? findSurfaceByID(pane->id()) : nullptr;
}

std::vector<std::string> AgentToolContext::inScopeProjectNames(const std::vector<TerminalProject>& projects) const {
  // The context's own project comes first, then the scoped ones in their order, without repeats.
  // With project A and scope B, A, C, where C is not in the list, the names are those of A and B.
  std::vector<UUID> ids;
  if (projectId) ids.push_back(*projectId);
  if (scopedProjectIds) {
    for (const UUID& id : *scopedProjectIds) {
      if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    }
  }
  std::vector<std::string> names;
  for (const UUID& id : ids) {
    const auto project = std::ranges::find(projects, id, &TerminalProject::id);
    if (project != projects.end()) names.push_back(project->name);
  }
  return names;
}

bool windowMatchesWorkspace(const TerminalController& controller, const UUID& workspaceId,
                            const TerminalProject& project) {
  // A window scoped to a workspace is compared by that id alone. One without a workspace scope
  // stands for the primary: if A is primary and B is not, it matches A and never B.
  if (const std::optional<UUID>& scoped = controller.projectScope().workspaceId.get()) return *scoped == workspaceId;
  if (!project.workspaces) return false;
  const auto primary = std::ranges::find(*project.workspaces, true, &ProjectWorkspace::isPrimary);
  // Without a primary workspace, such a window matches none.
  return primary != project.workspaces->end() && primary->id == workspaceId;
}

}  // namespace vorlix
