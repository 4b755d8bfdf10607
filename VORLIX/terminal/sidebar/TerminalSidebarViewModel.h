#pragma once

// The state behind a terminal window's tab sidebar: the tabs of the host
// window's tab group in tab order, the selected one and its project, the
// list filtered by project and workspace, and the shared stores the sidebar
// shows (projects, git snapshots, pins, archives, saved sessions, recent
// folders, broadcasting). Every tab of a group has its own model, and all
// of them list the same tabs. Main thread.
//
// Work that must wait (a window announced or closing, a new filter mode, a
// changed project scope or broadcast set, a pane still without its runtime)
// is queued on the main queue and finds the model gone once it is released.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Connection.h"
#include "base/Date.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "base/WindowId.h"
#include "terminal/session/TerminalSession.h"
#include "terminal/sidebar/CloseTabsPickerModel.h"
#include "terminal/sidebar/RecentFolder.h"
#include "terminal/sidebar/SidebarProjectDialogs.h"
#include "terminal/sidebar/SidebarVMBase.h"
#include "terminal/sidebar/WorkspaceRunner.h"
#include "terminal/tabs/ArchiveStore.h"
#include "terminal/tabs/TabPinStore.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class AgentManagerRegistry;
class AgentManager;
class BaseTerminalController;
class RecentFoldersStore;
class SessionStore;
class SurfaceViewModel;
class TabPaneActivity;
class TabRuntime;
class TerminalController;

class TerminalSidebarViewModel final : public SidebarVMBase {
 public:
  enum class TabFilterMode : std::uint8_t { currentProject, all };
  static constexpr std::array<TabFilterMode, 2> allTabFilterModes{TabFilterMode::currentProject, TabFilterMode::all};
  static std::string_view rawValue(TabFilterMode mode);
  static std::optional<TabFilterMode> tabFilterModeFromRaw(std::string_view raw);

  struct TabEntry {
    // The tab window's identity.
    WindowId id;
    std::string title;
    // The chosen pane's working directory.
    std::optional<std::string> folderPath = {};
    // As the controller stores it, an empty one too.
    std::optional<std::string> titleOverride = {};
    std::optional<UUID> projectId = {};
    std::optional<UUID> workspaceId = {};
    // Compared by identity.
    std::shared_ptr<TabRuntime> runtime = {};
    std::shared_ptr<TabPaneActivity> paneActivity = {};

    friend bool operator==(const TabEntry&, const TabEntry&) = default;
  };

  // `index` is the tab's position in `tabs`, its position in the tab group.
  struct DisplayedTab {
    std::size_t index = 0;
    TabEntry tab;

    friend bool operator==(const DisplayedTab&, const DisplayedTab&) = default;
  };

  using SnapshotMap = ProjectDirectory::SnapshotMap;

  static constexpr std::string_view collapsedKey = "vorlix.sidebar.collapsed";
  static constexpr std::string_view tabFilterModeKey = "vorlix.sidebar.tabFilterMode";
  // Posted with no sender and the mode's raw value under "mode".
  static constexpr std::string_view tabFilterModeChanged = "TerminalSidebar.tabFilterModeChanged";
  static constexpr std::string_view sidebarIconResource = "sidebar-app-icon";
  static constexpr std::string_view applicationIconResource = "vorlix";
  static constexpr std::chrono::milliseconds runtimeRetryDelay{500};
  static constexpr int runtimeRetryLimit = 20;

  struct Services {
    // None for each: the standard or shared one.
    Defaults* defaults = nullptr;
    NotificationCenter* center = nullptr;
    MainQueue* queue = nullptr;
    ArchiveStore* archives = nullptr;
    SessionStore* sessions = nullptr;
    TabPinStore* pins = nullptr;
    RecentFoldersStore* recentFolders = nullptr;
    // A pane's runtime, made on first use where it can be; none: the shared
    // registry's.
    std::function<std::shared_ptr<TabRuntime>(const std::shared_ptr<SurfaceViewModel>&)> runtimeOf = {};
    // A tab's activity summary; none: the shared registry's.
    std::function<std::shared_ptr<TabPaneActivity>(const std::shared_ptr<BaseTerminalController>&)> activityOf = {};
    // Whether the interface has an image of that name; none: it has none.
    std::function<bool(std::string_view)> hasImage = {};
    // None for each: the installed directory, the shared registry, the
    // shared runner, the process's surroundings.
    ProjectDirectory* directory = nullptr;
    AgentManagerRegistry* agents = nullptr;
    WorkspaceRunner* runner = nullptr;
    const Environment* environment = nullptr;
    // The content type of a file ("image/png"), none when it cannot be
    // read; none: the installed reader's.
    std::function<std::optional<std::string>(const std::string&)> contentTypeOf = {};
    // Opens a project's settings sheet on the window (none: on its own);
    // none: there is no settings sheet to open.
    std::function<void(const UUID&, PlatformWindow*)> presentProjectSettings = {};
    // The live agent of a tab's window; none: the shared registry's.
    std::function<AgentManager*(const TerminalController&)> agentOf = {};
    // What the date of a new session's default name reads; none: now.
    std::function<Date()> now = {};
  };

