// What the sidebar's rows, bars and menus do to the window's tabs.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Interaction.h"
#include "base/SharedDateFormats.h"
#include "base/TabGroup.h"
#include "base/Task.h"
#include "bridge/App.h"
#include "bridge/InputKeys.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
namespace {

// A tab's pane for matching pins: the focused one, else the tree's first.
std::shared_ptr<SurfaceViewModel> pinPane(const BaseTerminalController& controller) {
  if (std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface()) return focused;
  return controller.surfaceTree.get().surfaceAt(0);
}

// A missing or empty folder leaves workingDirectory at the configuration's own default.
SurfaceConfiguration configurationIn(const std::optional<std::string>& folder) {
  SurfaceConfiguration configuration;
  if (folder && !folder->empty()) configuration.workingDirectory = *folder;
  return configuration;
}

// A null controller is accepted, so callers can pass the result of newTab straight in. With no
// override the tab keeps the title it already has.
void giveOverride(const std::shared_ptr<TerminalController>& controller, const std::optional<std::string>& override) {
  if (!override || controller == nullptr) return;
  controller->titleOverride = override;
  controller->updateWindowTitle();
}

// A pane without a surface never asks for confirmation.
bool needsConfirmation(const SurfaceViewModel& pane) {
  const nimbrel_surface_t surface = pane.surface();
  return surface != nullptr && nimbrel_surface_needs_confirm_quit(surface);
}

// The text, then Return pressed and released with no text of its own.
void typeCommandLine(const std::shared_ptr<TerminalController>& controller, const std::string& command) {
  if (controller == nullptr) return;
  // Focus is looked up when the typing happens. restartTab posts this after a delay, so the line
  // goes to whichever pane has the focus by then, and is dropped if that pane has no surface
  // model.
  const std::shared_ptr<SurfaceViewModel> pane = controller->focusedSurface();
  if (pane == nullptr || pane->surfaceModel == nullptr) return;
  pane->surfaceModel->sendText(command);
  Input::KeyEvent enter{.keycode = Input::keyCode(Input::Key::enter).value_or(0)};
  pane->surfaceModel->sendKeyEvent(enter);
  // The same event is sent again with only the action changed, so press and release name the same
  // key.
  enter.action = Input::Action::release;
  pane->surfaceModel->sendKeyEvent(enter);
}

// The arguments are taken by value because the task outlives the call that spawned it. The
// controller is held strongly across the wait and the view model weakly: if the sidebar has gone
// by the time the answer comes, the tab is still renamed and only the refresh is skipped.
Task<void> renameWhenAnswered(std::weak_ptr<TerminalSidebarViewModel*> model,
                              std::shared_ptr<BaseTerminalController> controller, std::string initial,
                              WindowId tab) {
  std::string message = "Rename Tab";
  std::string informative = "Leave blank to restore the default.";
  std::string placeholder = "Tab name";
  std::vector<std::string> buttons{"Rename", "Cancel"};
  const PromptAnswer answer = co_await Interaction::shared().prompt(std::move(message), std::move(informative),
                                                                    std::move(initial), std::move(placeholder),
                                                                    std::move(buttons), tab);
  // The answer is an index into buttons, so 0 is "Rename". Any other answer leaves the title as it
  // was.
  if (answer.button != 0) co_return;
  // Taken as typed: spaces alone are a name too.
  controller->titleOverride = answer.text.empty() ? std::nullopt : std::optional(answer.text);
  // The window title is updated before the refresh, because the refresh builds the tab's entry
  // from the controller and the window.
  controller->updateWindowTitle();
  if (const auto alive = model.lock()) (*alive)->refresh();
}

// The shared pointers keep the controllers alive while the sheet is open, even if their tabs are
// closed in the meantime.
Task<void> closeWhenConfirmed(SheetQuestion question, std::vector<std::shared_ptr<TerminalController>> controllers,
                              std::string actionName) {
  const int answer = co_await Interaction::shared().sheet(std::move(question));
  if (answer != 0) co_return;
  // The plain pointers are made only after the answer and stay valid because controllers lives in
  // this task until it ends.
  std::vector<TerminalController*> closing;
  for (const std::shared_ptr<TerminalController>& controller : controllers) closing.push_back(controller.get());
  TerminalController::closeTabsUndoably(closing, actionName);
}

// sessions is a plain pointer used after the wait, so the store must outlive the prompt. The
// project is the one that was current when the prompt opened, not when it is answered.
Task<void> saveWhenNamed(SessionStore* sessions, std::optional<UUID> projectId, std::string initial,
                         std::optional<WindowId> host) {
  std::string message = "Save Session";
  std::string informative = "Capture all open windows and tabs as a named session you can reopen later.";
  std::string placeholder = "Session name";
  std::vector<std::string> buttons{"Save", "Cancel"};
  const PromptAnswer answer = co_await Interaction::shared().prompt(std::move(message), std::move(informative),
                                                                    std::move(initial), std::move(placeholder),
                                                                    std::move(buttons), host);
  if (answer.button != 0) co_return;
  static_cast<void>(sessions->saveNamedSession(answer.text, projectId));
}

}  // namespace

