#pragma once

// Every project and the current one, kept in the user defaults for the life
// of the process. Loading repairs what it reads (slugs, workspaces, the
// built-in default project first) and stores the repaired list at once;
// each later change of the list goes through the commit step: a save a
// quarter of a second after the last change, and the current project's
// theme handed to the settings overrides. It is also the project directory
// the terminal windows read. Main thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Debouncer.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "bridge/ProjectThemeOverrides.h"
#include "platform/WindowSystem.h"
#include "projects/ProjectRemoval.h"
#include "projects/WorktreeRunner.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class App;
class ProjectGitState;
class RecentFoldersStore;
class TerminalController;

class ProjectStore {
 public:
  static constexpr std::string_view projectsKey = "vorlix.sidebar.projects";
  static constexpr std::string_view currentProjectIdKey = "vorlix.sidebar.currentProjectId";
  static constexpr std::string_view backupLabel = "projects";
  static constexpr std::chrono::milliseconds persistDelay{250};
  static constexpr std::chrono::milliseconds pendingSpawnDuration{1500};
  // Whether showing a project writes the agent guide into its folder.
  static constexpr std::string_view autoAddVorlixMdKey = "vorlix.agent.autoAddVorlixMd";

  struct Services {
    Defaults* defaults = nullptr;
    // Gives "~" and the default project their home, and the data folder
    // its backups.
    const Environment* environment = nullptr;
    MainQueue* queue = nullptr;
    ProjectThemeOverrides* themes = nullptr;
    // Reloads the core's configuration from disk; none: the application has
    // no core app to ask.
    std::function<void()> reloadConfig;
    // Where opened projects note their folder; none: the shared one.
    RecentFoldersStore* recentFolders = nullptr;
    // Does the git work of workspaces; none: the installed one.
    WorktreeRunner* worktrees = nullptr;
    // The git state workspace changes probe and forget in; none: the
    // shared one, once started.
    std::function<ProjectGitState*()> gitState = nullptr;
    // What else forgets a removed project; none: the shared steps.
    ProjectRemoval* removal = nullptr;
  };

  // What a new worktree workspace came with.
  struct CreateWorkspaceResult {
    ProjectWorkspace workspace;
    int nonClonefileCount = 0;
    // Relative paths of the environment files that could not be copied.
    std::vector<std::string> failedCopies;
    WorktreeRunner::PushResult pushResult;
  };
  static constexpr std::string_view workspacesFolderInsideWarning =
      "This folder sits inside the primary checkout. Tools that scan the primary (ripgrep, eslint, watchers) will "
      "recurse into every worktree's files. Consider moving it to a sibling directory.";

  // Over the standard defaults, the process, the shared queue and the
  // settings overrides; made and loaded on first use, never destroyed.
  static ProjectStore& shared();

  // Loads, repairs and stores the list, then detects the missing kinds off
  // the main thread.
  explicit ProjectStore(Services services);
  // Leaves the windows' directory when it is installed there.
  ~ProjectStore();
  ProjectStore(const ProjectStore&) = delete;
  ProjectStore& operator=(const ProjectStore&) = delete;

  // Makes this store the project directory of the terminal windows.
  void installAsDirectory();

  // After loading, the default project is the first. Write it through
  // setProjects.
  Published<std::vector<TerminalProject>> projects;
  // Write it through setCurrentProjectId.
  Published<std::optional<UUID>> currentProjectId;
  // The project a tab or window is being opened for right now.
  Published<std::optional<UUID>> pendingSpawnProjectId;
  // One-shot: the next commit step only clears it.
  bool suppressProjectsSideEffects = false;

  // Stores the list and runs the commit step.
  void setProjects(std::vector<TerminalProject> list);
  void setCurrentProjectId(std::optional<UUID> id);
  // The project currentProjectId names; none when it is unset or names none.
  std::optional<TerminalProject> currentProject() const;
  std::optional<TerminalProject> project(const UUID& id) const;