  // How the interface reads a file's content type; none removes it.
  using ContentTypeReader = std::function<std::optional<std::string>(const std::string&)>;
  static void installContentTypeReader(ContentTypeReader reader);

  TerminalSidebarViewModel(Key key, Services services);
  explicit TerminalSidebarViewModel(Key key) : TerminalSidebarViewModel(key, Services{}) {}
  ~TerminalSidebarViewModel() override;

  // Published state: each is written only with a value other than its own.
  Published<bool> isCollapsed{false};
  Published<std::vector<TabEntry>> tabs;
  Published<std::vector<DisplayedTab>> displayedTabs;
  Published<std::optional<std::size_t>> activeTabIndex;
  Published<std::vector<TerminalProject>> projects;
  Published<std::optional<UUID>> currentProjectId;
  Published<std::optional<UUID>> pendingSpawnProjectId;
  Published<std::vector<ArchivedTab>> archives;
  Published<std::vector<TerminalSession>> savedSessions;
  Published<std::vector<TabPinStore::PinEntry>> pins;
  Published<bool> isBroadcasting{false};
  Published<std::vector<RecentFolder>> recentFolders;
  Published<TabFilterMode> tabFilterMode{TabFilterMode::currentProject};
  Published<SnapshotMap> projectGitSnapshots;
  Published<SnapshotMap> workspaceGitSnapshots;

  // The name of the sidebar's icon image: its own, else the application's;
  // none when the interface has neither.
  const std::optional<std::string>& appIcon() const { return app_icon_; }

  // Rebuilds tabs, the active index and the current project from the host
  // window's tab group, then the broadcast state.
  void refresh();
  // A refresh a window notice asked for while the host tab was behind the
  // selected one, now that it shows.
  void refreshIfDeferred();
  TabEntry makeTabEntry(const PlatformWindow& window);
  std::string tabTitle(const PlatformWindow& window) const;
  // The title of a tab: a terminal controller's non-empty override, else
  // the window's title when it has one, else "Terminal".
  static std::string tabTitle(bool terminalController, const std::optional<std::string>& titleOverride,
                              const std::string& windowTitle);

  // The attach sequence calls these four, in this order, each time the
  // host window changes.
  void removeWindowObservers();
  void installWindowObservers();
  void bindHostScope();
  // refresh() is the fourth.

  void refreshBroadcastState();
  // The broadcast bar: switches the host window's broadcast input on or
  // off; nothing without a host terminal window.
  void toggleBroadcast();
  void applyTabFilterModeNotification(const Notification& notification);

  static std::vector<DisplayedTab> computeDisplayedTabs(const std::vector<TabEntry>& tabs, TabFilterMode mode,
                                                        const std::optional<UUID>& currentProjectId,
                                                        const std::vector<TerminalProject>& projects);
  static bool tabMatchesProjectScope(const TabEntry& entry, const UUID& projectId,
                                     const std::optional<UUID>& activeWorkspaceId);
  void updateDisplayedTabs(const std::vector<TabEntry>& tabs, TabFilterMode mode,
                           const std::optional<UUID>& currentProjectId, const std::vector<TerminalProject>& projects);

  std::optional<TerminalProject> currentProject() const;
  std::optional<ProjectGitSnapshot> currentProjectGitSnapshot() const;

  // Archives the tab at that tab-group position under its title and folder,
  // then closes it undoably; nothing outside the group or for a window that
  // is no standard terminal window.
  void archiveTab(std::size_t position);

  // Whole projects, from the sidebar and its rail. Each does nothing for a
  // project the directory does not hold. Dialogs attach to the host window,
  // or are application-modal without one; what they start later finds the
  // model gone once it is released.
  void chooseProjectIcon(const UUID& projectId);
  // True when the file is an image and becomes the project's icon.
  bool acceptProjectIconDrop(const std::string& path, const UUID& projectId);
  void renameProject(const UUID& projectId);
  // Warns first while an agent streams in the project.
  void deleteProject(const UUID& projectId);
  void confirmDeleteProject(const UUID& projectId);
  // `answer` holds the dialog's boxes in its order: the worktree box, when
  // offered, before the history box.
  void finishDeleteProject(const UUID& projectId, const OptionsAnswer& answer, bool offeredWorktreeBox);
  void presentWorktreeRemovalFailures(const std::vector<std::string>& errors);
  // A project named after the folder, made current; none when the folder is
  // no directory.
  std::optional<TerminalProject> addProjectFromFolder(const std::string& folder);
  void createProjectFromNewProjectSheet(const std::string& folder, const std::string& name,
                                        const std::optional<std::string>& browserURL);
  void createProjectFromLinkedRepository(const std::string& folder, const std::string& name);
  // Warns when the folder new tabs open in is unset or gone; silent else.
  void checkProjectFolder(const UUID& projectId);

