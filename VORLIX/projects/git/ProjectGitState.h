#pragma once

// The git state of every project folder and every workspace folder, and
// when each is probed: a sweep at activation and every 15 s while the
// application is active (the current project, the projects with panes open
// in them, and at most four others not probed for 300 s), the new current
// project, the projects where a command just finished (2 s after the last
// of a burst), and the projects whose git metadata changed on disk (held
// while inactive, swept at the next activation). A folder is probed at
// most once per 2 s and never twice at once; a workspace's merged answer
// is reused for its branch for up to 300 s. The maps are published only
// when a branch, dirty flag, count or merged answer changed. Main thread.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Connection.h"
#include "base/Date.h"
#include "base/Debouncer.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/Subscriptions.h"
#include "base/Task.h"
#include "base/TaskContext.h"
#include "base/UUID.h"
#include "platform/ApplicationActivity.h"
#include "projects/git/GitMetadataWatching.h"
#include "projects/git/ProjectGitProbe.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

// What one round of collecting hands to launching.
struct ProjectGitProbeBatch {
  std::vector<ProjectGitProbe> probes;
  std::set<UUID> clearProjects;
  std::set<UUID> clearWorkspaces;
};

// Its workspaces; none when it has none.
const std::vector<ProjectWorkspace>& workspacesOf(const TerminalProject& project);

class ProjectGitState {
 public:
  using SnapshotMap = std::map<UUID, ProjectGitSnapshot>;
  using ProbeRunner = std::function<Task<std::vector<ProjectGitProbeResult>>(std::vector<ProjectGitProbe>,
                                                                             std::optional<std::string>)>;
  // The git executable; may block, so it runs off the main thread.
  using GitLookup = std::function<Task<std::optional<std::string>>()>;
  // A normalized folder and the project it belongs to.
  using Root = std::pair<UUID, std::string>;

  static constexpr std::chrono::seconds sweepInterval{15};
  static constexpr std::chrono::seconds commandFinishedDelay{2};
  static constexpr double minimumProbeGap = 2;
  static constexpr double staleAfter = 300;
  static constexpr double mergeCacheLifetime = 300;
  static constexpr std::size_t backgroundPerSweep = 4;

  struct Services {
    Published<std::vector<TerminalProject>>* projects = nullptr;
    Published<std::optional<UUID>>* currentProjectId = nullptr;
    // The working folder of every pane that has one.
    std::function<std::vector<std::string>()> workingDirectories;
    // The working folder of the pane whose runtime posted a finished
    // command; none for a sender that is no pane's runtime.
    std::function<std::optional<std::string>(const void* sender)> senderDirectory;
    ApplicationActivity* activity = nullptr;
    // None: nothing is watched.
    GitMetadataWatching::Factory watcher;
    ProbeRunner runProbes;
    GitLookup findGit;
    const Environment* environment = nullptr;
    MainQueue* queue = nullptr;
    NotificationCenter* notifications = nullptr;
  };

  // Over the shared project store, pane runtimes, probe engine, queue and
  // notification centre, and the installed application activity, which
  // must exist.
  static Services applicationServices(GitMetadataWatching::Factory watcher);
  // The application's instance, made over applicationServices at the first
  // call; later calls ignore their watcher.
  static ProjectGitState& startShared(GitMetadataWatching::Factory watcher);
  // Before the main queue goes: its watcher thread and timers end with it.
  static void endShared();
  // The application's instance; null before startShared.
  static ProjectGitState* shared();

  // Hands the watcher the projects' folders and, when the application is
  // active, sweeps at once.
  explicit ProjectGitState(Services services);
  ~ProjectGitState();
  ProjectGitState(const ProjectGitState&) = delete;
  ProjectGitState& operator=(const ProjectGitState&) = delete;

  Published<SnapshotMap> snapshots;
  Published<SnapshotMap> workspaceSnapshots;

  // The project's folder and every workspace's, now: past the 2 s limit
  // and the merged answer's cache, but never a folder already in flight.
  void probeNow(const TerminalProject& project);
  // After the workspace was removed.
  void forgetWorkspace(const UUID& workspaceId);

  // The rules, pure.
  static std::optional<std::string> normalizedRoot(std::string_view path, const Environment& environment);
  static std::vector<Root> projectRoots(const std::vector<TerminalProject>& projects, const Environment& environment);
  // The projects of the longest roots that hold the directory.
  static std::set<UUID> owningProjects(std::string_view directory, const std::vector<Root>& roots,
                                       const Environment& environment);
  static std::set<UUID> activeProjectIDs(const std::vector<TerminalProject>& projects,
                                         const std::optional<UUID>& currentProjectId,
                                         const std::vector<std::string>& workingDirectories,
                                         const Environment& environment);
  // The active ids in list order, then at most `maximumBackground` others
  // not touched for `staleSeconds`, oldest first.
  static std::vector<UUID> selectProjects(const std::vector<UUID>& ids, const std::set<UUID>& active,
                                          const std::map<UUID, Date>& lastTouched, Date now,
                                          std::size_t maximumBackground, double staleSeconds);
  static GitMetadataWatching::Targets watchTargets(const std::vector<TerminalProject>& projects,
                                                   const Environment& environment);

 private:
  Date now() const;
  void refreshSweep(const std::set<UUID>& extra);
  void refresh(const std::set<UUID>& ids);
  void collectProbes(const TerminalProject& project, bool force, ProjectGitProbeBatch& batch);
  void launch(ProjectGitProbeBatch batch);
  void apply(const std::vector<ProjectGitProbeResult>& results, const std::set<UUID>& clearProjects,
             const std::set<UUID>& clearWorkspaces);
  void commandFinished(const std::optional<std::string>& directory);
  void flushCommandRefresh();
  void metadataChanged(const std::set<UUID>& ids);
  void feedWatcher(const std::vector<TerminalProject>& projects);
  void start();
  void stop();

  // Holds the state weakly across the probes.
  static Task<void> probeAndApply(std::weak_ptr<ProjectGitState*> state, ProjectGitProbeBatch batch);

  Services services_;
  std::optional<std::string> gitPath_;
  std::set<UUID> in_flight_;
  std::set<UUID> workspace_in_flight_;
  std::map<UUID, Date> last_probed_at_;
  std::map<UUID, Date> workspace_last_probed_at_;
  std::map<UUID, ProjectGitMergeCacheEntry> merge_cache_;
  std::map<UUID, Date> last_scheduled_at_;
  std::set<UUID> pending_while_inactive_;
  std::unique_ptr<GitMetadataWatching> metadata_watcher_;
  std::optional<GitMetadataWatching::Targets> last_watch_targets_;
  TimerId timer_;
  NotificationBag notifications_;
  std::vector<Connection> cancellables_;
  std::set<UUID> pending_command_refresh_;
  bool pending_command_refresh_is_full_ = false;
  Debouncer command_finished_debouncer_;
  // The running batches' context, cancelled when the state goes: each then
  // ends at once, and its probes' answer, whenever it comes, posts nothing.
  TaskContext batches_;
  // Held weakly by the running batches: gone, their results are dropped.
  std::shared_ptr<ProjectGitState*> alive_;
};

}  // namespace vorlix