  // Writes both keys now, in place of the debounced save still waiting.
  void persist();
  // Whether the debounced save has yet to run.
  bool savePending() const { return save_pending_; }
  // Edits a copy of the first project of `id`; stored, with the commit
  // step, only when the copy differs.
  void updateProject(const UUID& id, const std::function<void(TerminalProject&)>& change);
  void updateDetectedKind(const UUID& id, ProjectKind kind);
  // Detects the kind of every project without one, off the main thread.
  void detectMissingKinds();
  // The back-fill loading started; done once its kinds are recorded.
  const std::optional<TaskHandle<void>>& kindDetection() const { return kind_detection_; }

  // pendingSpawnProjectId is `id` until 1.5 s later, unless marked again.
  void markPendingSpawn(const UUID& id);
  // The tab last focused for the controller's project, held weakly.
  void recordFocusedTab(const std::shared_ptr<TerminalController>& controller);
  // The controller recorded for the project, while it lives.
  std::shared_ptr<TerminalController> lastFocusedTab(const UUID& projectId) const;
  // A tab of the project (and workspace, when given) among the tabs of
  // `window`'s tab group; none without a window, and never another
  // window's tab.
  TerminalController* findOpenController(const UUID& projectId, const std::optional<UUID>& workspaceId,
                                         const PlatformWindow* window) const;
  // Whether the controller's window shows the project; a window scoped to
  // the project alone shows its primary workspace.
  static bool controllerShowsProject(const TerminalController& controller, const UUID& projectId,
                                     const std::optional<UUID>& workspaceId, const std::optional<UUID>& primaryId);

  // A project appended for `folderPath`, taken as given: the callers check
  // the folder. A blank name becomes "Project N", N the new count.
  TerminalProject addProject(std::string_view name, std::string folderPath,
                             const std::optional<std::string>& browserURL = std::nullopt);
  // `base` when no project but `excluding` uses it (its slug, else its
  // name's), else the first free base2…base9999, else base and four
  // random hexadecimal digits.
  std::string uniqueAliasSlug(const std::string& base, const std::optional<UUID>& excluding = std::nullopt) const;
  // The project an agent tool's arguments name: "project_id" or
  // "project_name" as a UUID (not looked up), else a project named so in
  // any case, else one whose folder the name is as an absolute or "~" path.
  std::optional<UUID> projectFromToolArguments(const nlohmann::json& arguments) const;
  // Never hides the default project.
  void toggleHiddenFromRail(const UUID& id);
  // Order. The default project never moves, nor does any project go above
  // a default project that stands first. A destination offset counts
  // places in the list before the move, as list views report drops: k is
  // just above the project now at index k, the count is the end. A move
  // the guards refuse stores nothing; an accepted one stores the list, even
  // when the order ends up as it was.

  // 1 when the default project stands first, else 0.
  std::size_t firstMovableIndex() const;
  bool canMoveProjectUp(const UUID& id) const;
  bool canMoveProjectDown(const UUID& id) const;
  void moveProjectUp(const UUID& id);
  void moveProjectDown(const UUID& id);
  // 1-based; none for an unknown id.
  std::optional<std::size_t> projectPosition(const UUID& id) const;
  // Positions below 1 act as 1, beyond the count as last.
  void moveProjectToPosition(const UUID& id, std::int64_t position);
  // The projects at the offsets, in their order, to the destination; nothing
  // when one of them is the default project.
  void moveProjects(const std::set<std::size_t>& offsets, std::size_t destination);
  void moveProjectAtIndex(std::int64_t index, std::int64_t destination);
  void moveProjectToOffset(const UUID& id, std::int64_t destination);
  // Takes the file as the project's icon when it decodes as an image, off
  // the main thread; else beeps and keeps the icon.
  TaskHandle<void> chooseProjectIcon(const UUID& id, std::string path);

  // One field each, stored only when it changes. Trims and ignores blank
  // names.
  void renameProject(const UUID& id, std::string_view name);
  void setProjectName(const UUID& id, std::string name);
  // An empty path clears the icon.
  void setIconPath(const UUID& id, std::optional<std::string> path);
  void setLastUsedShell(const UUID& id, std::optional<std::string> shell);
  // Trimmed; blank clears it.
  void setWorkspacesFolder(const UUID& id, const std::optional<std::string>& folder);
  // An empty list clears them.
  void setWorkspaceEnvCopyGlobs(const UUID& id, std::optional<std::vector<std::string>> globs);
  // Makes the project current; false when there is no such project.
  bool selectProject(const UUID& id);
  // Each record replaces the stored one of its id in place or is appended,
  // then the slugs are repaired; gives how many came.
  std::size_t importProjects(const std::vector<TerminalProject>& incoming);

