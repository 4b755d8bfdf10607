/*
 * Keeps the git snapshots of projects and their workspaces current while the application is
 * active. A timer, finished commands, metadata changes, a change of the current project and direct
 * requests all collect probes into a batch, which a coroutine runs off the main queue and then
 * applies to the published maps. An id is marked in flight when its probe is collected and
 * unmarked when its result is applied, so the same folder is not probed twice at once. Coroutines
 * and the watcher reach the state through a weak handle, since they may outlast it.
 */
#include "projects/git/ProjectGitState.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/AwaitBlocking.h"
#include "base/BlockingPool.h"
#include "base/Logger.h"
#include "base/TaskContext.h"
#include "base/TrimmedText.h"
#include "base/HomeRelativePath.h"
#include "projects/ProjectStore.h"
#include "projects/WorktreeRunner.h"
#include "projects/git/ProjectGitProbeEngine.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace vorlix {
namespace {

// Null before startShared() and after endShared(), so users of shared() have to check it.
ProjectGitState* shared_state = nullptr;

double secondsBetween(Date earlier, Date later) { return later.secondsSince1970() - earlier.secondsSince1970(); }

// Less than `gap` seconds ago.
bool recently(const std::map<UUID, Date>& dates, const UUID& id, Date now, double gap) {
  // An id without a date was never probed and does not count as recent.
  const auto found = dates.find(id);
  return found != dates.end() && secondsBetween(found->second, now) < gap;
}

// Done on the blocking pool, so that the search for the program does not hold up the queue that
// awaits it.
Task<std::optional<std::string>> lookUpGit() {
  const auto lookUp = [] { return WorktreeRunner::gitExecutablePath(); };
  co_return co_await awaitBlocking(Qos::utility, lookUp);
}

}  // namespace

ProjectGitState::Services ProjectGitState::applicationServices(GitMetadataWatching::Factory watcher) {
  ProjectStore& store = ProjectStore::shared();
  return Services{
      .projects = &store.projects,
      .currentProjectId = &store.currentProjectId,
      .workingDirectories = [] { return TabRuntimeRegistry::shared().allWorkingDirectories(); },
      .senderDirectory = [](const void* sender) -> std::optional<std::string> {
        // A sender without a runtime gives no directory, which commandFinished() answers with a
        // full sweep.
        const std::shared_ptr<TabRuntime> runtime = TabRuntimeRegistry::shared().runtimeAt(sender);
        return runtime ? runtime->pwd.get() : std::nullopt;
      },
      .activity = ApplicationActivity::installed(),
      .watcher = std::move(watcher),
      .runProbes = ProjectGitProbeEngine::run,
      .findGit = lookUpGit,
      .environment = &Environment::process(),
      .queue = &MainQueue::shared(),
      .notifications = &NotificationCenter::shared(),
  };
}

ProjectGitState& ProjectGitState::startShared(GitMetadataWatching::Factory watcher) {
  // A second call returns the state that exists and leaves its watcher argument unused.
  if (shared_state == nullptr) {
    shared_state = new ProjectGitState(applicationServices(std::move(watcher)));
    // The windows read the application's snapshots through the project
    // directory, whichever directory is installed when they change.
    const auto tell = [](const SnapshotMap&) {
      if (ProjectDirectory* const directory = ProjectDirectory::installed()) directory->changed.emit();
    };
    shared_state->cancellables_.push_back(shared_state->snapshots.changed.connect(tell));
    shared_state->cancellables_.push_back(shared_state->workspaceSnapshots.changed.connect(tell));
  }
  return *shared_state;
}

void ProjectGitState::endShared() {
  // Its batches end with it, before the main queue they would resume on.
  delete std::exchange(shared_state, nullptr);
}

ProjectGitState* ProjectGitState::shared() { return shared_state; }

