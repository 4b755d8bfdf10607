/*
 * Loads the project list and the current project's id from the user defaults, repairs the list,
 * and publishes both. List changes go through setProjects to commit, id changes through
 * setCurrentProjectId to currentProjectDidChange; both paths end in schedulePersist and
 * syncProjectTheme, so writing the published values directly skips saving and theming. Directory
 * is the adapter the terminal windows talk to: it forwards their calls to the store and passes
 * change signals back. Project kinds are detected in a coroutine that reaches the store through a
 * weak handle and records its results by way of updateProject.
 */
#include "projects/ProjectStore.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/AppError.h"
#include "base/AwaitBlocking.h"
#include "base/CodableUserDefaultsStore.h"
#include "base/JSONCoder.h"
#include "base/Logger.h"
#include "base/NotificationCenter.h"
#include "base/UserFolders.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/UserOverrides.h"
#include "platform/CorruptedBlobBackup.h"
#include "projects/ProjectKindDetection.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectSurfaceConfiguration.h"
#include "projects/StoredProjects.h"
#include "projects/git/ProjectGitState.h"

namespace vorlix {
namespace {

const Logger project_store_log{"ProjectStore"};

// The platform's default coders: compact, dates as seconds since 2001.
constexpr JSONEncoder projects_encoder{};
constexpr JSONDecoder projects_decoder{};

// Loading and saving both build their store here, so they cannot drift apart in key or coders.
CodableUserDefaultsStore<StoredProjects> projectsDefaultsStore(Defaults& defaults) {
  return {std::string(ProjectStore::projectsKey), defaults, projects_encoder, projects_decoder};
}

// The view borrows the bytes, so `data` must outlive it.
std::string_view bytesOf(const DefaultsValue::Data& data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// No project and a project without a theme give the same answer, so moving between the two is no
// theme change.
std::optional<std::string> themeOf(const std::optional<TerminalProject>& project) {
  return project ? project->theme : std::nullopt;
}

// The stored current id when it names a decoded project, else the first
// project's.
std::optional<UUID> chosenCurrentId(const std::optional<std::string>& stored,
                                    const std::vector<TerminalProject>& decoded) {
  // With A and B decoded, a stored B gives B, while a stored id of neither, or text that is no
  // UUID, gives A. An empty list gives none.
  const std::optional<UUID> id = stored ? UUID::fromString(*stored) : std::nullopt;
  if (id && std::ranges::find(decoded, *id, &TerminalProject::id) != decoded.end()) return id;
  if (decoded.empty()) return std::nullopt;
  return decoded.front().id;
}

// Carries copies of what detection needs, so the background work reads nothing from the store.
struct KindRequest {
  UUID id;
  std::optional<std::string> folder;
};

using DetectedKinds = std::vector<std::pair<UUID, ProjectKind>>;

// The parameters are taken by value on purpose: they live in the coroutine's frame, which keeps
// the references captured by `detect` valid while the work runs elsewhere.
Task<void> detectKinds(std::weak_ptr<ProjectStore*> store, std::vector<KindRequest> requests,
                       Environment environment) {
  const auto detect = [&requests, &environment] {
    DetectedKinds found;
    for (const KindRequest& request : requests) {
      // Without a folder there is nothing to inspect, so the project is recorded as generic and is
      // not asked about again at the next load.
      const ProjectKind kind =
          request.folder && !request.folder->empty() ? detectProjectKind(*request.folder, environment)
                                                     : ProjectKind::generic;
      found.emplace_back(request.id, kind);
    }
    return found;
  };
  const DetectedKinds found = co_await awaitBlocking(Qos::utility, detect);
  // The lock fails once the store is gone. It keeps only the pointer cell alive, not the store, so
  // no co_await may come between this check and the loop below.
  const std::shared_ptr<ProjectStore*> alive = store.lock();
  if (!alive) co_return;
  // A project removed during detection is skipped by updateProject. Several kinds recorded in a
  // row still end in one save, since each change restarts the same delay.
  for (const auto& [id, kind] : found) (*alive)->updateDetectedKind(id, kind);
}

}  // namespace

// The windows' view of the store: its members read and change the store.
class ProjectStore::Directory final : public ProjectDirectory {
 public:
  // Runs while the store is still being constructed. It may touch `projects` and
  // `pendingSpawnProjectId` only because they are declared before `directory_`.
  explicit Directory(ProjectStore& store) : store_(store) {
    const auto tell = [this](const auto&) { changed.emit(); };
    follows_.push_back(store_.projects.changed.connect(tell));
    follows_.push_back(store_.pendingSpawnProjectId.changed.connect(tell));
  }