  // Whether the project has a folder its panes can start in.
  static bool hasWorkingFolder(const TerminalProject& project);

  // Workspaces: the primary checkout and the git worktrees made from it. A
  // project's folder follows its active workspace.

  // A new worktree of the branch (trimmed) in `targetFolder`, else in the
  // default folder under the branch's folder name, made the project's active
  // workspace. Throws a WorktreeRunner::RunnerError before the runner for a
  // project, branch or folder it cannot work with, and the runner's errors
  // unchanged; the store changes only once the worktree exists. The store
  // is read when the task starts, so it must live then.
  Task<CreateWorkspaceResult> createWorkspace(UUID projectId, std::string branchName,
                                              std::optional<std::string> baseRef,
                                              std::optional<std::string> targetFolder, bool pushToRemote);
  // The first primary workspace's folder (trimmed) when not blank, else the
  // project's; none when neither.
  static std::optional<std::string> primaryCheckoutFolder(const TerminalProject& project);
  // The project's worktrees folder ("~" expanded), else the checkout's
  // sibling "<name>-workspaces" when that directory exists, else
  // "<name>-worktrees"; none without a checkout.
  static std::optional<std::string> defaultWorkspacesFolder(const TerminalProject& project,
                                                            const Environment& environment);
  // workspacesFolderInsideWarning when the default folder is the checkout
  // or inside it; else none.
  static std::optional<std::string> workspacesFolderWarning(const TerminalProject& project,
                                                            const Environment& environment);
  // Lists the project's folder as its primary workspace when no workspace
  // is primary, and moves the project's windows without a workspace to it.
  void ensurePrimaryWorkspace(const UUID& projectId);
  // Makes the workspace active (again too), stored and probed; false when
  // the project or the workspace is not there.
  bool activateWorkspace(const UUID& projectId, const UUID& workspaceId);
  // As activateWorkspace, for the list shown only: not saved until another
  // change is, not probed. The active one again writes nothing.
  void activateWorkspaceSilently(const UUID& projectId, const UUID& workspaceId);
  // Lists an existing worktree folder, not active; none for an unknown
  // project or a folder already listed under any spelling.
  std::optional<ProjectWorkspace> adoptWorkspace(const UUID& projectId, std::string folder,
                                                 std::optional<std::string> branch,
                                                 std::optional<std::string> label);
  // A label that tracks the branch takes the branch along (renamed by git
  // in the background, put back when git refuses) when the runner allows
  // the name; otherwise only the label changes. A blank label does nothing.
  void renameWorkspace(const UUID& projectId, const UUID& workspaceId, std::string_view label);
  // Deletes the worktree with git, then moves the project, its windows,
  // their agents and idle panes back to the primary checkout and forgets
  // the workspace. The primary cannot go; the runner's errors leave the
  // store as it was. An unknown project or workspace does nothing.
  Task<void> removeWorkspace(UUID projectId, UUID workspaceId);
  // Removing a project: the default project and unknown ids stay, giving
  // false. The other stores forget the project (deleting its chats and
  // memories under `deleteHistory`, else keeping them without it), its
  // windows and their agents lose it, and when it was current the one that
  // stood before it becomes current.
  bool removeProject(const UUID& id, bool deleteHistory);
  // Deletes the project's worktrees with git first, one at a time, never
  // its primary checkout and none without one; then removes the project
  // whatever they gave. The descriptions of the removals that failed, in
  // workspace order; none for an unknown project.
  Task<std::vector<std::string>> removeProjectWithWorktrees(UUID id, bool deleteHistory);

  // The fields given replace the stored ones; absent ones stay.
  void setWorkspacePullRequest(const UUID& projectId, const UUID& workspaceId, std::optional<int> number,
                               std::optional<std::string> url, std::optional<std::string> state);
  void clearWorkspacePullRequest(const UUID& projectId, const UUID& workspaceId);
  // Each glob trimmed of blanks, blank ones dropped; none or nothing left
  // clears them.
  void applyWorkspaceEnvCopyGlobs(const UUID& projectId, const std::optional<std::vector<std::string>>& globs);