// The position counts in the group's own order. Null comes back for a missing host, a missing
// group, a position past the end or an id that no longer resolves, so callers must check.
PlatformWindow* TerminalSidebarViewModel::tabWindow(std::size_t position) const {
  const PlatformWindow* const host = hostWindow();
  if (host == nullptr) return nullptr;
  const TabGroup* const group = host->tabGroup();
  if (group == nullptr || position >= group->windows().size()) return nullptr;
  return WindowSystem::shared().window(group->windows()[position]);
}

// Also null when the window belongs to another kind of controller, which is why the closing and
// restarting paths skip such tabs.
TerminalController* TerminalSidebarViewModel::terminalAt(std::size_t position) const {
  const PlatformWindow* const window = tabWindow(position);
  if (window == nullptr) return nullptr;
  return dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window));
}

// A non-null result promises an app and a focused pane with a live surface. newTab and newWindow
// rely on that when they dereference all three without checking.
TerminalController* TerminalSidebarViewModel::selectedTabWithFocusedPane() const {
  const PlatformWindow* const host = hostWindow();
  if (host == nullptr) return nullptr;
  auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::selectedTabController(*host));
  if (controller == nullptr || controller->nimbrel() == nullptr) return nullptr;
  const std::shared_ptr<SurfaceViewModel> pane = controller->focusedSurface();
  return pane != nullptr && pane->surface() != nullptr ? controller : nullptr;
}

void TerminalSidebarViewModel::newTab() {
  if (TerminalController* const tab = selectedTabWithFocusedPane()) {
    tab->nimbrel()->newTab(tab->focusedSurface()->surface());
  }
}

void TerminalSidebarViewModel::newWindow() {
  if (TerminalController* const tab = selectedTabWithFocusedPane()) {
    tab->nimbrel()->newWindow(tab->focusedSurface()->surface());
  }
}

void TerminalSidebarViewModel::selectTab(std::size_t position) {
  PlatformWindow* const window = tabWindow(position);
  if (window == nullptr) return;
  // The index is published before the window comes forward, so the sidebar's selection doesn't
  // wait for the next refresh. An empty index differs from any position and is therefore set too.
  if (activeTabIndex.get() != position) activeTabIndex.set(position);
  window->makeKeyAndOrderFront();
}

// Any BaseTerminalController will do here, not just a TerminalController, since the title override
// belongs to the base class.
void TerminalSidebarViewModel::renameTab(std::size_t position) {
  const PlatformWindow* const window = tabWindow(position);
  if (window == nullptr) return;
  BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
  if (controller == nullptr) return;
  // The prompt starts from the override when there is one and from the window's title otherwise.
  std::string initial = controller->titleOverride.value_or(window->title());
  static_cast<void>(
      spawn(renameWhenAnswered(WeakSelf(alive_), controller->shared_from_this(), std::move(initial), window->id())));
}