ProjectGitState::ProjectGitState(Services services)
    : services_(std::move(services)),
      notifications_(*services_.notifications),
      command_finished_debouncer_(commandFinishedDelay, *services_.queue),
      batches_(*services_.queue),
      alive_(std::make_shared<ProjectGitState*>(this)) {
  // The constructor and the later callbacks use the activity unconditionally, so a missing one
  // ends the process here with a logged reason.
  if (!services_.activity) {
    Logger{"ProjectGitState"}.fault("no application activity is installed");
    std::abort();
  }
  notifications_.observe(TabRuntime::commandFinishedNotice, nullptr, [this](const Notification& notice) {
    commandFinished(services_.senderDirectory(notice.sender));
  });
  cancellables_.push_back(services_.activity->isActive().changed.connect([this](const bool& active) {
    if (active) {
      start();
    } else {
      stop();
    }
  }));
  if (services_.watcher) {
    // Holds only the weak handle, because a report may still arrive when the state is gone; it is
    // then dropped.
    metadata_watcher_ = services_.watcher([alive = std::weak_ptr(alive_)](std::set<UUID> ids) {
      if (const std::shared_ptr<ProjectGitState*> state = alive.lock()) (*state)->metadataChanged(ids);
    });
  }
  cancellables_.push_back(
      services_.projects->observe([this](const std::vector<TerminalProject>& projects) { feedWatcher(projects); }));
  // Only a change of the current project probes it; the one at creation
  // waits for the sweep.
  cancellables_.push_back(services_.currentProjectId->changed.connect([this](const std::optional<UUID>& id) {
    // Not forced, so a project or workspace probed within minimumProbeGap is left alone when the
    // user switches back to it.
    if (id) refresh({*id});
  }));
  // Comes last because start() sweeps at once and needs the watcher and the connections above in
  // place.
  if (services_.activity->isActive().get()) start();
}

// Ends the timer and the running batches. A coroutine resumed after this finds its handle expired
// and touches nothing.
ProjectGitState::~ProjectGitState() {
  stop();
  batches_.cancel();
}

Date ProjectGitState::now() const { return Date::fromTimePoint(services_.queue->wallNow()); }

// Forced: it passes over the minimum gap and the cached merged answer, but an id that is already
// in flight is still not probed again.
void ProjectGitState::probeNow(const TerminalProject& project) {
  ProjectGitProbeBatch batch;
  collectProbes(project, true, batch);
  launch(std::move(batch));
}

// Clears the marks and times together with the snapshot, so a later probe of this id is held back
// neither by the gap nor by an old mark.
void ProjectGitState::forgetWorkspace(const UUID& workspaceId) {
  SnapshotMap remaining = workspaceSnapshots.get();
  remaining.erase(workspaceId);
  workspaceSnapshots.set(std::move(remaining));
  workspace_in_flight_.erase(workspaceId);
  workspace_last_probed_at_.erase(workspaceId);
  merge_cache_.erase(workspaceId);
}

void ProjectGitState::refreshSweep(const std::set<UUID>& extra) {
  const std::vector<TerminalProject>& projects = services_.projects->get();
  std::set<UUID> active = activeProjectIDs(projects, services_.currentProjectId->get(),
                                           services_.workingDirectories(), *services_.environment);
  active.insert(extra.begin(), extra.end());
  // For each project, the later of its last probe and its last pick: probed at 100 and picked at
  // 130 gives 130. An id found in just one of the maps keeps that date.
  std::map<UUID, Date> lastTouched = last_probed_at_;
  for (const auto& [id, date] : last_scheduled_at_) {
    Date& touched = lastTouched.try_emplace(id, date).first->second;
    touched = std::max(touched, date);
  }
  const Date moment = now();
  std::vector<UUID> ids;
  ids.reserve(projects.size());
  for (const TerminalProject& project : projects) ids.push_back(project.id);
  const std::vector<UUID> picked =
      selectProjects(ids, active, lastTouched, moment, backgroundPerSweep, staleAfter);
  const std::set<UUID> selected(picked.begin(), picked.end());
  ProjectGitProbeBatch batch;
  for (const TerminalProject& project : projects) {
    if (!selected.contains(project.id)) continue;
    // Noted even if collectProbes() then adds nothing, for instance for a project without a
    // folder. Otherwise such a project would look untouched to every later sweep.
    last_scheduled_at_[project.id] = moment;
    collectProbes(project, false, batch);
  }
  launch(std::move(batch));
}

