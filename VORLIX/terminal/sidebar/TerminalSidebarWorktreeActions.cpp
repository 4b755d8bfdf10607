// The sidebar's actions on the current project's workspaces: switching,
// the missing-folder dialog and the pull request of a worktree.

#include <algorithm>
#include <functional>
#include <utility>

#include "base/AwaitBlocking.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix {
namespace {

// Needs no model: it outlives the dialog that opened it.
void warnPullRequestFailed(MainQueue& queue, const std::string& message, std::optional<WindowId> window) {
  const SidebarDialog dialog = ProjectDialogs::pullRequestError(message);
  // The task is let go on purpose: nobody waits for the warning to be dismissed.
  static_cast<void>(
      spawn(Interaction::shared().warning(dialog.message, dialog.informative, window), TaskContext(queue)));
}

}  // namespace

// A runner given with the services takes precedence over the shared one. It is looked up on each
// call, not kept.
WorkspaceRunner& TerminalSidebarViewModel::runner() const {
  return services_.runner != nullptr ? *services_.runner : WorkspaceRunner::shared();
}

// Settles what can be decided at once and leaves the rest to switchAfterStatus. A project the
// directory does not know skips these checks: no workspace is being left, so no status is asked,
// and the directory has the last word on the switch.
void TerminalSidebarViewModel::switchWorkspace(const UUID& workspaceId) {
  const std::optional<UUID> projectId = currentProjectId.get();
  ProjectDirectory* const projects = directory();
  if (!projectId || projects == nullptr) return;
  const std::optional<TerminalProject> project = projects->project(*projectId);
  std::optional<ProjectWorkspace> left;
  if (project) {
    if (project->activeWorkspaceId == workspaceId) return;
    if (project->workspaces) {
      const auto target = std::ranges::find(*project->workspaces, workspaceId, &ProjectWorkspace::id);
      // Only a known workspace with a folder that is gone leads to the dialog. An unknown id or an
      // empty path goes on to the ordinary switch.
      if (target != project->workspaces->end() && !target->folderPath.empty() && !pathExists(target->folderPath)) {
        confirmMissingWorkspaceFolder(*projectId, *target);
        return;
      }
    }
    left = project->activeWorkspace();
  }
  start(switchAfterStatus(WeakSelf(alive_), *projectId, std::move(left), workspaceId));
}

// Takes its arguments by value because the caller's are gone once the coroutine is suspended, and
// holds the model weakly so that the status check does not keep it.
Task<void> TerminalSidebarViewModel::switchAfterStatus(WeakSelf weak, UUID projectId,
                                                       std::optional<ProjectWorkspace> left, UUID targetId) {
  std::string folder;
  WorkspaceRunner* runner = nullptr;
  {
    // The lock ends with this block, before the wait below. What is needed during the wait, the
    // folder and the runner, is copied out first.
    const Alive alive = weak.lock();
    if (alive == nullptr) co_return;
    // The folder stays empty when nothing is left behind or the target is the same workspace; the
    // status check is then skipped and the switch goes straight on.
    if (left && left->id != targetId) folder = (*alive)->expandedPath(left->folderPath);
    runner = &(*alive)->runner();
  }
  bool dirty = false;
  if (!folder.empty()) {
    // A std::function, which has linkage, as everything in a coroutine frame.
    const std::function<std::optional<bool>()> check = [runner, folder] {
      return runner->hasUncommittedChanges(folder);
    };
    // An unknown answer counts as clean: only a definite one warns.
    dirty = (co_await awaitBlocking(Qos::userInitiated, check)) == std::optional<bool>(true);
  }
  // The model may have gone during the check, so it is locked again; a missing one drops the
  // switch without a word.
  const Alive alive = weak.lock();
  if (alive == nullptr) co_return;
  if (dirty) {
    (*alive)->confirmSwitchWithUncommittedChanges(projectId, left, targetId);
    co_return;
  }
  (*alive)->activateAndShow(projectId, targetId);
}

void TerminalSidebarViewModel::activateAndShow(const UUID& projectId, const UUID& workspaceId) {
  ProjectDirectory* const projects = directory();
  // The project is shown only if the directory accepted the switch. The host window is read here,
  // after any dialog, and not when the switch was requested.
  if (projects == nullptr || !projects->switchWorkspace(projectId, workspaceId)) return;
  projects->showProject(projectId, hostWindow());
}