  // The current project's workspaces.
  void switchWorkspace(const UUID& workspaceId);
  void openPullRequest();
  void confirmMissingWorkspaceFolder(const UUID& projectId, const ProjectWorkspace& workspace);
  void confirmSwitchWithUncommittedChanges(const UUID& projectId, const std::optional<ProjectWorkspace>& left,
                                           const UUID& targetId);
  // A sheet on `window` when it is still there, else application-modal.
  void showPullRequestError(const std::string& message, std::optional<WindowId> window);
  // The actions of the tab rows, lists and bars. Positions are tab-group
  // positions unless said otherwise; one outside the group, or a tab that
  // is no terminal window, does nothing.
  static constexpr std::chrono::milliseconds restartTypingDelay{600};
  static constexpr std::string_view closeSelectedTabsAction = "Close Selected Tabs";
  static constexpr std::string_view closeInactiveTabsAction = "Close Inactive Tabs";
  static constexpr std::string_view closeProjectTabsAction = "Close Project Tabs";
  static constexpr std::string_view closeAllTabsAction = "Close All Tabs";

  // The core's new tab, and new window, from the selected tab's focused
  // pane, as that pane's key binding would.
  void newTab();
  void newWindow();
  void selectTab(std::size_t position);
  // Asks for the tab's name; an empty answer restores the default.
  void renameTab(std::size_t position);
  // Closes it, asking first when a process runs; undoable.
  void closeTab(std::size_t position);
  bool isTabPinned(std::size_t position) const;
  void toggleTabPin(std::size_t position);
  // Focuses the open tab of the pin at that position of the store's list,
  // else opens one in the preferred parent's window.
  static void openPinnedTab(std::size_t pinPosition, TabPinStore& pins = TabPinStore::shared());
  // The pinned and archived sections' rows, by their entry's id; an id
  // that matches none does nothing. A restored tab opens in the host
  // window's group; a deletion is one undo step.
  void openPin(const UUID& pinId);
  void unpin(const UUID& pinId);
  void restoreArchivedTab(const UUID& entryId);
  void deleteArchivedTab(const UUID& entryId);
  // Closes the tab undoably and opens one in its folder and with its name,
  // which types its last command.
  void restartTab(std::size_t position);
  // The process-group leader whose tree the tab's process tree shows.
  std::optional<std::int32_t> processTreeRoot(std::size_t position) const;
  // None clears the scope; an unknown project too.
  void moveTabToProject(std::size_t position, const std::optional<UUID>& projectId);
  PlatformWindow* tabWindow(std::size_t position) const;
  // Moves the tab at `source` to the displayed position `destination`: 0
  // is before the first displayed tab, their count after the last.
  void moveTab(std::size_t source, std::size_t destination);
  void moveTabToGroupPosition(std::size_t source, std::size_t destination);
  std::vector<TerminalController*> tabControllersInScope() const;
  // An agent is at work in it: its window's streaming, or a pane's working.
  bool isTabActive(const TerminalController& controller) const;
  std::size_t inactiveTabCount() const;
  bool isScopedToProject() const;
  std::vector<CloseTabsPickerRow> closePickerRows() const;
  // Each is one undo step; asks first on the tab of the first pane that
  // runs a process.
  void closeSelectedTabs(const std::set<WindowId>& ids);
  void closeInactiveTabs();
  // Every tab in scope, named after the scope.
  void closeAllTabs();
  // The placeholder's new tab: one of the current project beside the host
  // window, else the warning about the project's folder; without a current
  // project, the core's new tab.
  void openNewTabInCurrentProject();
  // Stores and announces a new mode to every window.
  void setTabFilterMode(TabFilterMode mode);
  // Asks for a name and saves every open window and tab under it.
  void captureSession();
  void openSavedSession(const UUID& id);
  // At once, without asking.
  void deleteSavedSession(const UUID& id);
  // A new window in the folder; an unknown id does nothing.
  void openRecentFolder(const UUID& id);
  // Undoably.
  void clearRecentFolders();
  // The name a new session starts with.
  static std::string defaultSessionName(Date date);

