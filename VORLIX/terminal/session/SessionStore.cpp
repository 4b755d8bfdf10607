/*
 * Keeps window layouts as sessions: named ones saved on request and one automatic snapshot, both
 * in a single JSON file. Capturing goes from the controllers' windows through framePages() to
 * makeTab(), which encodes a tab's split tree into bytes; restore() goes the other way through
 * decodeSurfaceTree() and applyTab(). The constructor loads the file, and later changes made here
 * end in persist(), which hands a copy of both parts to a queue for writing.
 * last_auto_capture_windows_ remembers the last automatic layout, so that an unchanged one is not
 * saved again.
 */
#include "terminal/session/SessionStore.h"

#include <fcntl.h>

#include <algorithm>
#include <expected>
#include <ranges>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/AppUndo.h"
#include "base/AtomicWrite.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/TabGroup.h"
#include "base/TrimmedText.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/CorruptedBlobBackup.h"
#include "platform/JSONFileStore.h"
#include "platform/WindowSystem.h"
#include "terminal/session/SessionSurfaceTree.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

const Logger session_log{"SessionStore"};

// Null when no delegate is installed or it has no app. automaticSavingIsOff() then finds no
// setting against saving, and restore() gives up.
std::shared_ptr<App> delegateCoreApp() {
  AppDelegateActions* const delegate = AppDelegateActions::installed();
  return delegate != nullptr ? delegate->coreApp() : nullptr;
}

UndoManager* delegateUndoManager() {
  AppDelegateActions* const delegate = AppDelegateActions::installed();
  return delegate != nullptr ? &delegate->undoManager() : nullptr;
}

// A window opened from a tab without a tree starts in the tab's folder.
SurfaceConfiguration freshPaneConfiguration(const TerminalSessionTab& tab) {
  SurfaceConfiguration configuration;
  if (tab.workingDirectory && !tab.workingDirectory->empty()) configuration.workingDirectory = tab.workingDirectory;
  configuration.environmentVariables = {};
  return configuration;
}

// The frame's tabs in strip order: the window alone without a group.
std::vector<PlatformWindow*> framePages(PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  if (group == nullptr) return {&window};
  // A group lists window ids; an id for which the window system has no window is left out.
  std::vector<PlatformWindow*> pages;
  for (const WindowId id : group->windows())
    if (PlatformWindow* const page = WindowSystem::shared().window(id)) pages.push_back(page);
  return pages;
}

}  // namespace

// A null service falls back to the shared one. The references are taken from services_, since the
// parameter has already been moved from. Loading here means that a store holds its saved sessions
// as soon as it exists.
SessionStore::SessionStore(Services services)
    : services_(std::move(services)),
      queue_(services_.queue != nullptr ? *services_.queue : MainQueue::shared()),
      notifications_(services_.notifications != nullptr ? *services_.notifications : NotificationCenter::shared()) {
  load(services_.environment != nullptr ? *services_.environment : Environment::process());
}

// The timer and the observers call back with a bare pointer to this store, so they have to go
// before it does.
SessionStore::~SessionStore() {
  if (auto_capture_timer_) queue_.cancel(*auto_capture_timer_);
  for (const ObserverToken token : observers_) notifications_.removeObserver(token);
}

SessionStore& SessionStore::shared() {
  // Never destroyed: its timer and observers are on the main queue and the
  // notification centre, which are gone by the time statics are; the quit
  // waited for its writes.
  static SessionStore* const store = new SessionStore();
  return *store;
}

// Reads the file into named and autoSnapshot. A file that is missing or cannot be read leaves both
// as they were; one that does not decode does too, after its bytes are put aside.
void SessionStore::load(const Environment& environment) {
  file_url_ = JSONFileStoreBase::fileURL(fileName, environment);
  sweepStaleTemporariesOnce(file_url_);
  std::optional<TerminalSessionFile> stored;
  const FileDescriptor file(::open(file_url_.c_str(), O_RDONLY | O_CLOEXEC));
  if (const std::optional<std::string> bytes = file.valid() ? readAll(file.get()) : std::nullopt) {
    Expected<TerminalSessionFile> decoded = sharedStoreDecoder.decode<TerminalSessionFile>(*bytes);
    if (decoded) {
      stored = std::move(*decoded);
    } else {
      // The write below replaces the file: keep the user's sessions aside.
      backupCorruptedBlob(*bytes, fileName, environment);
    }
  }
  if (stored) {
    named.set(std::move(stored->named));
    autoSnapshot.set(std::move(stored->autoSession));
  }
  // Writes the file even when nothing was read, so this has to come after the backup of a file
  // that did not decode.
  persist();
  // With the loaded layout as the last one seen, the first unforced autosave writes nothing if the
  // windows still look the same.
  if (autoSnapshot.get()) last_auto_capture_windows_ = autoSnapshot.get()->windows;
}

