/*
 * Keeps a sidebar's published state in step with its sources: construction copies in the defaults,
 * stores and project directory, then subscribes to their changes. A change of the tabs, filter
 * mode, current project or projects recomputes the displayed list at once, and changes of the
 * published values are passed on through objectChanged. Window, scope and broadcast notices lead
 * to refreshes, either queued with a weak handle on the model or run at once for the host's tab
 * group. A model whose tab is behind the selected one only notes that a refresh is due.
 */
#include "terminal/sidebar/TerminalSidebarViewModel.h"

#include <utility>

#include "base/TabGroup.h"
#include "platform/WindowSystem.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
namespace {

std::optional<std::string> sidebarIconName(const std::function<bool(std::string_view)>& hasImage) {
  // Calling an empty std::function throws, so a missing image check is answered here with no icon.
  if (!hasImage) return std::nullopt;
  for (const std::string_view name :
       {TerminalSidebarViewModel::sidebarIconResource, TerminalSidebarViewModel::applicationIconResource}) {
    if (hasImage(name)) return std::string(name);
  }
  return std::nullopt;
}

// Whether `window` is among the tabs of `host`'s group, or is `host` when
// it has none.
bool inTabGroupOf(const PlatformWindow& host, const PlatformWindow& window) {
  // Only the presence of a position counts, so the first tab, at 0, matches too.
  if (const TabGroup* const group = host.tabGroup()) return group->index(window.id()).has_value();
  return host.id() == window.id();
}

}  // namespace

// The initialisers read services_, not the parameter, which has been moved from by then. This
// relies on services_ being declared before the three references.
TerminalSidebarViewModel::TerminalSidebarViewModel(Key key, Services services)
    : SidebarVMBase(key),
      services_(std::move(services)),
      defaults_(services_.defaults != nullptr ? *services_.defaults : Defaults::standard()),
      center_(services_.center != nullptr ? *services_.center : NotificationCenter::shared()),
      queue_(services_.queue != nullptr ? *services_.queue : MainQueue::shared()),
      alive_(std::make_shared<TerminalSidebarViewModel*>(this)) {
  // Filling the empty pointers here lets mirrorStores and later code dereference these four
  // without checks.
  if (services_.archives == nullptr) services_.archives = &ArchiveStore::shared();
  if (services_.sessions == nullptr) services_.sessions = &SessionStore::shared();
  if (services_.pins == nullptr) services_.pins = &TabPinStore::shared();
  if (services_.recentFolders == nullptr) services_.recentFolders = &RecentFoldersStore::shared();
  isCollapsed.set(defaults_.boolValue(collapsedKey));
  const std::optional<std::string> storedMode = defaults_.stringValue(tabFilterModeKey);
  // A missing or unknown stored mode falls back to the current project, as an empty optional
  // equals no raw value.
  tabFilterMode.set(storedMode == rawValue(TabFilterMode::all) ? TabFilterMode::all : TabFilterMode::currentProject);
  app_icon_ = sidebarIconName(services_.hasImage);
  registerGlobalObservers();
  mirrorStores();
  mirrorProjectDirectory();
  if (BroadcastMembership* const broadcast = BroadcastMembership::installed()) {
    mirrors_.push_back(broadcast->changed.connect(
        [this] { postToSelf([](TerminalSidebarViewModel& model) { model.refreshBroadcastState(); }); }));
  }
  // The displayed list follows the latest of its four inputs at once.
  const auto update = [this](const auto&) {
    updateDisplayedTabs(tabs.get(), tabFilterMode.get(), currentProjectId.get(), projects.get());
  };
  // Connected only after the starting values are set, so those cause no recomputation; a later
  // change is the first to run it.
  mirrors_.push_back(tabs.changed.connect(update));
  mirrors_.push_back(tabFilterMode.changed.connect(update));
  mirrors_.push_back(currentProjectId.changed.connect(update));
  mirrors_.push_back(projects.changed.connect(update));
  // Last, so that nothing set during construction emits objectChanged.
  announceChanges();
}

void TerminalSidebarViewModel::announceChanges() {
  // The fold makes one connection for each argument. A new published field must join the list
  // below, or its changes will not emit objectChanged.
  const auto announce = [this](auto&... published) {
    (mirrors_.push_back(published.changed.connect([this](const auto&) { objectChanged.emit(); })), ...);
  };
  announce(isCollapsed, tabs, displayedTabs, activeTabIndex, projects, currentProjectId, pendingSpawnProjectId,
           archives, savedSessions, pins, isBroadcasting, recentFolders, tabFilterMode, projectGitSnapshots,
           workspaceGitSnapshots);
}