void TerminalSidebarViewModel::closeTab(std::size_t position) {
  if (TerminalController* const controller = terminalAt(position)) controller->closeTab();
}

// Answered from the last published entries rather than the live windows. Folder and override
// identify a pin; the displayed title plays no part.
bool TerminalSidebarViewModel::isTabPinned(std::size_t position) const {
  if (position >= tabs.get().size()) return false;
  const TabEntry& entry = tabs.get()[position];
  return services_.pins->isPinned(entry.folderPath, entry.titleOverride);
}

void TerminalSidebarViewModel::toggleTabPin(std::size_t position) {
  if (position >= tabs.get().size()) return;
  // Copied rather than referenced, so the entry stays intact should changing the pins cause tabs
  // to be rebuilt.
  const TabEntry entry = tabs.get()[position];
  if (const std::optional<TabPinStore::PinEntry> pin = services_.pins->find(entry.folderPath, entry.titleOverride)) {
    services_.pins->unpin(pin->id);
  } else {
    // The title is stored with the new pin, but the lookup above goes by folder and override
    // alone, so a later change of the window's title doesn't unpin the tab.
    services_.pins->pin(entry.title, entry.folderPath, entry.titleOverride);
  }
}

// Looks for an open tab that matches the pin, in the groups of all terminal windows, and opens a
// new one only if none is found.
void TerminalSidebarViewModel::openPinnedTab(std::size_t pinPosition, TabPinStore& pins) {
  // wanted refers into this copy, so it stays valid to the end even if the store's list changes
  // meanwhile.
  const std::vector<TabPinStore::PinEntry> list = pins.pins.get();
  if (pinPosition >= list.size()) return;
  const TabPinStore::PinEntry& wanted = list[pinPosition];
  // A group with several terminal tabs is walked once for each of them until a match is found. The
  // repeats don't alter the outcome, because the first match returns.
  for (const TerminalController* const terminal : TerminalController::all()) {
    const TerminalWindowView* const own = terminal->window();
    const TabGroup* const group = own != nullptr ? own->tabGroup() : nullptr;
    if (group == nullptr) continue;
    for (const WindowId id : group->windows()) {
      PlatformWindow* const window = WindowSystem::shared().window(id);
      if (window == nullptr) continue;
      // Declared inside the loop so that a window without a controller or a pane doesn't inherit
      // the previous window's values.
      std::optional<std::string> folder;
      std::optional<std::string> override;
      if (const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window)) {
        if (const std::shared_ptr<SurfaceViewModel> pane = pinPane(*controller)) folder = pane->pwd.get();
        override = controller->titleOverride;
      }
      // The store does the matching and only ids are compared here, so the rule for what belongs
      // to a pin stays the same as in isTabPinned and toggleTabPin.
      const std::optional<TabPinStore::PinEntry> found = pins.find(folder, override);
      if (found && found->id == wanted.id) {
        window->makeKeyAndOrderFront();
        WindowSystem::shared().activate();
        return;
      }
    }
  }
  // The new tab needs a parent window to join; without one nothing is opened.
  TerminalController* const parent = TerminalController::preferredParent();
  if (parent == nullptr || parent->window() == nullptr) return;
  giveOverride(TerminalController::newTab(parent->nimbrel(), parent->window(), configurationIn(wanted.folderPath)),
               wanted.titleOverride);
}

