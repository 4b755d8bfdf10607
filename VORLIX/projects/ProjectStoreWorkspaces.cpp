// Switching a project's workspace, adopting a worktree made elsewhere,
// renaming one with its branch, and removing one with git.

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/HomeRelativePath.h"
#include "base/TrimmedText.h"
#include "projects/ProjectStore.h"
#include "projects/WindowScopeMoves.h"
#include "projects/WorkspaceForgetting.h"
#include "projects/git/ProjectGitState.h"
#include "terminal/sidebar/RecentFolder.h"

namespace vorlix {
namespace {

using RunnerError = WorktreeRunner::RunnerError;

// The result points into `project`'s own list, so it is valid only while that object lives and its
// list is unchanged. Null stands for both a missing list and an unknown id.
const ProjectWorkspace* listedWorkspace(const TerminalProject& project, const UUID& workspaceId) {
  if (!project.workspaces) return nullptr;
  const auto found = std::ranges::find(*project.workspaces, workspaceId, &ProjectWorkspace::id);
  return found != project.workspaces->end() ? &*found : nullptr;
}

const ProjectWorkspace* firstPrimaryWorkspace(const TerminalProject& project) {
  if (!project.workspaces) return nullptr;
  const auto found = std::ranges::find_if(*project.workspaces, &ProjectWorkspace::isPrimary);
  return found != project.workspaces->end() ? &*found : nullptr;
}

// The project's folder mirrors that of its active workspace, so the two fields must change
// together.
void makeActive(TerminalProject& project, const ProjectWorkspace& workspace) {
  project.activeWorkspaceId = workspace.id;
  project.folderPath = workspace.folderPath;
}

// The root has no file name, so "/" is named by its whole path; "/home/u/src/app-a" gives "app-a".
std::string adoptedFolderName(const std::string& canonical) {
  const std::string name = std::filesystem::path(canonical).filename().string();
  return name.empty() ? canonical : name;
}

void forgetBrowserScope(const UUID& projectId, const UUID& workspaceId) {
  for (WorkspaceForgetting* const forgetting : WorkspaceForgetting::registered()) {
    forgetting->removeScope(BrowserScope{.projectId = projectId, .workspaceId = workspaceId, .tabId = std::nullopt});
    forgetting->removeSidebarScope(projectId, workspaceId);
  }
}

}  // namespace

// A runner handed in with the services takes precedence over the installed one, which lets tests
// script git.
WorktreeRunner& ProjectStore::worktrees() const {
  return services_.worktrees != nullptr ? *services_.worktrees : WorktreeRunner::installed();
}

// The provider is asked on every call and may answer null, so callers check the result each time.
ProjectGitState* ProjectStore::gitState() const {
  return services_.gitState ? services_.gitState() : ProjectGitState::shared();
}

// Reads the project afresh, so call it after the list is written; otherwise git would be probed
// for the old folders. A project that is gone is skipped.
void ProjectStore::probeNow(const UUID& projectId) {
  ProjectGitState* const git = gitState();
  const std::optional<TerminalProject> found = project(projectId);
  if (git != nullptr && found) git->probeNow(*found);
}

// `change` runs only when both the project and the workspace are found. With an unknown id the
// project is left as it was.
void ProjectStore::editWorkspace(const UUID& projectId, const UUID& workspaceId,
                                 const std::function<void(ProjectWorkspace&)>& change) {
  updateProject(projectId, [&](TerminalProject& edited) {
    if (!edited.workspaces) return;
    const auto found = std::ranges::find(*edited.workspaces, workspaceId, &ProjectWorkspace::id);
    if (found != edited.workspaces->end()) change(*found);
  });
}

bool ProjectStore::activateWorkspace(const UUID& projectId, const UUID& workspaceId) {
  std::vector<TerminalProject> list = projects.get();
  const auto found = std::ranges::find(list, projectId, &TerminalProject::id);
  if (found == list.end()) return false;
  // Points into `list`, the local copy. makeActive leaves the workspace list alone, so the pointer
  // holds until the move below.
  const ProjectWorkspace* const workspace = listedWorkspace(*found, workspaceId);
  if (workspace == nullptr) return false;
  makeActive(*found, *workspace);
  // Written and committed even when it was active already.
  setProjects(std::move(list));
  // Comes after setProjects, because probeNow looks the project up in the store.
  probeNow(projectId);
  return true;
}

void ProjectStore::activateWorkspaceSilently(const UUID& projectId, const UUID& workspaceId) {
  std::vector<TerminalProject> list = projects.get();
  const auto found = std::ranges::find(list, projectId, &TerminalProject::id);
  if (found == list.end()) return;
  const ProjectWorkspace* const workspace = listedWorkspace(*found, workspaceId);
  // Unlike activateWorkspace, this stops when the workspace is active already, since there is
  // nothing new to show.
  if (workspace == nullptr || found->activeWorkspaceId == workspaceId) return;
  makeActive(*found, *workspace);
  // The flag covers this one write, which is shown but not saved. It must be lowered right after,
  // or later changes would go unsaved as well.
  suppressProjectsSideEffects = true;
  setProjects(std::move(list));
  suppressProjectsSideEffects = false;
}

std::optional<ProjectWorkspace> ProjectStore::adoptWorkspace(const UUID& projectId, std::string folder,
                                                             std::optional<std::string> branch,
                                                             std::optional<std::string> label) {
  // Runs first so that the project's own checkout is listed before the new entry and takes part in
  // the duplicate check. The project is read only afterwards, to include that entry.
  ensurePrimaryWorkspace(projectId);
  const std::optional<TerminalProject> found = project(projectId);
  if (!found) return std::nullopt;
  const Environment& environment = *services_.environment;
  const std::string canonical = standardizedFolderPath(folder, environment);
  // Both sides are standardized, so "~/src/app-feature" and "/home/u//src/app-feature" count as
  // the same folder and the second is refused.
  if (found->workspaces && std::ranges::any_of(*found->workspaces, [&](const ProjectWorkspace& listed) {
        return standardizedFolderPath(listed.folderPath, environment) == canonical;
      })) {
    return std::nullopt;
  }
  // A blank label counts as none and gives way to the branch, and a blank branch to the folder's
  // name.
  std::optional<std::string> name = label ? trimmedNonEmpty(*label) : std::nullopt;
  if (!name && branch) name = trimmedNonEmpty(*branch);
  // The folder and branch are stored as the caller gave them; the canonical form serves only for
  // comparing and naming. The entry is not made active.
  ProjectWorkspace adopted{.id = UUID(),
                           .name = name.value_or(adoptedFolderName(canonical)),
                           .folderPath = std::move(folder),
                           .branch = std::move(branch),
                           .isPrimary = false,
                           .createdAt = Date::now()};
  updateProject(projectId, [&adopted](TerminalProject& edited) {
    if (!edited.workspaces) edited.workspaces.emplace();
    edited.workspaces->push_back(adopted);
  });
  probeNow(projectId);
  return adopted;
}

// Changes the label at once, and the branch with it if the label was the branch's name. Git
// renames the real branch later; should it refuse, renameBranchInBackground puts the old name
// back.
void ProjectStore::renameWorkspace(const UUID& projectId, const UUID& workspaceId, std::string_view label) {
  const std::optional<std::string> renamed = trimmedNonEmpty(label);
  if (!renamed) return;
  const std::optional<TerminalProject> found = project(projectId);
  const ProjectWorkspace* const stored = found ? listedWorkspace(*found, workspaceId) : nullptr;
  if (stored == nullptr) return;
  ProjectWorkspace edited = *stored;
  const std::string old_label = std::exchange(edited.name, *renamed);
  // A workspace without a branch never tracks, as nullopt equals no string. "feature" on branch
  // "feature" tracks; "Other work" on "topic" does not.
  const bool tracks_branch = edited.branch == old_label;
  // validateBranchName answers with a value when it refuses a name. The label then still changes,
  // but the branch stays.
  const bool branch_follows = tracks_branch && !worktrees().validateBranchName(*renamed);
  if (branch_follows) edited.branch = *renamed;
  // Skips a write that would change nothing. The git rename below does not depend on this: a
  // tracking label "renamed" to itself still goes to git.
  if (edited != *stored) {
    editWorkspace(projectId, workspaceId, [&edited](ProjectWorkspace& workspace) { workspace = edited; });
  }
  if (!branch_follows) return;
  // The caller does not wait: the label shows the new name at once.
  static_cast<void>(spawn(renameBranchInBackground(alive_, worktrees(), projectId, workspaceId, edited.folderPath,
                                                   old_label, *renamed),
                          TaskContext(*services_.queue)));
}

// Takes its strings and ids by value because it outlives the call that started it, and the store
// only weakly, as the store may go while git works. `runner` is a reference and has to outlive the
// task.
Task<void> ProjectStore::renameBranchInBackground(std::weak_ptr<ProjectStore*> store, WorktreeRunner& runner,
                                                  UUID projectId, UUID workspaceId, std::string folder,
                                                  std::string oldBranch, std::string newBranch) {
  const bool renamed = co_await runner.renameBranch(folder, oldBranch, newBranch);
  // The shared pointer holds a pointer to the store, not the store itself: it tells whether the
  // store is still there but does not keep it alive.
  const std::shared_ptr<ProjectStore*> alive = store.lock();
  if (!alive) co_return;
  ProjectStore& self = **alive;
  if (!renamed) {
    // Restores the branch alone, so the new label and any other edit made in the meantime survive.
    self.editWorkspace(projectId, workspaceId, [&oldBranch](ProjectWorkspace& workspace) {
      workspace.branch = oldBranch;
    });
  }
  self.probeNow(projectId);
}

// An unknown project or workspace ends quietly, while a primary or a project without a folder
// throws before git is asked. The store changes only after git has succeeded.
Task<void> ProjectStore::removeWorkspace(UUID projectId, UUID workspaceId) {
  const std::optional<TerminalProject> found = project(projectId);
  const ProjectWorkspace* const listed = found ? listedWorkspace(*found, workspaceId) : nullptr;
  if (listed == nullptr) co_return;
  // A copy, so that the cleanup works on the entry that was asked for, whatever the list holds by
  // then.
  const ProjectWorkspace removed = *listed;
  if (removed.isPrimary) throw RunnerError(RunnerError::Kind::gitFailed, "Cannot remove the primary worktree");
  const ProjectWorkspace* const primary = firstPrimaryWorkspace(*found);
  // Git runs from the primary checkout where there is one. The project's own folder may be the
  // very worktree being removed, as it follows the active workspace.
  const std::optional<std::string> repository_folder =
      primary != nullptr ? std::optional(primary->folderPath) : found->folderPath;
  const std::optional<std::string> repository = repository_folder ? trimmedNonEmpty(*repository_folder) : std::nullopt;
  if (!repository) throw RunnerError(RunnerError::Kind::sourceNotFound, "(project has no folder)");
  // `this` is not used once git runs: the store is looked up again after.
  const std::weak_ptr<ProjectStore*> store = alive_;
  const std::string repository_path = expandingTilde(*repository, *services_.environment).string();
  // A refusal by git throws out of here, so the entry, the windows and the saved scopes all stay
  // as they were.
  co_await worktrees().removeWorktreeAsync(repository_path, removed.folderPath);
  if (const std::shared_ptr<ProjectStore*> alive = store.lock()) (*alive)->forgetRemovedWorkspace(projectId, removed);
}

// Git state and sessions are dropped even if the project has gone meanwhile. The rest edits one
// fresh copy of the list and writes it once, at the end.
void ProjectStore::forgetRemovedWorkspace(const UUID& projectId, const ProjectWorkspace& removed) {
  if (ProjectGitState* const git = gitState()) git->forgetWorkspace(removed.id);
  for (WorkspaceForgetting* const forgetting : WorkspaceForgetting::registered()) {
    forgetting->removeWorkspace(removed.id, projectId);
  }
  std::vector<TerminalProject> list = projects.get();
  const auto found = std::ranges::find(list, projectId, &TerminalProject::id);
  if (found == list.end()) return;
  TerminalProject& edited = *found;
  // The list may have changed, or gone, while git worked.
  if (edited.workspaces) {
    // Erasing comes before the search for the primary: it shifts the elements, which would leave
    // an earlier pointer on the wrong entry.
    std::erase_if(*edited.workspaces,
                  [&removed](const ProjectWorkspace& workspace) { return workspace.id == removed.id; });
  }
  const ProjectWorkspace* const primary = firstPrimaryWorkspace(edited);
  if (edited.activeWorkspaceId == removed.id) {
    // The project falls back to its primary. Without one it has no active workspace and keeps its
    // folder path.
    if (primary != nullptr) {
      makeActive(edited, *primary);
    } else {
      edited.activeWorkspaceId.reset();
    }
  }
  // Id and folder are copied out, since the list that `primary` points into may be reset further
  // down.
  const std::optional<UUID> fallback = primary != nullptr ? std::optional(primary->id) : std::nullopt;
  const std::optional<std::string> fallback_folder =
      primary != nullptr ? std::optional(primary->folderPath) : edited.folderPath;
  for (TerminalController* const controller : TerminalController::all()) {
    const WindowProjectScope& scope = controller->projectScope();
    // Only windows showing the removed worktree are touched. A pane elsewhere stays put even if
    // its shell sits in the removed folder.
    if (scope.projectId.get() != projectId || scope.workspaceId.get() != removed.id) continue;
    moveIdlePanesOut(*controller, removed.folderPath, fallback_folder, *services_.environment);
    rescopeWindow(*controller, projectId, fallback, AgentNotice::withPrevious);
  }
  forgetBrowserScope(projectId, removed.id);
  // A lone primary says no more than the project's own folder does, so the list is dropped and the
  // project is again one without workspaces.
  if (edited.workspaces && edited.workspaces->size() == 1 && edited.workspaces->front().isPrimary) {
    // Copied before the reset destroys the entry; the id is still needed to forget its scope.
    const UUID last_primary = edited.workspaces->front().id;
    edited.workspaces.reset();
    edited.activeWorkspaceId.reset();
    // This includes the windows just moved to the primary above: their workspace id would now name
    // an entry that no longer exists.
    for (TerminalController* const controller : TerminalController::all()) {
      if (controller->projectScope().projectId.get() == projectId) {
        rescopeWindow(*controller, projectId, std::nullopt, AgentNotice::withPrevious);
      }
    }
    forgetBrowserScope(projectId, last_primary);
  }
  setProjects(std::move(list));
}

}  // namespace vorlix