TerminalSidebarViewModel::~TerminalSidebarViewModel() {
  // Goes first, so that work still in the queue finds its weak handle expired.
  alive_.reset();
  if (runtime_retry_) queue_.cancel(*runtime_retry_);
  // These observers capture the model's bare pointer, so they must be removed before it is gone;
  // the window observers hold a weak handle instead.
  for (const ObserverToken token : global_observers_) center_.removeObserver(token);
  removeWindowObservers();
}

// The queue may outlive the model, so the work travels with a weak handle. That handle guards a
// pointer and does not own the model: locking it does not prolong the model's life, so the work
// must run on the thread that destroys the model.
void TerminalSidebarViewModel::postToSelf(std::function<void(TerminalSidebarViewModel&)> work) {
  queue_.post([weak = WeakSelf(alive_), work = std::move(work)] {
    if (const Alive alive = weak.lock()) work(**alive);
  });
}

void TerminalSidebarViewModel::registerGlobalObservers() {
  const auto refreshLater = [this](const Notification&) {
    // The list is rebuilt on a later turn, not from inside the notice of a window that is just
    // appearing or closing.
    postToSelf([](TerminalSidebarViewModel& model) { model.refresh(); });
  };
  global_observers_.push_back(center_.addObserver(TerminalWindowView::didAwake, nullptr, refreshLater));
  global_observers_.push_back(center_.addObserver(TerminalWindowView::willClose, nullptr, refreshLater));
  global_observers_.push_back(center_.addObserver(tabFilterModeChanged, nullptr, [this](const Notification& note) {
    // The notice's user info lives only as long as the post.
    postToSelf([name = std::string(note.name), info = note.userInfo](TerminalSidebarViewModel& model) {
      model.applyTabFilterModeNotification(Notification{name, nullptr, info});
    });
  }));
}

void TerminalSidebarViewModel::mirrorStores() {
  const auto mirror = [this](auto& source, auto& target) {
    // The current value is copied before subscribing, so the target does not stay empty until the
    // store's next change.
    target.set(source.get());
    // Capturing `target` by reference binds to the published member, not to the parameter, so it
    // stays valid after this lambda returns.
    mirrors_.push_back(source.changed.connect([&target](const auto& value) { target.set(value); }));
  };
  mirror(services_.archives->archives, archives);
  mirror(services_.sessions->named, savedSessions);
  mirror(services_.pins->pins, pins);
  mirror(services_.recentFolders->folders, recentFolders);
}

void TerminalSidebarViewModel::mirrorProjectDirectory() {
  ProjectDirectory* const directory = ProjectDirectory::installed();
  if (directory == nullptr) return;
  // The change signal does not say what changed, so all four values are read again each time.
  const auto read = [this, directory] {
    projects.set(directory->projects());
    pendingSpawnProjectId.set(directory->pendingSpawnProjectId());
    projectGitSnapshots.set(directory->gitSnapshots());
    workspaceGitSnapshots.set(directory->workspaceGitSnapshots());
  };
  read();
  mirrors_.push_back(directory->changed.connect(read));
}

// Adds to the observers already present, so removeWindowObservers must come first when the host
// changes, or a notice would be handled twice.
void TerminalSidebarViewModel::installWindowObservers() {
  const PlatformWindow* const host = hostWindow();
  if (host == nullptr) return;
  // The id is captured instead of the pointer, so a window closed since is looked up as none and
  // not left dangling.
  const WindowId hostId = host->id();
  // Each acts at once, while both the model and the window it was installed
  // for are there.
  const auto refreshFor = [weak = WeakSelf(alive_), hostId](const PlatformWindow* window) {
    const Alive alive = weak.lock();
    const PlatformWindow* const installedOn = WindowSystem::shared().window(hostId);
    if (!alive || installedOn == nullptr || window == nullptr) return;
    // A notice from any tab of the group counts, since this sidebar lists them all.
    if (inTabGroupOf(*installedOn, *window)) (*alive)->refreshUnlessBehind(*installedOn);
  };
  // A background tab's new title shows in its row without its selection.
  for (const std::string_view name :
       {BaseTerminalController::focusedSurfaceChanged, BaseTerminalController::windowTitleChanged}) {
    window_observers_.push_back(center_.addObserver(name, nullptr, [refreshFor](const Notification& note) {
      if (note.sender == nullptr) return;
      // The cast is unchecked: both names must be posted with a BaseTerminalController as their
      // sender.
      refreshFor(static_cast<const BaseTerminalController*>(note.sender)->window());
    }));
  }
  // A page becoming the selected page of the active frame is its window
  // becoming key and main at once.
  window_observers_.push_back(
      center_.addObserver(WindowSystem::windowDidBecomeKey, nullptr,
                          [refreshFor](const Notification&) { refreshFor(WindowSystem::shared().keyWindow()); }));
}