// Closes the tab and opens another with the same folder and title override, then types the old
// command into it. Whatever is needed from the old tab has to be collected before the close.
void TerminalSidebarViewModel::restartTab(std::size_t position) {
  TerminalController* const old = terminalAt(position);
  // Both checks are needed: terminalAt reads the live group, while tabs is the list from the last
  // refresh and may be shorter.
  if (old == nullptr || position >= tabs.get().size()) return;
  const TabEntry entry = tabs.get()[position];
  std::optional<std::string> command;
  // The last command wins over the foreground one. With "make test" as the last command and "vim"
  // in the foreground, "make test" is typed; "vim" is used only if no last command is known.
  if (entry.runtime) command = entry.runtime->lastCommand.get() ? entry.runtime->lastCommand.get()
                                                                : entry.runtime->foregroundArgv.get();
  const std::optional<std::string> override = old->titleOverride;
  const std::shared_ptr<App> app = old->nimbrel();
  // The old window may be gone once closed: the new tab then joins the
  // first of its former neighbours still open.
  std::vector<WindowId> parents;
  // The old window goes first and the rest follow in the group's order. For window 7 in a group of
  // 4, 7 and 9 the list is 7, 4, 9, so 4 becomes the parent if 7 is gone after the close.
  if (const TerminalWindowView* const window = old->window()) {
    parents.push_back(window->id());
    if (const TabGroup* const group = window->tabGroup()) {
      std::ranges::copy_if(group->windows(), std::back_inserter(parents),
                           [&](WindowId id) { return id != window->id(); });
    }
  }
  const SurfaceConfiguration configuration = configurationIn(entry.folderPath);
  // From here on only the copies made above are used, not the old controller or its window.
  TerminalController::closeTabUndoably(*old, true);
  if (parents.empty()) return;
  const auto parent = std::ranges::find_if(parents, [](WindowId id) { return WindowSystem::shared().window(id); });
  if (parent == parents.end()) return;
  const std::shared_ptr<TerminalController> fresh =
      TerminalController::newTab(app, WindowSystem::shared().window(*parent), configuration);
  giveOverride(fresh, override);
  if (!command || command->empty()) return;
  // The new pane needs time to come up, as typeCommandLine drops the line if there is no surface
  // model yet. The job shares ownership of the new controller, so it is still there when the delay
  // ends.
  queue_.postAfter(restartTypingDelay, [fresh, line = *command] { typeCommandLine(fresh, line); });
}

// Empty for a position past the end and for a tab whose runtime hasn't been found.
std::optional<std::int32_t> TerminalSidebarViewModel::processTreeRoot(std::size_t position) const {
  if (position >= tabs.get().size() || tabs.get()[position].runtime == nullptr) return std::nullopt;
  return tabs.get()[position].runtime->shellPid;
}

// An id the directory doesn't know is treated like no id at all: the tab leaves its project.
void TerminalSidebarViewModel::moveTabToProject(std::size_t position, const std::optional<UUID>& projectId) {
  TerminalController* const controller = terminalAt(position);
  if (controller == nullptr) return;
  std::optional<TerminalProject> project;
  if (const ProjectDirectory* const directory = ProjectDirectory::installed(); directory != nullptr && projectId) {
    project = directory->project(*projectId);
  }
  if (project) {
    // Project and workspace are set together, so the tab doesn't keep a workspace of its former
    // project.
    controller->setProjectScope(project->id, project->activeWorkspaceId);
  } else {
    controller->setProjectScope(std::nullopt, std::nullopt);
  }
  // The scope is read only when entries are rebuilt, so without this the tab would still be listed
  // under its old project.
  refresh();
}

// Follows the current filter. Each displayed tab carries its index in the full list: if only tabs
// 1 and 3 are shown, terminalAt is asked for 1 and 3, not for 0 and 1.
std::vector<TerminalController*> TerminalSidebarViewModel::tabControllersInScope() const {
  std::vector<TerminalController*> controllers;
  for (const DisplayedTab& pair : displayedTabs.get()) {
    if (TerminalController* const controller = terminalAt(pair.index)) controllers.push_back(controller);
  }
  return controllers;
}

// A tab is active when its window's agent is streaming or when a runtime in it reports a working
// agent. closeInactiveTabs spares such tabs.
bool TerminalSidebarViewModel::isTabActive(const TerminalController& controller) const {
  const AgentManager* agent = nullptr;
  if (services_.agentOf) {
    agent = services_.agentOf(controller);
  } else if (const TerminalWindowView* const window = controller.window()) {
    agent = AgentManagerRegistry::shared().manager(*window);
  }
  if (agent != nullptr && agent->isStreaming()) return true;
  // Every pane is considered, not just the focused one, so an agent working in a background split
  // keeps the whole tab active.
  return std::ranges::any_of(controller.surfaceTree.get(), [&](const std::shared_ptr<SurfaceViewModel>& pane) {
    const std::shared_ptr<TabRuntime> runtime =
        services_.runtimeOf ? services_.runtimeOf(pane) : TabRuntimeRegistry::shared().runtime(pane);
    return runtime != nullptr && runtime->agentActivityState.get() == AgentActivityState::working;
  });
}