void ProjectGitState::refresh(const std::set<UUID>& ids) {
  if (ids.empty()) return;
  ProjectGitProbeBatch batch;
  // Goes through the store's projects and not the ids, so an id that has left the store is
  // ignored.
  for (const TerminalProject& project : services_.projects->get()) {
    if (ids.contains(project.id)) collectProbes(project, false, batch);
  }
  launch(std::move(batch));
}

// Adds what is due for one project: its workspaces first, then its own folder. A blank folder path
// goes to the clear sets instead, so that an old snapshot disappears. The project's early returns
// come after the loop and so do not hold back its workspaces.
void ProjectGitState::collectProbes(const TerminalProject& project, bool force, ProjectGitProbeBatch& batch) {
  const Date moment = now();
  for (const ProjectWorkspace& workspace : workspacesOf(project)) {
    const std::optional<std::string> folder = trimmedNonEmpty(workspace.folderPath);
    if (!folder) {
      batch.clearWorkspaces.insert(workspace.id);
      continue;
    }
    if (!force && recently(workspace_last_probed_at_, workspace.id, moment, minimumProbeGap)) continue;
    // The insert both tests and sets the mark. It follows the gap check because an id marked
    // without a probe gets no result, so apply() would not remove the mark and later probes would
    // be skipped.
    if (!workspace_in_flight_.insert(workspace.id).second) continue;
    workspace_last_probed_at_[workspace.id] = moment;
    std::optional<ProjectGitMergeCacheEntry> cached;
    // Only the age is judged here; whether the entry fits the branch is known once the probe has
    // read the status. A forced probe goes without the entry and checks anew.
    if (const auto entry = merge_cache_.find(workspace.id);
        !force && entry != merge_cache_.end() &&
        secondsBetween(entry->second.checkedAt, moment) < mergeCacheLifetime) {
      cached = entry->second;
    }
    // The primary workspace is not asked whether it is merged.
    batch.probes.push_back({ProjectGitProbeTarget::workspace(workspace.id),
                            expandingTilde(*folder, *services_.environment).string(), !workspace.isPrimary,
                            std::move(cached)});
  }
  const std::optional<std::string> folder = trimmedNonEmpty(project.folderPath.value_or(""));
  if (!folder) {
    batch.clearProjects.insert(project.id);
    return;
  }
  if (!force && recently(last_probed_at_, project.id, moment, minimumProbeGap)) return;
  if (!in_flight_.insert(project.id).second) return;
  last_probed_at_[project.id] = moment;
  batch.probes.push_back({ProjectGitProbeTarget::project(project.id),
                          expandingTilde(*folder, *services_.environment).string(), false, std::nullopt});
}

void ProjectGitState::launch(ProjectGitProbeBatch batch) {
  // Clears travel with the probes and take effect when the results arrive. With clears alone there
  // is nothing to wait for, so they are applied at once; an empty batch does nothing.
  if (!batch.probes.empty()) {
    (void)spawn(probeAndApply(alive_, std::move(batch)), batches_);
  } else if (!batch.clearProjects.empty() || !batch.clearWorkspaces.empty()) {
    apply({}, batch.clearProjects, batch.clearWorkspaces);
  }
}

// The handle holds a pointer to the state, not the state itself, so locking it does not keep the
// state alive. It must be locked anew after each co_await and used only up to the next one; what
// the probes need is copied out first.
Task<void> ProjectGitState::probeAndApply(std::weak_ptr<ProjectGitState*> state, ProjectGitProbeBatch batch) {
  std::optional<std::string> gitPath;
  ProbeRunner runProbes;
  GitLookup findGit;
  if (const std::shared_ptr<ProjectGitState*> alive = state.lock()) {
    gitPath = (*alive)->gitPath_;
    runProbes = (*alive)->services_.runProbes;
    findGit = (*alive)->services_.findGit;
  } else {
    co_return;
  }
  if (!gitPath) {
    // A failed lookup is tried again at the next launch.
    Task<std::optional<std::string>> lookup = findGit();
    gitPath = co_await std::move(lookup);
    const std::shared_ptr<ProjectGitState*> alive = state.lock();
    // Gone meanwhile: nobody wants the probes.
    if (!alive) co_return;
    (*alive)->gitPath_ = gitPath;
  }
  // Also runs when no git was found: the probes then come back without snapshots, and apply()
  // removes the old ones and the in-flight marks.
  Task<std::vector<ProjectGitProbeResult>> probing = runProbes(std::move(batch.probes), gitPath);
  const std::vector<ProjectGitProbeResult> results = co_await std::move(probing);
  if (const std::shared_ptr<ProjectGitState*> alive = state.lock()) {
    (*alive)->apply(results, batch.clearProjects, batch.clearWorkspaces);
  }
}

