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
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class App;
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
  };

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

  // Writes both keys now.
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
  // Puts the project just above the one now at `targetIndex` (an index past
  // the end: last); the default project never moves, nor does any project
  // go above a default project that stands first. A move to its own place
  // still stores the list.
  void moveProject(const UUID& id, std::int64_t targetIndex);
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