Date SessionStore::now() const { return services_.now ? services_.now() : Date::now(); }

// Only the setting "never" turns saving off; without an app or a configuration it stays on.
bool SessionStore::automaticSavingIsOff() const {
  const std::shared_ptr<App> app = delegateCoreApp();
  const std::shared_ptr<const Config> config = app != nullptr ? app->config.get() : nullptr;
  return config != nullptr && config->windowSaveState() == "never";
}

void SessionStore::startAutoCapture(std::chrono::nanoseconds interval) {
  // The timer doubles as the mark that capturing has started, so a second call adds neither
  // another timer nor more observers.
  if (auto_capture_timer_) return;
  auto_capture_timer_ = queue_.startTimer(interval, true, [this] { autosaveSession(false); });
  // Going to sleep saves even an unchanged layout and so renews its savedAt; the timer and the
  // loss of focus leave an unchanged one alone.
  observers_.push_back(
      notifications_.addObserver(willSleepNotification, nullptr, [this](const Notification&) { autosaveSession(true); }));
  observers_.push_back(notifications_.addObserver(willResignActiveNotification, nullptr,
                                                  [this](const Notification&) { autosaveSession(false); }));
}

// Replaces the automatic snapshot with the windows shown now. Even a forced call does nothing when
// saving is off or when there is nothing to capture; force only skips the comparison with the last
// layout.
void SessionStore::autosaveSession(bool force) {
  assertMainThread("SessionStore::autosaveSession");
  if (automaticSavingIsOff()) return;
  std::vector<TerminalSessionWindow> windows = captureWindows(true);
  // With no window to save, the previous snapshot stays instead of being replaced by an empty one.
  if (windows.empty()) return;
  if (!force && windows == last_auto_capture_windows_) return;
  last_auto_capture_windows_ = windows;
  const std::optional<TerminalSession>& current = autoSnapshot.get();
  // The snapshot keeps its id from save to save, so a request that names it by id still finds it
  // later. The new session is complete before set() replaces the value that current refers to.
  autoSnapshot.set(TerminalSession{.id = current ? current->id : UUID(),
                                   .name = std::string(autoSessionName),
                                   .savedAt = now(),
                                   .windows = std::move(windows),
                                   .projectId = std::nullopt});
  persist();
}

// Adds a session at the end of the list and returns a copy of it, with its new id. A blank name or
// an empty capture gives nothing and leaves the list as it was. Names need not be unique, since
// the id tells sessions apart.
std::optional<TerminalSession> SessionStore::saveNamedSession(std::string_view name, std::optional<UUID> projectId) {
  assertMainThread("SessionStore::saveNamedSession");
  std::optional<std::string> trimmed = trimmedNonEmpty(name);
  if (!trimmed) return std::nullopt;
  // Unlike the autosave, this takes the tabs that are marked as not restorable too.
  std::vector<TerminalSessionWindow> windows = captureWindows(false);
  if (windows.empty()) return std::nullopt;
  TerminalSession session{
      .id = UUID(), .name = std::move(*trimmed), .savedAt = now(), .windows = std::move(windows), .projectId = projectId};
  std::vector<TerminalSession> sessions = named.get();
  sessions.push_back(session);
  setNamed(std::move(sessions));
  return session;
}

// Gives one entry for each visible frame, with its tabs in strip order. Say three tabs share a
// frame and each has its controller in the list: the first one reached saves all three and marks
// their windows as handled, and the other two are passed over.
std::vector<TerminalSessionWindow> SessionStore::captureWindows(bool onlyRestorable) const {
  std::vector<TerminalSessionWindow> windows;
  std::set<WindowId> handled;
  for (TerminalController* const controller : TerminalController::all()) {
    PlatformWindow* const window = controller->window();
    // A minimised frame is still shown, and still part of the layout.
    if (window == nullptr || !window->isVisible() || handled.contains(window->id())) continue;
    TerminalSessionWindow saved;
    for (PlatformWindow* const page : framePages(*window)) {
      // Marked before the checks below, so a tab that is left out does not bring its frame round a
      // second time.
      handled.insert(page->id());
      const BaseTerminalController* const tab = BaseTerminalController::controllerOf(*page);
      if (tab == nullptr) continue;
      const auto* const terminal = dynamic_cast<const TerminalController*>(tab);
      // Only a TerminalController can opt out; tabs with another kind of controller are kept.
      if (onlyRestorable && terminal != nullptr && !terminal->restorable()) continue;
      saved.tabs.push_back(makeTab(*tab));
    }
    // A frame whose tabs were all left out adds no empty window.
    if (!saved.tabs.empty()) windows.push_back(std::move(saved));
  }
  return windows;
}