  std::optional<UUID> currentProjectId() const override { return store_.currentProjectId.get(); }
  std::optional<TerminalProject> currentProject() const override { return store_.currentProject(); }
  std::optional<TerminalProject> project(const UUID& id) const override { return store_.project(id); }
  std::vector<TerminalProject> projects() const override { return store_.projects.get(); }
  std::optional<UUID> pendingSpawnProjectId() const override { return store_.pendingSpawnProjectId.get(); }
  void clearPendingSpawn() override { store_.pendingSpawnProjectId.set(std::nullopt); }
  // The git state reports its own changes here once it is started.
  SnapshotMap gitSnapshots() const override {
    // Null until the git state has started; callers then see an empty map rather than an error.
    const ProjectGitState* const git = ProjectGitState::shared();
    return git != nullptr ? git->snapshots.get() : SnapshotMap{};
  }
  SnapshotMap workspaceGitSnapshots() const override {
    const ProjectGitState* const git = ProjectGitState::shared();
    return git != nullptr ? git->workspaceSnapshots.get() : SnapshotMap{};
  }
  std::optional<ProjectGitSnapshot> gitSnapshot(const UUID& projectId) const override {
    // gitSnapshots returns a temporary map, which is why entryOf hands back a copy of the entry
    // and not a reference into it.
    return entryOf(gitSnapshots(), projectId);
  }
  std::optional<ProjectGitSnapshot> workspaceGitSnapshot(const UUID& workspaceId) const override {
    return entryOf(workspaceGitSnapshots(), workspaceId);
  }
  void setCurrentProject(std::optional<UUID> id) override { store_.setCurrentProjectId(id); }
  void selectProject(const UUID& id) override { store_.selectProject(id); }
  bool openProject(const UUID& id) override { return store_.openProject(id); }
  void setProjectIcon(const UUID& id, std::string path) override {
    static_cast<void>(store_.chooseProjectIcon(id, std::move(path)));
  }
  void renameProject(const UUID& id, std::string_view name) override { store_.renameProject(id, name); }
  void deleteProject(const UUID& id, bool deleteHistory) override {
    // The result is dropped, so a caller is not told when the store refuses, as it does for the
    // default project.
    static_cast<void>(store_.removeProject(id, deleteHistory));
  }
  Task<std::vector<std::string>> deleteProjectRemovingWorktrees(UUID id, bool deleteHistory) override {
    return store_.removeProjectWithWorktrees(id, deleteHistory);
  }
  std::optional<TerminalProject> addProject(std::string_view name, std::string folderPath,
                                            std::optional<std::string> browserURL) override {
    return store_.addProject(name, std::move(folderPath), browserURL);
  }
  bool showProject(const UUID& id, const PlatformWindow* window) override { return store_.showProject(id, window); }
  bool activateProject(const UUID& id, const PlatformWindow* window) override {
    return store_.switchWindowToProject(id, window);
  }
  bool openProjectInNewTab(const UUID& id, const PlatformWindow* window) override {
    return store_.openProjectInNewTab(id, window);
  }
  void setIconPath(const UUID& id, std::optional<std::string> path) override { store_.setIconPath(id, std::move(path)); }
  void toggleHiddenFromRail(const UUID& id) override { store_.toggleHiddenFromRail(id); }
  // `targetIndex` is an offset in the list before the move, not the final index. In [D, A, B] with
  // D the default project, moving A to 3 gives [D, B, A], and moving it to 2 leaves the order as
  // it was.
  void moveProject(const UUID& id, std::int64_t targetIndex) override { store_.moveProjectToOffset(id, targetIndex); }
  bool switchWorkspace(const UUID& projectId, const UUID& workspaceId) override {
    return store_.activateWorkspace(projectId, workspaceId);
  }
  // The callers show no error: a refusal leaves the entry, and is logged.
  Task<bool> removeWorkspace(UUID projectId, ProjectWorkspace workspace) override {
    // The store's own removal silently does nothing for an unknown project or workspace, so
    // without this check such a call would be reported as a success.
    const std::optional<TerminalProject> found = store_.project(projectId);
    if (!found || !found->workspaces ||
        std::ranges::find(*found->workspaces, workspace.id, &ProjectWorkspace::id) == found->workspaces->end()) {
      co_return false;
    }
    try {
      co_await store_.removeWorkspace(projectId, workspace.id);
    } catch (const std::exception& error) {
      project_store_log.error("worktree {} not removed: {}", workspace.name, error.what());
      co_return false;
    }
    co_return true;
  }
  void recordFocusedTab(const UUID& projectId, std::weak_ptr<TerminalController> controller) override {
    store_.last_focused_tab_by_project_.insert_or_assign(projectId, std::move(controller));
  }

