// Making a worktree workspace of a project, and listing a project's own
// checkout as its primary workspace before the first worktree joins it.

#include <functional>
#include <utility>

#include "base/AwaitBlocking.h"
#include "base/HomeRelativePath.h"
#include "base/TrimmedText.h"
#include "projects/ProjectStore.h"
#include "projects/SanitizeBranchName.h"
#include "projects/VorlixMdInstaller.h"
#include "projects/WindowScopeMoves.h"
#include "projects/git/ProjectGitState.h"

namespace vorlix {
namespace {

using RunnerError = WorktreeRunner::RunnerError;

// The message becomes part of the description a caller sees: "(unknown project)" reads there as
// "Source folder does not exist: (unknown project)".
RunnerError sourceNotFound(std::string message) { return {RunnerError::Kind::sourceNotFound, std::move(message)}; }
RunnerError gitFailed(std::string message) { return {RunnerError::Kind::gitFailed, std::move(message)}; }

std::string tildeExpanded(std::string_view path, const Environment& environment) {
  return expandingTilde(path, environment).string();
}

// The workspace keeps two branch values: its name is the branch as asked for, its branch is what
// the runner reports. They can differ, as when "fix" was asked for and the runner answers
// "attached".
ProjectWorkspace newWorktreeWorkspace(const std::string& branch, const WorktreeRunner::CreateOutcome& outcome) {
  return ProjectWorkspace{.id = UUID(),
                          .name = branch,
                          .folderPath = outcome.folderPath,
                          .branch = outcome.branch,
                          .isPrimary = false,
                          .createdAt = Date::now()};
}

}  // namespace

// Checks the request against the store, turns it into a runner input with expanded paths, and
// hands that to finishCreation. The refusals thrown here come before any git work, so they leave
// nothing to undo.
Task<ProjectStore::CreateWorkspaceResult> ProjectStore::createWorkspace(UUID projectId, std::string branchName,
                                                                        std::optional<std::string> baseRef,
                                                                        std::optional<std::string> targetFolder,
                                                                        bool pushToRemote) {
  // Everything up to the runner reads the store as it is now; `this` is not
  // used once the runner is awaited.
  const std::optional<TerminalProject> found = project(projectId);
  if (!found) throw sourceNotFound("(unknown project)");
  const std::optional<std::string> branch = trimmedNonEmpty(branchName);
  if (!branch) throw gitFailed("Branch name is required");
  // The project's own folderPath is not enough as a source: after a first worktree it holds that
  // worktree's folder. The primary workspace still names the checkout.
  const std::optional<std::string> checkout = primaryCheckoutFolder(*found);
  if (!checkout) throw sourceNotFound("(project has no folder)");
  const Environment& environment = *services_.environment;
  WorktreeRunner::CreateInput input;
  input.sourceFolder = tildeExpanded(*checkout, environment);
  // A target of spaces counts as none given, so the folder is then derived instead of being passed
  // on blank.
  if (const std::optional<std::string> given = targetFolder ? trimmedNonEmpty(*targetFolder) : std::nullopt) {
    input.targetFolder = tildeExpanded(*given, environment);
  } else {
    const std::optional<std::string> parent = defaultWorkspacesFolder(*found, environment);
    if (!parent) throw gitFailed("Could not derive a target folder");
    // Only the folder name is sanitized. Branch "fix/login 12" of a project in /a/shop goes to
    // "/a/shop-worktrees/fix-login-12", while the runner still gets "fix/login 12" as the branch.
    input.targetFolder = (std::filesystem::path(*parent) / sanitizeBranchName(*branch)).string();
  }
  input.branchName = *branch;
  input.baseRef = baseRef ? trimmedNonEmpty(*baseRef) : std::nullopt;
  input.envCopyGlobs = found->workspaceEnvCopyGlobs.value_or(std::vector<std::string>{});
  input.pushToRemote = pushToRemote;
  // The store goes along as a weak pointer, so it may be destroyed while git works. The runner
  // goes as a plain reference and has to outlive the creation.
  co_return co_await finishCreation(alive_, worktrees(), projectId, *branch, std::move(input));
}

// Runs the git part and then records it, or undoes it when there is nothing left to record it in.
// An error thrown by the runner passes straight through to the caller, with the store untouched
// and no rollback asked for.
Task<ProjectStore::CreateWorkspaceResult> ProjectStore::finishCreation(std::weak_ptr<ProjectStore*> store,
                                                                       WorktreeRunner& runner, UUID projectId,
                                                                       std::string branch,
                                                                       WorktreeRunner::CreateInput input) {
  // Copied before the input is moved into the runner, since the rollback below needs the source
  // folder again.
  const std::string source = input.sourceFolder;
  const WorktreeRunner::CreateOutcome outcome = co_await runner.create(std::move(input));
  std::optional<CreateWorkspaceResult> recorded;
  // The result stays empty in two cases, the store destroyed or the project removed from it, and
  // both end in the rollback.
  if (const std::shared_ptr<ProjectStore*> alive = store.lock()) {
    recorded = (*alive)->recordCreatedWorkspace(projectId, branch, outcome);
  }
  if (recorded) co_return std::move(*recorded);
  // The project went while git worked: its worktree goes too.
  const std::function<void()> rollback = [&runner, &source, &outcome] { runner.rollbackCreate(source, outcome); };
  // The rollback holds references to this coroutine's locals, which last because the frame waits
  // here until it is done.
  co_await awaitBlocking(Qos::userInitiated, rollback);
  throw sourceNotFound("(project gone)");
}

// Adds the finished worktree to its project and makes it the active workspace. Returns nothing
// when the project is no longer listed, which tells finishCreation to roll back.
std::optional<ProjectStore::CreateWorkspaceResult> ProjectStore::recordCreatedWorkspace(
    const UUID& projectId, const std::string& branch, const WorktreeRunner::CreateOutcome& outcome) {
  if (services_.defaults->boolValue(autoAddVorlixMdKey)) {
    // A folder that holds the guide keeps it; a failure changes nothing here.
    (void)VorlixMdInstaller::installed().install(outcome.folderPath, "vorlix", false);
  }
  // Has to run before the update below overwrites folderPath with the worktree's folder.
  // Afterwards the primary workspace would be listed with the worktree's path instead of the
  // checkout's.
  ensurePrimaryWorkspace(projectId);
  if (!project(projectId)) return std::nullopt;
  ProjectWorkspace added = newWorktreeWorkspace(branch, outcome);
  updateProject(projectId, [&added](TerminalProject& edited) {
    if (!edited.workspaces) edited.workspaces.emplace();
    edited.workspaces->push_back(added);
    edited.activeWorkspaceId = added.id;
    // folderPath follows the active workspace, so the two are set in the same update.
    edited.folderPath = added.folderPath;
  });
  // Comes after the update, so that the probe sees the new workspace and the new folder.
  probeNow(projectId);
  return CreateWorkspaceResult{.workspace = std::move(added),
                               .nonClonefileCount = outcome.nonClonefileCount,
                               .failedCopies = outcome.failedCopies,
                               .pushResult = outcome.pushResult};
}

// Lists the checkout as the first workspace unless a primary is there already, so repeated calls
// add nothing. An unknown project, or one with a missing or blank folder, is left as it is.
void ProjectStore::ensurePrimaryWorkspace(const UUID& projectId) {
  const std::optional<TerminalProject> found = project(projectId);
  if (!found) return;
  if (found->workspaces && std::ranges::any_of(*found->workspaces, &ProjectWorkspace::isPrimary)) return;
  const std::optional<std::string> folder = found->folderPath ? trimmedNonEmpty(*found->folderPath) : std::nullopt;
  if (!folder) return;
  std::optional<std::string> known_branch;
  if (const ProjectGitState* const git = gitState()) {
    const auto snapshot = git->snapshots.get().find(projectId);
    // The snapshot's branch may itself be empty. Then, as with no snapshot or no git state, the
    // workspace is named "main" while its branch stays unset.
    if (snapshot != git->snapshots.get().end()) known_branch = snapshot->second.branch;
  }
  const ProjectWorkspace primary{.id = UUID(),
                                 .name = known_branch.value_or("main"),
                                 .folderPath = *folder,
                                 .branch = known_branch,
                                 .isPrimary = true,
                                 .createdAt = Date::now()};
  updateProject(projectId, [&primary](TerminalProject& edited) {
    if (!edited.workspaces) edited.workspaces.emplace();
    edited.workspaces->insert(edited.workspaces->begin(), primary);
    // An active workspace already chosen is kept; the primary steps in only where none was set.
    if (!edited.activeWorkspaceId) edited.activeWorkspaceId = primary.id;
  });
  for (TerminalController* const controller : TerminalController::all()) {
    const WindowProjectScope& scope = controller->projectScope();
    // Windows on this project without a workspace were showing the checkout, so they move to the
    // primary that now stands for it. Windows with a workspace of their own stay there. This
    // follows the update, so the id they get is already in the store.
    if (scope.projectId.get() == projectId && !scope.workspaceId.get()) {
      rescopeWindow(*controller, projectId, primary.id, AgentNotice::byAssignment);
    }
  }
}

}  // namespace vorlix