  // Putting a project on the screen: true when a tab or window of it was
  // opened or focused. A missing project, application or working folder,
  // or no window to open a tab in, gives false.
  // Focuses the project's tab in `window`'s group, else opens one in
  // `window` (none: the preferred parent's); notes the visit first and may
  // write the agent guide.
  bool showProject(const UUID& id, const PlatformWindow* window = nullptr);
  // Always a new window; the project is not made current.
  bool openProjectInNewWindow(const UUID& id);
  // Makes the project current first, even when it then fails; a window
  // already scoped to it counts as done, and without a window nothing new
  // opens.
  bool switchWindowToProject(const UUID& id, const PlatformWindow* window = nullptr);
  // A new tab in `window` (none: the preferred parent's).
  bool openProjectInNewTab(const UUID& id, const PlatformWindow* window = nullptr);
  // As openProjectInNewTab, without making the project current.
  bool addProjectTab(const UUID& id, const PlatformWindow* window = nullptr);
  // Brings forward the window of the project's last focused tab, else opens
  // a new window for it; then makes it current.
  bool openProject(const UUID& id);

  // The repairs of a loaded or imported list; pure.
  static std::vector<TerminalProject> assignAliasSlugs(std::vector<TerminalProject> list);
  static std::vector<TerminalProject> normalizeWorkspaces(std::vector<TerminalProject> list);
  // The default project first, marked default and with a folder (`home`).
  static std::vector<TerminalProject> ensureDefaultProject(std::vector<TerminalProject> list, const std::string& home);

 private:
  class Directory;

  void commit();
  void currentProjectDidChange(const std::optional<UUID>& previous);
  void schedulePersist();
  void syncProjectTheme();
  std::string homeFolderPath() const;
  RecentFoldersStore& recentFolders() const;
  // The core app opening windows comes from; none without an application.
  std::shared_ptr<App> guardedApp(const TerminalProject& project) const;
  enum class SpawnIn : std::uint8_t { tab, window };
  std::shared_ptr<TerminalController> openPane(const TerminalProject& project, const std::shared_ptr<App>& app,
                                            SpawnIn where, const PlatformWindow* parent);
  void visit(const TerminalProject& project);
  WorktreeRunner& worktrees() const;
  ProjectRemoval& removal() const;
  // Its windows and their agents left without project or workspace.
  static void unscopeWindows(const UUID& projectId);
  void chooseCurrentAfterRemoval(std::size_t removedIndex);
  // None before the application's git state starts.
  ProjectGitState* gitState() const;
  void probeNow(const UUID& projectId);
  void editWorkspace(const UUID& projectId, const UUID& workspaceId,
                     const std::function<void(ProjectWorkspace&)>& change);
  // Once git removed the worktree: forgets it, and moves what showed it.
  void forgetRemovedWorkspace(const UUID& projectId, const ProjectWorkspace& removed);
  // After the runner's wait: rolls back and throws when the store or the
  // project went meanwhile.
  static Task<CreateWorkspaceResult> finishCreation(std::weak_ptr<ProjectStore*> store, WorktreeRunner& runner,
                                                    UUID projectId, std::string branch,
                                                    WorktreeRunner::CreateInput input);
  // None when the project is gone.
  std::optional<CreateWorkspaceResult> recordCreatedWorkspace(const UUID& projectId, const std::string& branch,
                                                              const WorktreeRunner::CreateOutcome& outcome);
  static Task<void> renameBranchInBackground(std::weak_ptr<ProjectStore*> store, WorktreeRunner& runner,
                                             UUID projectId, UUID workspaceId, std::string folder,
                                             std::string oldBranch, std::string newBranch);

  Services services_;
  Debouncer persist_debouncer_;
  bool save_pending_ = false;
  std::optional<std::string> last_synced_project_theme_;
  bool has_synced_project_theme_ = false;
  bool told_themes_unavailable_ = false;
  std::map<UUID, std::weak_ptr<TerminalController>> last_focused_tab_by_project_;
  std::optional<TaskHandle<void>> kind_detection_;
  std::unique_ptr<Directory> directory_;
  // Held weakly by the work that outlives a turn.
  std::shared_ptr<ProjectStore*> alive_;
};

}  // namespace vorlix