// The sidebar of a tab behind the selected one is out of sight: each of a
// group's sidebars rebuilding its list of every tab at each switch costs the
// square of the tab count. It catches up once its tab shows.
void TerminalSidebarViewModel::refreshUnlessBehind(const PlatformWindow& host) {
  const TabGroup* const group = host.tabGroup();
  // With three tabs and the second selected, the models of the first and third stop here and only
  // the second rebuilds. A lone window or a group of one refreshes directly.
  if (group != nullptr && group->windows().size() > 1 && group->selectedWindow() != host.id()) {
    // Any number of notices while behind leave one pending refresh.
    refresh_deferred_ = true;
    return;
  }
  refresh();
}

void TerminalSidebarViewModel::refreshIfDeferred() {
  // Showing a tab that missed no notice costs no rebuild.
  if (refresh_deferred_) refresh();
}

void TerminalSidebarViewModel::removeWindowObservers() {
  for (const ObserverToken token : window_observers_) center_.removeObserver(token);
  // Emptied so that a later call, such as the destructor's, does not remove the same tokens again.
  window_observers_.clear();
}

void TerminalSidebarViewModel::bindHostScope() {
  // The id handed over is ignored; the queued refresh works out the current project itself.
  bindProjectScope(false, [this](const std::optional<UUID>&) {
    postToSelf([](TerminalSidebarViewModel& model) { model.refresh(); });
  });
}

void TerminalSidebarViewModel::applyTabFilterModeNotification(const Notification& notification) {
  const std::optional<std::string> raw = notification.userInfo.get<std::string>("mode");
  if (!raw) return;
  // Unlike at construction, an unknown mode leaves the present one in place. A known one
  // recomputes the displayed list through the connection made there.
  if (const std::optional<TabFilterMode> mode = tabFilterModeFromRaw(*raw)) tabFilterMode.set(*mode);
}

void TerminalSidebarViewModel::refreshBroadcastState() {
  const PlatformWindow* const host = hostWindow();
  const BaseTerminalController* const controller =
      host != nullptr ? BaseTerminalController::controllerOf(*host) : nullptr;
  const BroadcastMembership* const broadcast = BroadcastMembership::installed();
  // Without a host window, its controller or an installed membership, this sets false, so an old
  // true cannot linger.
  isBroadcasting.set(controller != nullptr && broadcast != nullptr && broadcast->isBroadcasting(*controller));
}

void TerminalSidebarViewModel::toggleBroadcast() {
  const PlatformWindow* const host = hostWindow();
  BaseTerminalController* const controller = host != nullptr ? BaseTerminalController::controllerOf(*host) : nullptr;
  BroadcastMembership* const broadcast = BroadcastMembership::installed();
  if (controller == nullptr || broadcast == nullptr) return;
  broadcast->setBroadcasting(*controller, !broadcast->isBroadcasting(*controller));
  // Reads the result back at once, so this sidebar does not wait for the refresh queued by the
  // membership's change notice.
  refreshBroadcastState();
}

std::optional<TerminalProject> TerminalSidebarViewModel::currentProject() const {
  if (!currentProjectId.get()) return std::nullopt;
  for (const TerminalProject& project : projects.get()) {
    if (project.id == *currentProjectId.get()) return project;
  }
  // The current id may name a project that is not in the list; that gives none, just as no current
  // project does.
  return std::nullopt;
}

std::optional<ProjectGitSnapshot> TerminalSidebarViewModel::currentProjectGitSnapshot() const {
  if (!currentProjectId.get()) return std::nullopt;
  const auto found = projectGitSnapshots.get().find(*currentProjectId.get());
  // A current project without a snapshot gives none too. The result is a copy and does not follow
  // later changes.
  return found != projectGitSnapshots.get().end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace vorlix