// Counts over the same tabs and with the same test as closeInactiveTabs, so the number agrees with
// what that would close at this moment.
std::size_t TerminalSidebarViewModel::inactiveTabCount() const {
  return static_cast<std::size_t>(std::ranges::count_if(
      tabControllersInScope(), [&](const TerminalController* controller) { return !isTabActive(*controller); }));
}

// Both conditions matter: in current-project mode with no project selected, the tabs don't count
// as scoped.
bool TerminalSidebarViewModel::isScopedToProject() const {
  return tabFilterMode.get() == TabFilterMode::currentProject && currentProjectId.get().has_value();
}

// Tabs without a TerminalController get no row, because closeSelectedTabs couldn't close them.
std::vector<CloseTabsPickerRow> TerminalSidebarViewModel::closePickerRows() const {
  std::vector<CloseTabsPickerRow> rows;
  for (const DisplayedTab& pair : displayedTabs.get()) {
    if (const TerminalController* const controller = terminalAt(pair.index)) {
      rows.push_back({.id = pair.tab.id, .title = pair.tab.title, .agentActive = isTabActive(*controller)});
    }
  }
  return rows;
}

// Tabs are chosen by window id, not by position, so a selection still names the right tabs if they
// were reordered while the picker was open. Ids no longer displayed are ignored.
void TerminalSidebarViewModel::closeSelectedTabs(const std::set<WindowId>& ids) {
  if (ids.empty()) return;
  std::vector<TerminalController*> controllers;
  for (const DisplayedTab& pair : displayedTabs.get()) {
    if (!ids.contains(pair.tab.id)) continue;
    if (TerminalController* const controller = terminalAt(pair.index)) controllers.push_back(controller);
  }
  closeUndoably(std::move(controllers), closeSelectedTabsAction);
}

void TerminalSidebarViewModel::closeInactiveTabs() {
  std::vector<TerminalController*> controllers = tabControllersInScope();
  // Activity is checked again at this point, so a tab that started working after the count was
  // shown is kept.
  std::erase_if(controllers, [&](const TerminalController* controller) { return isTabActive(*controller); });
  closeUndoably(std::move(controllers), closeInactiveTabsAction);
}

void TerminalSidebarViewModel::openPin(const UUID& pinId) {
  const std::vector<TabPinStore::PinEntry>& shown = pins.get();
  const auto found = std::ranges::find(shown, pinId, &TabPinStore::PinEntry::id);
  // The position is found in pins but applied to the store's list, so both must hold the same pins
  // in the same order.
  if (found != shown.end()) openPinnedTab(static_cast<std::size_t>(found - shown.begin()), *services_.pins);
}

void TerminalSidebarViewModel::unpin(const UUID& pinId) { services_.pins->unpin(pinId); }

void TerminalSidebarViewModel::restoreArchivedTab(const UUID& entryId) {
  static_cast<void>(services_.archives->restore(entryId, hostWindow()));
}

void TerminalSidebarViewModel::deleteArchivedTab(const UUID& entryId) {
  static_cast<void>(services_.archives->deleteArchive(entryId));
}

// Only the displayed tabs are closed, and the action name tells whether that means the project's
// tabs or all of them.
void TerminalSidebarViewModel::closeAllTabs() {
  closeUndoably(tabControllersInScope(), isScopedToProject() ? closeProjectTabsAction : closeAllTabsAction);
}