  // The retry's state, for the views' diagnostics and tests.
  bool runtimeRetryPending() const { return runtime_retry_.has_value(); }
  int runtimeRetryCount() const { return runtime_retry_count_; }
  const std::vector<ObserverToken>& globalObservers() const { return global_observers_; }
  const std::vector<ObserverToken>& windowObservers() const { return window_observers_; }

 private:
  // Held weakly by everything queued or observed.
  using Alive = std::shared_ptr<TerminalSidebarViewModel*>;
  using WeakSelf = std::weak_ptr<TerminalSidebarViewModel*>;
  // Runs `work` on the model on a later turn, unless it is gone by then.
  void postToSelf(std::function<void(TerminalSidebarViewModel&)> work);
  void registerGlobalObservers();
  // Every published change is a change of the model for the views.
  void announceChanges();
  void mirrorStores();
  void mirrorProjectDirectory();
  // The windows of the host's group in tab order; the host alone without one.
  static std::vector<PlatformWindow*> tabWindows(const PlatformWindow& host);
  void retryMissingRuntimes(const std::vector<PlatformWindow*>& windows, const std::vector<TabEntry>& entries);
  void clearPendingSpawnWhenScoped();
  ProjectDirectory* directory() const;
  WorkspaceRunner& runner() const;
  std::string expandedPath(std::string_view path) const;
  bool pathExists(std::string_view path) const;
  std::optional<WindowId> hostWindowId() const;
  // Refreshes, unless `host` is a tab behind the selected one of its group:
  // then the refresh waits for refreshIfDeferred.
  void refreshUnlessBehind(const PlatformWindow& host);
  bool refresh_deferred_ = false;
  // Asks through the interaction: a sheet on the host window, else
  // application-modal; the chosen button's index.
  Task<int> ask(SidebarDialog dialog) const;
  Task<OptionsAnswer> askWithOptions(SidebarDialog dialog) const;
  // A one-button warning.
  void tell(const SidebarDialog& dialog, std::optional<WindowId> window) const;
  // Starts `task` on the model's queue; it runs on without a handle.
  void start(Task<void> task) const;
  void activateAndShow(const UUID& projectId, const UUID& workspaceId);
  // Each step after an answer finds the model through `weak`.
  static Task<void> deleteAfterAgentWarning(WeakSelf weak, UUID projectId, Task<int> asked);
  static Task<void> finishDeleteAfterAnswer(WeakSelf weak, UUID projectId, bool offeredWorktreeBox,
                                            Task<OptionsAnswer> asked);
  static Task<void> reportWorktreeRemoval(WeakSelf weak, Task<std::vector<std::string>> removal);
  static Task<void> openSettingsAfterAnswer(WeakSelf weak, UUID projectId, Task<int> asked);
  static Task<void> switchAfterStatus(WeakSelf weak, UUID projectId, std::optional<ProjectWorkspace> left,
                                      UUID targetId);
  static Task<void> switchAfterAnswer(WeakSelf weak, UUID projectId, UUID targetId, Task<int> asked);
  static Task<void> actOnMissingFolder(WeakSelf weak, UUID projectId, ProjectWorkspace workspace, Task<int> asked);
  static Task<void> pullRequestAfterAnswer(WorkspaceRunner* runner, MainQueue* queue, UUID projectId,
                                           ProjectWorkspace workspace, std::optional<WindowId> window,
                                           Task<OptionsAnswer> asked);
  // The host window's selected tab, when it is a terminal window whose
  // focused pane has its core surface.
  TerminalController* selectedTabWithFocusedPane() const;
  void moveTabWindow(PlatformWindow& window, TabGroup& group, std::size_t position);
  void moveTabWindowBeside(PlatformWindow& window, TabGroup& group, PlatformWindow& target, TabOrdering ordering);
  // Adds `window` beside `target`, else after the group's last, else alone;
  // then gives the key back and refreshes.
  void placeMovedWindow(PlatformWindow& window, TabGroup& group, PlatformWindow& target, TabOrdering ordering,
                        bool wasKey, std::optional<WindowId> previouslySelected);
  TerminalController* terminalAt(std::size_t position) const;
  void closeUndoably(std::vector<TerminalController*> controllers, std::string_view actionName);

  Services services_;
  Defaults& defaults_;
  NotificationCenter& center_;
  MainQueue& queue_;
  std::optional<std::string> app_icon_;
  std::vector<ObserverToken> global_observers_;
  std::vector<ObserverToken> window_observers_;
  std::vector<Connection> mirrors_;
  std::optional<TimerId> runtime_retry_;
  int runtime_retry_count_ = 0;
  std::set<WindowId> runtime_retry_tabs_;
  Alive alive_;
};

}  // namespace vorlix
