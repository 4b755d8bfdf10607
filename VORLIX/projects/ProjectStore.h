#pragma once

// Every project and the current one, kept in the user defaults for the life
// of the process. Loading repairs what it reads (slugs, workspaces, the
// built-in default project first) and stores the repaired list at once;
// each later change of the list goes through the commit step: a save a
// quarter of a second after the last change, and the current project's
// theme handed to the settings overrides. It is also the project directory
// the terminal windows read. Main thread.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

class TerminalController;

class ProjectStore {
 public:
  static constexpr std::string_view projectsKey = "vorlix.sidebar.projects";
  static constexpr std::string_view currentProjectIdKey = "vorlix.sidebar.currentProjectId";
  static constexpr std::string_view backupLabel = "projects";
  static constexpr std::chrono::milliseconds persistDelay{250};
  static constexpr std::chrono::milliseconds pendingSpawnDuration{1500};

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
