// The context provider: a pane's place read from the terminal windows.

#include <algorithm>
#include <memory>
#include <vector>

#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/history/TerminalHistoryContext.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

namespace {

// Searches a list fetched from the installed directory on each call, and copies the match out
// because the list ends with the function. With no directory installed, or no project of that id,
// the result is empty.
std::optional<TerminalProject> projectNamed(const UUID& id) {
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  if (directory == nullptr) return std::nullopt;
  const std::vector<TerminalProject> projects = directory->projects();
  const auto found = std::ranges::find(projects, id, &TerminalProject::id);
  return found == projects.end() ? std::nullopt : std::optional(*found);
}

// The override; else the focused pane's title, or this pane's without a
// focused one; else, when that is empty, the window's.
std::string tabTitleOf(const PlatformWindow& window, const BaseTerminalController& controller,
                     const SurfaceViewModel& pane) {
  // An override wins even when it is an empty string; only the title read below falls back to the
  // window's.
  if (controller.titleOverride) return *controller.titleOverride;
  const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface();
  std::string title = (focused ? *focused : pane).titleState.title.get();
  return title.empty() ? window.title() : title;
}

}  // namespace

// Walks the windows and the panes of each one's tree until the id matches, then fills in the
// fallback context, which already holds the id and host. The first call in a process may therefore
// have to wait for the host name look-up.
std::optional<TerminalHistoryContext> TerminalHistoryContext::current(const UUID& paneId) {
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
    if (controller == nullptr) continue;
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      if (pane->id != paneId) continue;
      const auto* const terminal = dynamic_cast<const TerminalController*>(controller);
      TerminalHistoryContext context = fallback(paneId);
      context.paneTitle = pane->titleState.title.get();
      context.tabTitle = tabTitleOf(*window, *controller, *pane);
      context.directory = pane->pwd.get();
      // For another kind of controller both ids stay absent, and the project look-up below is
      // skipped.
      if (terminal != nullptr) {
        context.tabId = terminal->tabScopeId();
        context.projectId = terminal->projectScope().projectId.get();
      }
      // The id is already set, so a project that is not found costs only its name and folder.
      if (const std::optional<TerminalProject> project =
              context.projectId ? projectNamed(*context.projectId) : std::nullopt) {
        context.projectName = project->name;
        context.projectFolder = project->folderPath;
      }
      return context;
    }
  }
  return std::nullopt;
}

}  // namespace vorlix
