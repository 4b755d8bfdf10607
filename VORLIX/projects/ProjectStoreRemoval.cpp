/*
 * Takes a project out of the store, either alone or after its git worktrees. The coroutine has a
 * runner remove the non-primary worktrees one after another, gathers refusals as text and ends in
 * the plain removal. That one edits the list from a callback inside the removal's steps, then
 * clears the scope of the project's windows, and last picks a new current project from the
 * shortened list, so this order has to hold.
 */
#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/HomeRelativePath.h"
#include "base/TrimmedText.h"
#include "projects/ProjectStore.h"
#include "projects/WindowScopeMoves.h"
#include "projects/git/ProjectGitState.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// The folder git removes the worktrees from: the first primary workspace's,
// else (without one) the project's. A blank primary has no fallback.
std::optional<std::string> primaryFolderOf(const TerminalProject& project, const Environment& environment) {
  std::optional<std::string> folder = project.folderPath;
  if (project.workspaces) {
    const auto primary = std::ranges::find_if(*project.workspaces, &ProjectWorkspace::isPrimary);
    if (primary != project.workspaces->end()) folder = primary->folderPath;
  }
  // Blanks go before the tilde is expanded: with /home/u as home, "~/src/w" becomes /home/u/src/w,
  // and a folder of spaces gives none.
  const std::optional<std::string> trimmed = folder ? trimmedNonEmpty(*folder) : std::nullopt;
  if (!trimmed) return std::nullopt;
  return expandingTilde(*trimmed, environment).string();
}

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    return thrown.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

ProjectRemoval& ProjectStore::removal() const {
  return services_.removal != nullptr ? *services_.removal : ProjectRemoval::shared();
}

bool ProjectStore::removeProject(const UUID& id, bool deleteHistory) {
  const std::vector<TerminalProject>& list = projects.get();
  const auto found = std::ranges::find(list, id, &TerminalProject::id);
  if (found == list.end() || found->isDefault) return false;
  // Worked out now because the callback replaces the list, after which `found` may point at
  // nothing.
  const auto index = static_cast<std::size_t>(found - list.begin());
  const bool was_current = currentProjectId.get() == id;
  removal().run(id, deleteHistory, [this, &id] {
    std::vector<TerminalProject> remaining = projects.get();
    // A step may have changed the list: the project is taken out by id.
    if (const auto listed = std::ranges::find(remaining, id, &TerminalProject::id); listed != remaining.end()) {
      remaining.erase(listed);
      setProjects(std::move(remaining));
    }
    last_focused_tab_by_project_.erase(id);
  });
  // Windows keep their scope while the steps run and lose it afterwards.
  unscopeWindows(id);
  if (was_current) chooseCurrentAfterRemoval(index);
  return true;
}

void ProjectStore::unscopeWindows(const UUID& projectId) {
  for (TerminalController* const controller : TerminalController::all()) {
    if (controller->projectScope().projectId.get() != projectId) continue;
    rescopeWindow(*controller, std::nullopt, std::nullopt, AgentNotice::withPrevious);
  }
}

void ProjectStore::chooseCurrentAfterRemoval(std::size_t removedIndex) {
  const std::vector<TerminalProject>& list = projects.get();
  std::optional<UUID> next;
  // The neighbour before the gap: taking index 3 from four projects leaves index 2. Index 0, or a
  // list that shrank further, falls to the first project.
  if (removedIndex >= 1 && removedIndex <= list.size()) {
    next = list[removedIndex - 1].id;
  } else if (!list.empty()) {
    next = list.front().id;
  }
  setCurrentProjectId(next);
}

// The id is a copy because the coroutine can outlast the caller's argument. An unknown id gives no
// errors.
Task<std::vector<std::string>> ProjectStore::removeProjectWithWorktrees(UUID id, bool deleteHistory) {
  std::vector<std::string> errors;
  const std::optional<TerminalProject> found = project(id);
  if (!found) co_return errors;
  const std::optional<std::string> primary = primaryFolderOf(*found, *services_.environment);
  // `this` is looked up again after every wait: the store may go meanwhile.
  const std::weak_ptr<ProjectStore*> store = alive_;
  WorktreeRunner& runner = worktrees();
  const std::vector<ProjectWorkspace> workspaces = found->workspaces.value_or(std::vector<ProjectWorkspace>{});
  for (const ProjectWorkspace& workspace : workspaces) {
    // Without a primary folder the loop skips every worktree, and the project is still removed.
    if (!primary || workspace.isPrimary) continue;
    std::exception_ptr failure;
    try {
      co_await runner.removeWorktreeAsync(*primary, workspace.folderPath);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // A refused worktree keeps its git state, and the loop goes on to the next.
      errors.push_back(describe(failure));
      continue;
    }
    const std::shared_ptr<ProjectStore*> alive = store.lock();
    // With the store gone there is no project left to remove, so the errors so far are handed
    // back.
    if (alive == nullptr) co_return errors;
    if (ProjectGitState* const git = (*alive)->gitState()) git->forgetWorkspace(workspace.id);
  }
  if (const std::shared_ptr<ProjectStore*> alive = store.lock()) (*alive)->removeProject(id, deleteHistory);
  co_return errors;
}

}  // namespace vorlix
