// The sidebar's tabs rebuilt from the host window's tab group, the runtime
// retry, and archiving a tab.

#include <algorithm>
#include <utility>

#include "base/TabGroup.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/runtime/TabPaneActivity.h"
#include "terminal/runtime/TabPaneActivityRegistry.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
namespace {

// The pane a tab's entry describes: the focused one, else the tree's first.
std::shared_ptr<SurfaceViewModel> chosenPane(const BaseTerminalController& controller) {
  if (std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface()) return focused;
  return controller.surfaceTree.get().surfaceAt(0);
}

// Checking the first slot is enough. retryMissingRuntimes asks this so that a tab whose tree holds
// no pane isn't waited for, since there is no pane to look a runtime up by.
bool hasPanes(const BaseTerminalController& controller) { return controller.surfaceTree.get().surfaceAt(0) != nullptr; }

}  // namespace

// The result keeps the group's order, and refresh publishes one entry per element. Ids the window
// system can't resolve are left out, so no element is null and callers dereference them without a
// check.
std::vector<PlatformWindow*> TerminalSidebarViewModel::tabWindows(const PlatformWindow& host) {
  const TabGroup* const group = host.tabGroup();
  if (group == nullptr) return {const_cast<PlatformWindow*>(&host)};
  std::vector<PlatformWindow*> windows;
  for (const WindowId id : group->windows()) {
    if (PlatformWindow* const window = WindowSystem::shared().window(id)) windows.push_back(window);
  }
  return windows;
}

// An override counts only when the window has a controller and the text isn't empty. With override
// "" and window title "zsh" the result is "zsh"; with both empty it is "Terminal".
std::string TerminalSidebarViewModel::tabTitle(bool terminalController, const std::optional<std::string>& titleOverride,
                                               const std::string& windowTitle) {
  if (terminalController && titleOverride && !titleOverride->empty()) return *titleOverride;
  if (!windowTitle.empty()) return windowTitle;
  return "Terminal";
}

std::string TerminalSidebarViewModel::tabTitle(const PlatformWindow& window) const {
  const BaseTerminalController* const controller = BaseTerminalController::controllerOf(window);
  return tabTitle(controller != nullptr, controller != nullptr ? controller->titleOverride : std::nullopt,
                  window.title());
}

// A window with no controller yields just an id and a title. A controller with no pane leaves
// runtime and folderPath unset, but still gets its activity, override and project scope.
TerminalSidebarViewModel::TabEntry TerminalSidebarViewModel::makeTabEntry(const PlatformWindow& window) {
  TabEntry entry{.id = window.id(), .title = tabTitle(window)};
  BaseTerminalController* const controller = BaseTerminalController::controllerOf(window);
  if (controller == nullptr) return entry;
  if (const std::shared_ptr<SurfaceViewModel> pane = chosenPane(*controller)) {
    // A lookup supplied through services_ takes precedence over the shared registry. The result
    // may be null, which is what retryMissingRuntimes looks for afterwards.
    entry.runtime = services_.runtimeOf ? services_.runtimeOf(pane) : TabRuntimeRegistry::shared().runtime(pane);
    entry.folderPath = pane->pwd.get();
  }
  // The activity lookup takes an owning pointer, so the controller must already be held by a
  // shared_ptr; shared_from_this throws otherwise.
  const std::shared_ptr<BaseTerminalController> owned = controller->shared_from_this();
  entry.paneActivity =
      services_.activityOf ? services_.activityOf(owned) : TabPaneActivityRegistry::shared().activity(owned);
  // Each refresh brings the tab's summary up to date too.
  if (entry.paneActivity) entry.paneActivity->recompute();
  entry.titleOverride = controller->titleOverride;
  if (const auto* const terminal = dynamic_cast<const TerminalController*>(controller)) {
    entry.projectId = terminal->projectScope().projectId.get();
    entry.workspaceId = terminal->projectScope().workspaceId.get();
  }
  return entry;
}