// Changes copies of both maps and sets each once at the end, so listeners see a whole batch as one
// change per map and not one per result.
void ProjectGitState::apply(const std::vector<ProjectGitProbeResult>& results, const std::set<UUID>& clearProjects,
                            const std::set<UUID>& clearWorkspaces) {
  SnapshotMap projects = snapshots.get();
  SnapshotMap workspaces = workspaceSnapshots.get();
  for (const UUID& id : clearProjects) projects.erase(id);
  for (const UUID& id : clearWorkspaces) workspaces.erase(id);
  for (const ProjectGitProbeResult& result : results) {
    const UUID& id = result.target.id;
    const bool isWorkspace = result.target.kind == ProjectGitProbeTarget::Kind::workspace;
    (isWorkspace ? workspace_in_flight_ : in_flight_).erase(id);
    SnapshotMap& map = isWorkspace ? workspaces : projects;
    if (result.snapshot) {
      map.insert_or_assign(id, *result.snapshot);
    } else {
      // A failed probe removes the earlier snapshot, so no outdated state stays on show.
      map.erase(id);
    }
    if (!isWorkspace) continue;
    if (result.mergeCache) {
      merge_cache_.insert_or_assign(id, *result.mergeCache);
    } else {
      merge_cache_.erase(id);
    }
  }
  // Published's own comparison skips a map equal but for lastChecked.
  snapshots.set(std::move(projects));
  workspaceSnapshots.set(std::move(workspaces));
}

void ProjectGitState::commandFinished(const std::optional<std::string>& directory) {
  if (directory && !directory->empty()) {
    // A known directory outside the projects needs no refresh, whereas an unknown one could belong
    // to any project and asks for a sweep.
    const std::set<UUID> ids = owningProjects(
        *directory, projectRoots(services_.projects->get(), *services_.environment), *services_.environment);
    if (ids.empty()) return;
    pending_command_refresh_.insert(ids.begin(), ids.end());
  } else {
    pending_command_refresh_is_full_ = true;
  }
  // The debouncer dies with the state and cancels what it holds.
  command_finished_debouncer_.schedule([this] { flushCommandRefresh(); });
}

void ProjectGitState::flushCommandRefresh() {
  // Both pending fields are emptied before the probing starts, so commands that finish from now on
  // begin a new collection.
  const std::set<UUID> ids = std::exchange(pending_command_refresh_, {});
  if (std::exchange(pending_command_refresh_is_full_, false)) {
    refreshSweep({});
  } else {
    refresh(ids);
  }
}

void ProjectGitState::metadataChanged(const std::set<UUID>& ids) {
  if (services_.activity->isActive().get()) {
    refresh(ids);
  } else {
    // Kept until start(), which hands them to its first sweep as extra ids to probe.
    pending_while_inactive_.insert(ids.begin(), ids.end());
  }
}

void ProjectGitState::feedWatcher(const std::vector<TerminalProject>& projects) {
  GitMetadataWatching::Targets targets = watchTargets(projects, *services_.environment);
  // The list also changes for reasons that leave the watched folders as they were; the watcher is
  // then not disturbed.
  if (last_watch_targets_ == targets) return;
  last_watch_targets_ = targets;
  if (metadata_watcher_) metadata_watcher_->update(std::move(targets));
}

void ProjectGitState::start() {
  // A running timer means already started, so a repeated call neither sweeps again nor adds a
  // second timer.
  if (timer_) return;
  refreshSweep(std::exchange(pending_while_inactive_, {}));
  // Cancelled by stop(), at the latest when the state goes.
  timer_ = services_.queue->startTimer(sweepInterval, true, [this] { refreshSweep({}); });
}

void ProjectGitState::stop() {
  // Resetting the id lets start() work again and makes a second stop() do nothing.
  if (timer_) services_.queue->cancel(std::exchange(timer_, TimerId{}));
}

}  // namespace vorlix
