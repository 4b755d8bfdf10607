#pragma once

// The projects a terminal window can belong to, as the window controllers
// read them: the store of projects installs itself here. With none
// installed there is no current project.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Signal.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class PlatformWindow;
class TerminalController;

// What git last reported of a checkout.
struct ProjectGitSnapshot {
  // When HEAD is detached, the first 7 characters of the commit id.
  std::optional<std::string> branch = {};
  // Modified, staged, untracked or unmerged: any change entry.
  bool isDirty = false;
  // 0 without an upstream.
  std::int64_t ahead = 0;
  std::int64_t behind = 0;
  Date lastChecked = {};
  // Nothing: not checked, or not known.
  std::optional<bool> mergedIntoBase = {};

  // A re-read that found the same state is no change.
  friend bool operator==(const ProjectGitSnapshot& a, const ProjectGitSnapshot& b) {
    return a.branch == b.branch && a.isDirty == b.isDirty && a.ahead == b.ahead && a.behind == b.behind &&
           a.mergedIntoBase == b.mergedIntoBase;
  }
};

class ProjectDirectory {
 public:
  using SnapshotMap = std::map<UUID, ProjectGitSnapshot>;

  virtual ~ProjectDirectory() = default;

  virtual std::optional<UUID> currentProjectId() const = 0;
  // The current project's record; none without a current project.
  virtual std::optional<TerminalProject> currentProject() const = 0;
  // The project of that id; this default knows only the current one.
  virtual std::optional<TerminalProject> project(const UUID& id) const;
  // Every project in the store's order; this default knows only the
  // current one.
  virtual std::vector<TerminalProject> projects() const;
  // Brings the project's last window forward, or opens one for it; false
  // when this directory cannot, as this default.
  virtual bool openProject(const UUID& id);
  // The last git snapshot of a project's folder, and of a workspace's; none
  // before one was taken, as in this default.
  virtual std::optional<ProjectGitSnapshot> gitSnapshot(const UUID& /*projectId*/) const { return std::nullopt; }
  virtual std::optional<ProjectGitSnapshot> workspaceGitSnapshot(const UUID& /*workspaceId*/) const {
    return std::nullopt;
  }
  // Every snapshot taken so far, by project id and by workspace id; none in
  // this default.
  virtual SnapshotMap gitSnapshots() const { return {}; }
  virtual SnapshotMap workspaceGitSnapshots() const { return {}; }
  // The project a tab or window is being opened for right now; none in this
  // default.
  virtual std::optional<UUID> pendingSpawnProjectId() const { return std::nullopt; }
  // Once a window of that project exists, it is no longer on its way.
  virtual void clearPendingSpawn() {}

  // What the windows change. The store keeps each change; this default
  // keeps none.
  // None: no project is current.
  virtual void setCurrentProject(std::optional<UUID> /*id*/) {}
  // Makes the project current and selects it on the project rail.
  virtual void selectProject(const UUID& /*id*/) {}
  // Moves the project just above the one now at `targetIndex`.
  virtual void moveProject(const UUID& /*id*/, std::int64_t /*targetIndex*/) {}
  // Makes the workspace the project's active one; false when the project or
  // the workspace is gone, as in this default.
  virtual bool switchWorkspace(const UUID& /*projectId*/, const UUID& /*workspaceId*/) { return false; }
  // The tab of the project the user worked in last, held weakly.
  virtual void recordFocusedTab(const UUID& /*projectId*/, std::weak_ptr<TerminalController> /*controller*/) {}

  // What the sidebar does to whole projects; each default changes nothing.
  // Takes the file as the project's icon once it loads as an image, else
  // beeps and keeps the icon.
  virtual void setProjectIcon(const UUID& /*id*/, std::string /*path*/) {}
  // Trimmed; a blank name is ignored.
  virtual void renameProject(const UUID& /*id*/, std::string_view /*name*/) {}
  // The worktree folders stay on disk; the agent history goes only when asked.
  virtual void deleteProject(const UUID& /*id*/, bool /*deleteHistory*/) {}
  // Removes the worktree folders first, then the project even when some
  // could not be removed; gives one message per failure.
  virtual Task<std::vector<std::string>> deleteProjectRemovingWorktrees(UUID id, bool deleteHistory);
  // The new project, taking the folder as given; none when it cannot add one.
  virtual std::optional<TerminalProject> addProject(std::string_view /*name*/, std::string /*folderPath*/,
                                                    std::optional<std::string> /*browserURL*/) {
    return std::nullopt;
  }
  // Brings the tab of the project's active workspace forward in `window`'s
  // group, else opens one there; false when it cannot.
  virtual bool showProject(const UUID& /*id*/, const PlatformWindow* /*window*/) { return false; }
  // From the project rail: makes the project current and brings up its
  // last focused tab, else a new tab of it beside `window`; false, opening
  // nothing, without the project or a folder for it.
  virtual bool activateProject(const UUID& /*id*/, const PlatformWindow* /*window*/) { return false; }
  // Makes the project current and opens a new tab of it beside `window`;
  // false as activateProject, and also without a window to open it beside.
  virtual bool openProjectInNewTab(const UUID& /*id*/, const PlatformWindow* /*window*/) { return false; }
  // None clears the icon.
  virtual void setIconPath(const UUID& /*id*/, std::optional<std::string> /*path*/) {}
  // The default project stays on the rail.
  virtual void toggleHiddenFromRail(const UUID& /*id*/) {}
  // Forgets the workspace entry; false when there was none.
  virtual Task<bool> removeWorkspace(UUID projectId, ProjectWorkspace workspace);

  // After a change of the projects, the pending spawn or the snapshots.
  Signal<> changed;

  // The installed directory, or none.
  static ProjectDirectory* installed();
  // None removes it. The caller keeps it alive while installed.
  static void install(ProjectDirectory* directory);
  // The installed directory's projects; none without one.
  static std::vector<TerminalProject> installedProjects();
};

}  // namespace vorlix