 private:
  static std::optional<ProjectGitSnapshot> entryOf(const SnapshotMap& snapshots, const UUID& id) {
    const auto found = snapshots.find(id);
    return found != snapshots.end() ? std::optional(found->second) : std::nullopt;
  }

  ProjectStore& store_;
  std::vector<Connection> follows_;
};

ProjectStore& ProjectStore::shared() {
  static ProjectStore* const store = new ProjectStore(Services{
      .defaults = &Defaults::standard(),
      .environment = &Environment::process(),
      .queue = &MainQueue::shared(),
      .themes = &UserOverrides::shared(),
      .reloadConfig =
          [] {
            // The delegate and its app are looked up at each call, so the store can be made before
            // the application exists; a reload asked for until then does nothing.
            AppDelegateActions* const delegate = AppDelegateActions::installed();
            const std::shared_ptr<App> app = delegate != nullptr ? delegate->coreApp() : nullptr;
            if (app != nullptr) app->reloadConfig(false);
          },
  });
  return *store;
}

ProjectStore::ProjectStore(Services services)
    : services_(std::move(services)),
      persist_debouncer_(persistDelay, *services_.queue),
      directory_(std::make_unique<Directory>(*this)),
      alive_(std::make_shared<ProjectStore*>(this)) {
  assertMainThread("ProjectStore::ProjectStore");
  Defaults& defaults = *services_.defaults;
  // The raw bytes are read apart from the decoded list because the failure report needs their size
  // and the backup their content, and persist below overwrites the key.
  const std::optional<DefaultsValue::Data> raw = defaults.dataValue(projectsKey);
  std::vector<TerminalProject> decoded;
  bool refused_any = false;
  if (raw) {
    // When nothing can be loaded, `decoded` stays empty, which the backup condition below picks
    // up.
    if (std::optional<StoredProjects> stored = projectsDefaultsStore(defaults).load()) {
      for (const std::string& reason : stored->refused) {
        reportUserDefaultsDecodeFailure(projectsKey, raw->size(), "TerminalProject", AppError{.domain = "JSONDecoder", .code = 0, .message = reason, .underlying = nullptr});
      }
      refused_any = !stored->refused.empty();
      decoded = std::move(stored->projects);
    }
  }
  // Only the backup keeps what the repaired list is about to replace.
  if (raw && (decoded.empty() || refused_any)) backupCorruptedBlob(bytesOf(*raw), backupLabel, *services_.environment);
  // Must come before the next line, which moves `decoded` away. It also means the fallback is the
  // first stored project, not a default project the repair puts in front of it.
  const std::optional<UUID> current = chosenCurrentId(defaults.stringValue(currentProjectIdKey), decoded);
  // Sets the published value directly, so the commit step does not run for the loaded list.
  projects.set(ensureDefaultProject(normalizeWorkspaces(assignAliasSlugs(std::move(decoded))), homeFolderPath()));
  setCurrentProjectId(current);
  persist();
  const std::optional<std::string> theme = themeOf(currentProject());
  services_.themes->setCurrentProjectThemeSilently(theme);
  last_synced_project_theme_ = theme;
  has_synced_project_theme_ = true;
  detectMissingKinds();
}

ProjectStore::~ProjectStore() {
  // The directory is installed as a raw pointer into this store, so leaving it there would dangle.
  // The comparison spares a directory that another store has installed since.
  if (ProjectDirectory::installed() == directory_.get()) ProjectDirectory::install(nullptr);
}

void ProjectStore::installAsDirectory() { ProjectDirectory::install(directory_.get()); }

void ProjectStore::setProjects(std::vector<TerminalProject> list) {
  projects.set(std::move(list));
  commit();
}

void ProjectStore::setCurrentProjectId(std::optional<UUID> id) {
  // Copied before the set, since the change check needs the old value.
  const std::optional<UUID> previous = currentProjectId.get();
  currentProjectId.set(id);
  currentProjectDidChange(previous);
}

std::optional<TerminalProject> ProjectStore::currentProject() const {
  const std::optional<UUID>& id = currentProjectId.get();
  return id ? project(*id) : std::nullopt;
}

// Gives a copy: editing it changes nothing in the store until it goes back through updateProject
// or setProjects.
std::optional<TerminalProject> ProjectStore::project(const UUID& id) const {
  const std::vector<TerminalProject>& list = projects.get();
  const auto found = std::ranges::find(list, id, &TerminalProject::id);
  if (found == list.end()) return std::nullopt;
  return *found;
}

void ProjectStore::persist() {
  // Drops the waiting save, which would only write the same state again.
  persist_debouncer_.cancel();
  save_pending_ = false;
  projectsDefaultsStore(*services_.defaults).save(StoredProjects{projects.get()});
  const std::optional<UUID>& current = currentProjectId.get();
  // Without a current project the key is removed, so the next load falls back to the first stored
  // project.
  services_.defaults->setOrRemoveString(current ? std::optional(current->string()) : std::nullopt,
                                        std::string(currentProjectIdKey));
}

void ProjectStore::commit() {
  // The flag is consumed only here. An updateProject call that finds no project or no difference
  // never gets this far and leaves it set for the next change. The suppressed list is still in
  // `projects`, so any later save writes it.
  if (suppressProjectsSideEffects) {
    suppressProjectsSideEffects = false;
    return;
  }
  schedulePersist();
  syncProjectTheme();
}

void ProjectStore::currentProjectDidChange(const std::optional<UUID>& previous) {
  // Setting the same id again costs neither a save nor a theme check.
  if (currentProjectId.get() == previous) return;
  schedulePersist();
  syncProjectTheme();
}

void ProjectStore::schedulePersist() {
  // Changes at 0, 100 and 200 ms give one save at about 450 ms. persist reads the state when it
  // runs, so that save covers all three.
  save_pending_ = true;
  // The debouncer dies with the store and cancels what it holds.
  persist_debouncer_.schedule([this] { persist(); });
}

void ProjectStore::syncProjectTheme() {
  const std::optional<std::string> theme = themeOf(currentProject());
  // The flag tells "never synced" from "synced with no theme", which the remembered value alone
  // cannot, as both are empty.
  if (has_synced_project_theme_ && last_synced_project_theme_ == theme) return;
  has_synced_project_theme_ = true;
  last_synced_project_theme_ = theme;
  ProjectThemeOverrides& themes = *services_.themes;
  if (!themes.projectThemesAvailable()) {
    // std::exchange returns the old value, so the message is logged the first time only.
    if (!std::exchange(told_themes_unavailable_, true)) {
      project_store_log.info("project themes need the settings overrides; not available yet");
    }
    return;
  }
  const std::optional<std::string> before = themes.currentProjectTheme();
  themes.setProjectTheme(themeOf(currentProject()));
  // Compares what the overrides held before and after, so the configuration is reloaded only when
  // their theme really changed.
  if (themes.currentProjectTheme() == before) return;
  if (services_.reloadConfig) services_.reloadConfig();
}

// `change` must not write the store's list itself: the copy taken here before it runs would
// replace that write. If it throws, the store is untouched.
void ProjectStore::updateProject(const UUID& id, const std::function<void(TerminalProject&)>& change) {
  std::vector<TerminalProject> list = projects.get();
  const auto found = std::ranges::find(list, id, &TerminalProject::id);
  if (found == list.end()) return;
  TerminalProject edited = *found;
  change(edited);
  // An edit without effect stops here, so it neither notifies the windows nor schedules a save.
  if (edited == *found) return;
  *found = std::move(edited);
  setProjects(std::move(list));
}

void ProjectStore::updateDetectedKind(const UUID& id, ProjectKind kind) {
  updateProject(id, [kind](TerminalProject& project) { applyDetectedKind(project, kind); });
}

void ProjectStore::detectMissingKinds() {
  std::vector<KindRequest> requests;
  for (const TerminalProject& project : projects.get()) {
    if (!project.detectedKind) requests.push_back({project.id, workingFolder(project)});
  }
  // Spawned even when no project lacks a kind, so the handle is set after every call. A further
  // call replaces the handle of the earlier run.
  kind_detection_ =
      spawn(detectKinds(alive_, std::move(requests), *services_.environment), TaskContext(*services_.queue));
}

std::string ProjectStore::homeFolderPath() const {
  const std::optional<std::filesystem::path> home = homeFolder(*services_.environment);
  // An unknown home becomes an empty path, which is then what ensureDefaultProject receives.
  return home ? home->string() : std::string();
}

}  // namespace vorlix
