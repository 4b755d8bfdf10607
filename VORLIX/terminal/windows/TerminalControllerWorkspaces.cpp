// The commands on the workspaces (worktrees) of the project the tab
// sidebar shows, and how their menu items are enabled.

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

#include "base/TrimmedText.h"
#include "terminal/sidebar/ProjectServices.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// A command missing from this list gets no answer from validateWorkspaceItem, so a new workspace
// command needs its selector here as well as a method.
constexpr std::array<std::string_view, 5> workspaceActions = {"newWorkspace:", "manageWorkspaces:", "switchToWorkspace:",
                                                              "nextWorkspace:", "previousWorkspace:"};

// A project without a list counts as zero, like one with an empty list, so a positive count also
// proves that `workspaces` may be dereferenced.
std::size_t workspaceCount(const TerminalProject& project) {
  return project.workspaces ? project.workspaces->size() : 0;
}

bool hasFolder(const TerminalProject& project) {
  return project.folderPath && trimmedNonEmpty(*project.folderPath).has_value();
}

using PresentSheet = void (WorktreeWindows::*)(const UUID& projectId, std::optional<WindowId> window);

// On the window, for the project the tab sidebar shows, known or not: the
// sheets tell of a project they cannot work on themselves.
void presentSheet(const TerminalController& controller, PresentSheet present) {
  const TerminalController::TabSidebarModel* const model = controller.sidebarViewModel();
  const std::optional<UUID> id = model != nullptr ? model->currentProjectId() : std::nullopt;
  if (!id) return;
  const TerminalWindowView* const window = controller.window();
  (WorktreeWindows::shared().*present)(*id, window != nullptr ? std::optional(window->id()) : std::nullopt);
}

}  // namespace

std::optional<TerminalProject> TerminalController::sidebarProject() const {
  const TabSidebarModel* const model = sidebarViewModel();
  const std::optional<UUID> id = model != nullptr ? model->currentProjectId() : std::nullopt;
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  if (!id || directory == nullptr) return std::nullopt;
  return directory->project(*id);
}

void TerminalController::newWorkspace() { presentSheet(*this, &WorktreeWindows::presentCreate); }

void TerminalController::manageWorkspaces() { presentSheet(*this, &WorktreeWindows::presentManage); }

// The menu item carries the target's id as its represented object; an item holding anything else,
// or a window without a sidebar model, does nothing.
void TerminalController::switchToWorkspace(const MenuRepresentedObject& represented) {
  const auto* const id = std::get_if<UUID>(&represented);
  if (id != nullptr && sidebarViewModel() != nullptr) sidebarViewModel()->switchToWorkspace(*id);
}

void TerminalController::stepWorkspace(int step) {
  const std::optional<TerminalProject> project = sidebarProject();
  // Besides leaving a lone workspace alone, this check guards the dereference of the list and the
  // division by its size below.
  if (!project || workspaceCount(*project) < 2) return;
  const std::vector<ProjectWorkspace>& workspaces = *project->workspaces;
  // The projection wraps each id in an optional to compare it with `activeWorkspaceId`; when that
  // is none, no workspace matches.
  const auto active = std::ranges::find(workspaces, project->activeWorkspaceId, [](const ProjectWorkspace& workspace) {
    return std::optional(workspace.id);
  });
  const int count = int(workspaces.size());
  // Without a match the step counts from the first workspace, so a step of 1 lands on the second.
  // With three workspaces, the first active and a step of -1, the next line gives (-1 % 3 + 3) % 3
  // = 2, the last.
  const int index = active == workspaces.end() ? 0 : int(active - workspaces.begin());
  // Wraps at both ends, whatever the sign of the step.
  const int next = ((index + step) % count + count) % count;
  // The model needs no null check: sidebarProject gives a project only when there is one.
  sidebarViewModel()->switchToWorkspace(workspaces[std::size_t(next)].id);
}

std::optional<bool> TerminalController::validateWorkspaceItem(MenuItem& item) const {
  // Nothing means the item belongs to other code, while false means it is ours and disabled.
  if (!item.action || std::ranges::find(workspaceActions, *item.action) == workspaceActions.end()) return std::nullopt;
  const std::string_view action = *item.action;
  const std::optional<TerminalProject> project = sidebarProject();
  if (!project) return false;
  if (action == "nextWorkspace:" || action == "previousWorkspace:") return workspaceCount(*project) > 1;
  if (action == "switchToWorkspace:") {
    const auto* const represented = std::get_if<UUID>(&item.representedObject);
    const std::optional<UUID> id = represented != nullptr ? std::optional(*represented) : std::nullopt;
    // The active workspace's item is ticked and disabled, as switching to it would change nothing.
    const bool active = id == project->activeWorkspaceId;
    item.state = active ? MenuItemState::on : MenuItemState::off;
    return !active;
  }
  // Creating and managing workspaces are what remains here, and both need a project folder.
  return hasFolder(*project);
}

}  // namespace vorlix