// Records what restore() needs for one tab. The folder of the first surface is stored beside the
// tree, as the starting point for a fresh pane if the tree cannot be used later. The project and
// the tab scope exist only for a TerminalController and stay unset otherwise.
TerminalSessionTab SessionStore::makeTab(const BaseTerminalController& controller) {
  const SurfaceTree& tree = controller.surfaceTree.get();
  TerminalSessionTab tab;
  tab.splitTreeData = encodeSurfaceTree(tree);
  if (const std::shared_ptr<SurfaceViewModel> first = tree.surfaceAt(0)) {
    const std::optional<std::string>& folder = first->pwd.get();
    if (folder && !folder->empty()) tab.workingDirectory = folder;
  }
  tab.titleOverride = controller.titleOverride;
  if (const auto* const terminal = dynamic_cast<const TerminalController*>(&controller)) {
    tab.projectId = terminal->projectScope().projectId.get();
    tab.tabScopeId = terminal->tabScopeId();
  }
  return tab;
}

// Gives nothing for an empty tree and also when encoding fails, which is logged. The tab is saved
// either way, and restore() then opens a plain pane for it.
std::optional<std::vector<std::uint8_t>> SessionStore::encodeSurfaceTree(const SurfaceTree& tree) {
  if (tree.isEmpty()) return std::nullopt;
  const Expected<std::string> encoded = sharedStoreEncoder.encode(encodeSessionSurfaceTree(tree));
  if (!encoded) {
    session_log.error("failed to encode surface tree: {}", encoded.error().message);
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(encoded->begin(), encoded->end());
}

// Data that is missing, empty, not JSON or not a valid tree, and a tree without surfaces, all give
// nothing, so the caller has a single case to handle: open a fresh pane in the tab's folder.
std::optional<SurfaceTree> SessionStore::decodeSurfaceTree(const App& app,
                                                           const std::optional<std::vector<std::uint8_t>>& data) {
  if (!data || data->empty()) return std::nullopt;
  nlohmann::json coded;
  // The parser reports malformed input by throwing, so the failure is caught here and becomes an
  // empty result like the others.
  try {
    coded = nlohmann::json::parse(data->begin(), data->end());
  } catch (const nlohmann::json::exception& failure) {
    session_log.error("failed to decode surface tree: {}", failure.what());
    return std::nullopt;
  }
  std::expected<SurfaceTree, SplitTreeCodingError> tree = decodeSessionSurfaceTree(app, coded);
  if (!tree) {
    session_log.error("failed to decode surface tree: {}", tree.error().message);
    return std::nullopt;
  }
  if (tree->isEmpty()) return std::nullopt;
  return std::move(*tree);
}

// Opens new windows for the session and leaves the existing ones alone. False means that there was
// no running app or no tab to open; true means that the windows were attempted, as one that fails
// to open is skipped and the rest go on.
bool SessionStore::restore(const TerminalSession& session) {
  assertMainThread("SessionStore::restore");
  const std::shared_ptr<App> app = delegateCoreApp();
  if (app == nullptr || app->app.get() == nullptr) return false;
  // This holds for a session without windows too, since a test of all elements is true for an
  // empty range.
  if (std::ranges::all_of(session.windows, [](const TerminalSessionWindow& window) { return window.tabs.empty(); }))
    return false;
  for (const TerminalSessionWindow& window : session.windows) {
    if (window.tabs.empty()) continue;
    // The first tab creates the window and the remaining ones are added to it, so without the
    // first its window is skipped altogether.
    const TerminalSessionTab& first = window.tabs.front();
    std::optional<SurfaceTree> tree = decodeSurfaceTree(*app, first.splitTreeData);
    const std::shared_ptr<TerminalController> opened =
        tree ? TerminalController::newWindowWithTree(app, std::move(*tree), std::nullopt, false)
             : TerminalController::newWindow(app, freshPaneConfiguration(first));
    if (opened == nullptr) continue;
    applyTab(*opened, first);
    // Held weakly so that this loop does not keep a frame alive; each further tab checks that the
    // frame and its window are still there.
    const std::weak_ptr<TerminalController> frame = opened;
    for (const TerminalSessionTab& tab : window.tabs | std::views::drop(1)) {
      const std::shared_ptr<TerminalController> parent = frame.lock();
      if (parent == nullptr || parent->window() == nullptr) continue;
      std::optional<SurfaceTree> tabTree = decodeSurfaceTree(*app, tab.splitTreeData);
      // A tab gets either its tree or a fresh configuration, never both. This is settled before
      // the call below moves the tree away.
      const std::optional<SurfaceConfiguration> configuration =
          tabTree ? std::nullopt : std::optional(freshPaneConfiguration(tab));
      if (const std::shared_ptr<TerminalController> added =
              TerminalController::newTab(app, parent->window(), configuration, std::move(tabTree))) {
        applyTab(*added, tab);
      }
    }
  }
  WindowSystem& system = WindowSystem::shared();
  if (!system.isActive()) system.activate();
  return true;
}

// Puts back what neither the tree nor the configuration carries. A missing or empty title leaves
// the controller's own title alone, and the scopes apply only to a TerminalController.
void SessionStore::applyTab(BaseTerminalController& controller, const TerminalSessionTab& tab) const {
  if (tab.titleOverride && !tab.titleOverride->empty()) {
    controller.titleOverride = tab.titleOverride;
    controller.updateWindowTitle();
  }
  auto* const terminal = dynamic_cast<TerminalController*>(&controller);
  if (terminal == nullptr) return;
  // A saved tab names a project but no workspace, so the workspace the controller already has is
  // passed back unchanged.
  const std::optional<UUID> workspace = terminal->projectScope().workspaceId.get();
  terminal->setProjectScope(tab.projectId, workspace);
  terminal->adoptTabScopeId(tab.tabScopeId);
}

bool SessionStore::restoreAutoSnapshot() {
  if (automaticSavingIsOff()) return false;
  // A copy, because restore() takes its session by reference and an autosave during it would
  // replace the stored one.
  const std::optional<TerminalSession> session = autoSnapshot.get();
  if (!session || session->windows.empty()) return false;
  return restore(*session);
}

// Saving, deleting, forgetting a project and undoing a deletion all change the list through here,
// so none of them can leave out the write.
void SessionStore::setNamed(std::vector<TerminalSession> sessions) {
  named.set(std::move(sessions));
  persist();
}

// Removes the session and, if one was really removed, registers the change for undo with the whole
// list before and after. An unknown id registers nothing, so undo gains no step without effect.
void SessionStore::deleteSession(const UUID& id) {
  assertMainThread("SessionStore::deleteSession");
  std::vector<TerminalSession> before = named.get();
  std::vector<TerminalSession> after = before;
  std::erase_if(after, [&](const TerminalSession& session) { return session.id == id; });
  const bool changed = after.size() != before.size();
  setNamed(after);
  UndoManager* const undo = delegateUndoManager();
  if (!changed || undo == nullptr) return;
  AppUndo::registerChange(*undo, UndoTarget{this, alive_}, std::string(deleteActionName), std::move(before),
                          std::move(after), [](UndoTarget& target, const std::vector<TerminalSession>& sessions) {
                            // The undo manager may keep this step longer than the store lives;
                            // alive_ tells whether the pointer can still be used.
                            if (!target.alive.expired()) target.store->setNamed(sessions);
                          });
}

// Drops the named sessions bound to the project. The automatic snapshot is kept, and only its tabs
// lose their tie to the project, so that the layout can still be restored.
void SessionStore::forgetProject(const UUID& projectId) {
  std::vector<TerminalSession> sessions = named.get();
  std::erase_if(sessions, [&](const TerminalSession& session) { return session.projectId == projectId; });
  setNamed(std::move(sessions));
  std::optional<TerminalSession> automatic = autoSnapshot.get();
  if (!automatic) return;
  bool unbound = false;
  for (TerminalSessionWindow& window : automatic->windows) {
    for (TerminalSessionTab& tab : window.tabs) {
      // A tab without a project differs from every id and is passed over here.
      if (tab.projectId != projectId) continue;
      tab.projectId.reset();
      unbound = true;
    }
  }
  // setNamed() has already written the file, so a second write is needed only when the snapshot
  // changed.
  if (!unbound) return;
  autoSnapshot.set(std::move(automatic));
  persist();
}

// Collects the tab scopes that saved sessions still name, from the named ones and the automatic
// snapshot. Tabs without a scope add nothing, and a scope named by several sessions appears once.
std::set<UUID> SessionStore::referencedTabScopeIds() const {
  std::set<UUID> ids;
  const auto collect = [&ids](const TerminalSession& session) {
    for (const TerminalSessionWindow& window : session.windows)
      for (const TerminalSessionTab& tab : window.tabs)
        if (tab.tabScopeId) ids.insert(*tab.tabScopeId);
  };
  std::ranges::for_each(named.get(), collect);
  if (autoSnapshot.get()) collect(*autoSnapshot.get());
  return ids;
}

// Writes both parts on each call, whichever one changed, as they share one file. It has to be
// called after the new value is set, because the copy is taken at once.
void SessionStore::persist() {
  // A copy of the state at the call: the queue touches nothing of the store.
  TerminalSessionFile file{.named = named.get(), .autoSession = autoSnapshot.get()};
  persist_queue_.async([file = std::move(file), url = file_url_] {
    // A failure leaves the old file; the next write brings the whole state.
    if (const Expected<std::string> bytes = sharedStoreEncoder.encode(file)) (void)writeFileAtomically(url, *bytes);
  });
}

}  // namespace vorlix