void TerminalSidebarViewModel::openNewTabInCurrentProject() {
  const std::optional<UUID> projectId = currentProjectId.get();
  if (!projectId) return newTab();
  ProjectDirectory* const projects = directory();
  // With no directory, or when the project can't be opened, the project's folder is checked
  // instead of falling back to a plain tab.
  if (projects == nullptr || !projects->openProjectInNewTab(*projectId, hostWindow())) checkProjectFolder(*projectId);
}

// The shared end of all the bulk closes. It closes at once when no pane needs confirmation, and
// otherwise asks a single time for the whole set.
void TerminalSidebarViewModel::closeUndoably(std::vector<TerminalController*> controllers,
                                             std::string_view actionName) {
  if (controllers.empty()) return;
  // An owned copy, because the spawned task may outlive the text behind the view.
  const std::string action(actionName);
  // The first tab with a pane that needs confirming lends its window to the sheet.
  const auto asking = std::ranges::find_if(controllers, [](const TerminalController* controller) {
    return std::ranges::any_of(controller->surfaceTree.get(),
                               [](const std::shared_ptr<SurfaceViewModel>& pane) { return needsConfirmation(*pane); });
  });
  const TerminalWindowView* const window = asking != controllers.end() ? (*asking)->window() : nullptr;
  if (window == nullptr) return TerminalController::closeTabsUndoably(controllers, action);
  std::vector<std::shared_ptr<TerminalController>> held;
  for (TerminalController* const controller : controllers) {
    // shared_from_this yields the base type. The static cast back is valid because each pointer
    // was a TerminalController to begin with.
    held.push_back(std::static_pointer_cast<TerminalController>(controller->shared_from_this()));
  }
  // The action's name serves as both the question and the first button, and closeWhenConfirmed
  // takes index 0 as consent.
  SheetQuestion question(action + "?", "Tabs with running processes will be terminated.", {action, "Cancel"},
                         window->id());
  static_cast<void>(spawn(closeWhenConfirmed(std::move(question), std::move(held), action)));
}

void TerminalSidebarViewModel::setTabFilterMode(TabFilterMode mode) {
  // Setting the same mode again writes nothing and posts nothing, which also stops a listener that
  // sets the mode in response from going round in circles.
  if (tabFilterMode.get() == mode) return;
  tabFilterMode.set(mode);
  const std::string raw(rawValue(mode));
  defaults_.set(std::string(tabFilterModeKey), raw);
  // Posted last, so listeners find both the value and the stored default already updated.
  center_.post(tabFilterModeChanged, nullptr, UserInfo{{"mode", raw}});
}

std::string TerminalSidebarViewModel::defaultSessionName(Date date) {
  return "Session " + formatDate(SharedDateFormat::mediumDateShortTime, date);
}

void TerminalSidebarViewModel::captureSession() {
  // A clock supplied through services_ takes precedence over the system time, which makes the
  // suggested name predictable.
  const Date now = services_.now ? services_.now() : Date::now();
  const PlatformWindow* const host = hostWindow();
  // The prompt is tied to the host window when there is one and is passed no window otherwise.
  static_cast<void>(spawn(saveWhenNamed(services_.sessions, currentProjectId.get(), defaultSessionName(now),
                                        host != nullptr ? std::optional(host->id()) : std::nullopt)));
}

void TerminalSidebarViewModel::openSavedSession(const UUID& id) {
  // A copy, so found stays valid during restore even if the store's list changes. An unknown id
  // does nothing.
  const std::vector<TerminalSession> named = services_.sessions->named.get();
  const auto found = std::ranges::find_if(named, [&](const TerminalSession& session) { return session.id == id; });
  if (found != named.end()) static_cast<void>(services_.sessions->restore(*found));
}

void TerminalSidebarViewModel::deleteSavedSession(const UUID& id) { services_.sessions->deleteSession(id); }

void TerminalSidebarViewModel::openRecentFolder(const UUID& id) {
  static_cast<void>(services_.recentFolders->openFolder(id));
}

void TerminalSidebarViewModel::clearRecentFolders() { services_.recentFolders->clear(); }

}  // namespace vorlix