void TerminalSidebarViewModel::refresh() {
  // Cleared before the host check, so the flag is down even when the pass ends early for want of a
  // window.
  refresh_deferred_ = false;
  const PlatformWindow* const host = hostWindow();
  if (host == nullptr) {
    tabs.set({});
    activeTabIndex.set(std::nullopt);
    currentProjectId.set(std::nullopt);
    return;
  }
  const std::vector<PlatformWindow*> windows = tabWindows(*host);
  std::vector<TabEntry> entries;
  entries.reserve(windows.size());
  // One entry per window in the same order: retryMissingRuntimes pairs the two vectors by index.
  for (const PlatformWindow* const window : windows) entries.push_back(makeTabEntry(*window));
  tabs.set(entries);
  retryMissingRuntimes(windows, entries);

  // The host stands in as the selected window unless its group names one that still resolves.
  const PlatformWindow* selectedWindow = host;
  if (const TabGroup* const group = host->tabGroup(); group != nullptr && !group->windows().empty()) {
    const PlatformWindow* const shown = WindowSystem::shared().window(group->selectedWindow());
    if (shown != nullptr) selectedWindow = shown;
  }
  // Matched by id. With windows 4, 7 and 9 and 7 selected the index is 1; a selected window
  // outside the list leaves the index empty.
  const auto selected =
      std::ranges::find_if(windows, [&](const PlatformWindow* window) { return window->id() == selectedWindow->id(); });
  activeTabIndex.set(selected != windows.end() ? std::optional<std::size_t>(selected - windows.begin()) : std::nullopt);
  const auto* const selectedController =
      dynamic_cast<const TerminalController*>(BaseTerminalController::controllerOf(*selectedWindow));
  currentProjectId.set(selectedController != nullptr ? selectedController->projectScope().projectId.get()
                                                     : std::nullopt);
  refreshBroadcastState();
  clearPendingSpawnWhenScoped();
}

void TerminalSidebarViewModel::clearPendingSpawnWhenScoped() {
  ProjectDirectory* const directory = ProjectDirectory::installed();
  if (directory == nullptr) return;
  const std::optional<UUID> pending = directory->pendingSpawnProjectId();
  if (!pending) return;
  // All terminal controllers are searched, not just this host's tabs, because the spawned tab may
  // sit in another window.
  const std::vector<TerminalController*> controllers = TerminalController::all();
  const bool scoped = std::ranges::any_of(controllers, [&](const TerminalController* controller) {
    // pending holds a value by now, so a controller with no project can't match it.
    return controller->projectScope().projectId.get() == pending;
  });
  if (scoped) directory->clearPendingSpawn();
}

// Together with refresh this forms a bounded loop: a tab that has panes but no runtime schedules
// another refresh, which calls back in here, until the runtimes turn up or the limit is reached.
void TerminalSidebarViewModel::retryMissingRuntimes(const std::vector<PlatformWindow*>& windows,
                                                    const std::vector<TabEntry>& entries) {
  std::set<WindowId> waiting;
  for (std::size_t index = 0; index < windows.size() && index < entries.size(); ++index) {
    const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*windows[index]);
    if (entries[index].runtime == nullptr && controller != nullptr && hasPanes(*controller)) {
      waiting.insert(entries[index].id);
    }
  }
  if (waiting.empty()) {
    if (runtime_retry_) queue_.cancel(*runtime_retry_);
    runtime_retry_.reset();
    runtime_retry_count_ = 0;
    runtime_retry_tabs_.clear();
    return;
  }
  // A different set of waiting tabs starts the count afresh. Going from tabs 3 and 5 to just 5
  // resets it to 0, so the remaining tab gets its full number of attempts.
  if (waiting != runtime_retry_tabs_) runtime_retry_count_ = 0;
  runtime_retry_tabs_ = std::move(waiting);
  // One retry is pending at a time, so refreshes from elsewhere neither post a second nor use up
  // an attempt. If the limit were 3, an unchanged set would get three posts and the next call
  // would stop here.
  if (runtime_retry_ || runtime_retry_count_ >= runtimeRetryLimit) return;
  ++runtime_retry_count_;
  // The job holds the model weakly, as it may run after the model is gone. It resets
  // runtime_retry_ before refreshing; otherwise the check above would take the spent job for a
  // pending one and no further retry would be posted.
  runtime_retry_ = queue_.postAfter(runtimeRetryDelay, [weak = WeakSelf(alive_)] {
    const Alive alive = weak.lock();
    if (!alive) return;
    (*alive)->runtime_retry_.reset();
    (*alive)->refresh();
  });
}

// The position counts within tabWindows, the list the published entries are built from. Positions
// out of range and windows without a TerminalController are ignored.
void TerminalSidebarViewModel::archiveTab(std::size_t position) {
  const PlatformWindow* const host = hostWindow();
  if (host == nullptr) return;
  const std::vector<PlatformWindow*> windows = tabWindows(*host);
  if (position >= windows.size()) return;
  auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*windows[position]));
  if (controller == nullptr) return;
  const TerminalWindowView* const view = controller->window();
  // Archived before closing, because the title and path are read from the window that is about to
  // close.
  services_.archives->archive(tabTitle(*windows[position]), view != nullptr ? view->representedPath : std::nullopt);
  TerminalController::closeTabUndoably(*controller, true);
}

}  // namespace vorlix