void TerminalSidebarViewModel::confirmSwitchWithUncommittedChanges(const UUID& projectId,
                                                                   const std::optional<ProjectWorkspace>& left,
                                                                   const UUID& targetId) {
  const std::optional<std::string> name = left ? std::optional(left->name) : std::nullopt;
  // The question is created while the model exists and its task handed over, so the coroutine
  // needs the model again only after the answer.
  start(switchAfterAnswer(WeakSelf(alive_), projectId, targetId, ask(ProjectDialogs::uncommittedChanges(name))));
}

Task<void> TerminalSidebarViewModel::switchAfterAnswer(WeakSelf weak, UUID projectId, UUID targetId,
                                                       Task<int> asked) {
  const int answer = co_await std::move(asked);
  const Alive alive = weak.lock();
  // Answer 0 alone goes on to the switch; with any other the current workspace stays active.
  if (answer != 0 || alive == nullptr) co_return;
  (*alive)->activateAndShow(projectId, targetId);
}

void TerminalSidebarViewModel::confirmMissingWorkspaceFolder(const UUID& projectId, const ProjectWorkspace& workspace) {
  start(actOnMissingFolder(WeakSelf(alive_), projectId, workspace, ask(ProjectDialogs::missingFolder(workspace))));
}

// Answer 0 means one of two things: for the primary workspace it opens the project's settings, for
// another it removes the workspace from the directory. The workspace is held by value since it is
// used after the wait.
Task<void> TerminalSidebarViewModel::actOnMissingFolder(WeakSelf weak, UUID projectId, ProjectWorkspace workspace,
                                                        Task<int> asked) {
  const int answer = co_await std::move(asked);
  ProjectDirectory* projects = nullptr;
  {
    // As in switchAfterStatus, the lock must not span the wait for the removal, so only the
    // directory's pointer leaves this block.
    const Alive alive = weak.lock();
    if (answer != 0 || alive == nullptr) co_return;
    TerminalSidebarViewModel& model = **alive;
    if (workspace.isPrimary) {
      if (model.services_.presentProjectSettings) model.services_.presentProjectSettings(projectId, model.hostWindow());
      co_return;
    }
    projects = model.directory();
  }
  // The sidebar follows the directory's change; the answer shows nowhere.
  if (projects != nullptr) static_cast<void>(co_await projects->removeWorkspace(projectId, std::move(workspace)));
}

// Gives up silently without a project, a directory or an active workspace, and for the primary
// workspace, which gets no pull request dialog.
void TerminalSidebarViewModel::openPullRequest() {
  const std::optional<UUID> projectId = currentProjectId.get();
  ProjectDirectory* const projects = directory();
  if (!projectId || projects == nullptr) return;
  const std::optional<TerminalProject> project = projects->project(*projectId);
  if (!project) return;
  const std::optional<ProjectWorkspace> workspace = project->activeWorkspace();
  if (!workspace || workspace->isPrimary) return;
  // The window is remembered by id rather than by pointer, as an error may come back long after
  // the window has closed.
  const std::optional<WindowId> window = hostWindowId();
  start(pullRequestAfterAnswer(&runner(), &queue_, *projectId, *workspace, window,
                               askWithOptions(ProjectDialogs::pullRequest(*workspace))));
}

// Takes no weak reference, unlike the other flows: a confirmed request goes on even if the sidebar
// has gone. Runner and queue are plain pointers and therefore have to outlive it.
Task<void> TerminalSidebarViewModel::pullRequestAfterAnswer(WorkspaceRunner* runner, MainQueue* queue, UUID projectId,
                                                            ProjectWorkspace workspace, std::optional<WindowId> window,
                                                            Task<OptionsAnswer> asked) {
  const OptionsAnswer answer = co_await std::move(asked);
  if (answer.button != 0) co_return;
  // The first checkbox decides on a draft, and an answer without checkboxes means no draft. The
  // error callback captures queue and window id only, so it can still warn without a model.
  WorkspaceRunner::PullRequest request{
      .workspace = std::move(workspace),
      .draft = !answer.checked.empty() && answer.checked.front(),
      .projectId = projectId,
      .onError = [queue, window](std::string message) { warnPullRequestFailed(*queue, message, window); },
  };
  runner->openPullRequestFlow(std::move(request));
}

void TerminalSidebarViewModel::showPullRequestError(const std::string& message, std::optional<WindowId> window) {
  warnPullRequestFailed(queue_, message, window);
}

}  // namespace vorlix
