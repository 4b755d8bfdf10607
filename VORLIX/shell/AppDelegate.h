#pragma once

// The application's delegate: the owner of everything that lives as long as
// the application, the core app wrapper first, and the target of the
// platform's lifecycle notices, which the interface hands it. One exists
// at a time, made when the application starts. Main thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Appearance.h"
#include "base/Environment.h"
#include "base/KeyDownEvent.h"
#include "base/ExpiringUndoManager.h"
#include "base/LaunchRecord.h"
#include "base/Menu.h"
#include "base/Signal.h"
#include "base/Subscriptions.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "projects/GitWorktreeRunner.h"
#include "projects/WorktreeWorkspaceRunner.h"
#include "shell/ActivationController.h"
#include "shell/AppCrashSentinel.h"
#include "shell/AppDerivedConfig.h"
#include "shell/AppMenuOutlets.h"
#include "shell/BellController.h"
#include "shell/ConfigServices.h"
#include "shell/ConfigurationErrorsPresenter.h"
#include "shell/InstanceHandoverServer.h"
#include "shell/ApplicationWindows.h"
#include "shell/LaunchSequence.h"
#include "shell/StoreFailureReports.h"
#include "terminal/quick/QuickTerminalState.h"
#include "shell/menu/DefaultTerminal.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/SessionReopenMenuDelegate.h"
#include "shell/notifications/VORLIXNotificationCenter.h"
#include "shell/quit/QuitDecision.h"
#include "shell/quit/RunningItemsServices.h"
#include "shell/quit/TerminationCleanup.h"

namespace vorlix {

class AgentMCPServerBridge;
class AppMainMenu;
class Defaults;
class Interaction;
class MenuShortcutItem;
class TerminalController;
class WindowZoom;
class XkbTranslator;
class PlatformWindow;
class ProjectStore;
class SessionStore;
class SignalWatch;
class SurfaceViewModel;

class AppDelegate : public AppMenuOutlets,
                    public AppDelegateActions,
                    public App::Delegate,
                    public std::enable_shared_from_this<AppDelegate> {
  struct Private {};

 public:
  using DerivedConfig = AppDerivedConfig;
  // The user default that keeps the secure keyboard entry request.
  static constexpr std::string_view secureInputDefaultsKey = "SecureInput";
  // The level new terminal windows start at; Use as Default writes it.
  static constexpr std::string_view terminalDefaultLevelKey = "TerminalDefaultLevel";
  static constexpr std::int64_t floatingWindowLevel = 3;
  // The address of the documentation site, when the user gave one.
  static constexpr std::string_view helpDocsURLKey = "vorlix.help.docsURL";

  struct Options {
    App::Options app;
    // The interface's windows; required, outliving the delegate.
    ApplicationWindows* windows = nullptr;
    LaunchRecord launch;
    Defaults* defaults = nullptr;  // none: the standard ones
    AgentMCPServerBridge* mcpBridge = nullptr;  // none: the shared one
    // None: this build makes no quick terminal.
    QuickTerminalFactory quickTerminal;
    // The panes of the terminal windows, window by window, each window's in
    // its split tree's order.
    std::function<std::vector<std::shared_ptr<SurfaceViewModel>>()> openPanes;
    // None: the process's.
    const Environment* environment = nullptr;
    // None: the shared one.
    WindowZoom* windowZoom = nullptr;
    // None: the desktop's.
    std::optional<DefaultTerminalQuery> defaultTerminal;
    // The quit's confirmation and running-items dialog; required, outliving
    // the delegate.
    QuitDialogs* quitDialogs = nullptr;
    // None: the shared one.
    QuitBehaviorPreference* quitPreference = nullptr;
    // None: this build's, where only the MCP bridge is there.
    const RunningItemsServices* runningItems = nullptr;
    // None for each: the shared one.
    ConfigurationErrorsPresenter* configurationErrors = nullptr;
    GlobalEventTap* globalEventTap = nullptr;
    CustomShortcutStore* customShortcuts = nullptr;
    SessionStore* sessions = nullptr;
    // Whether the window with keyboard focus is a terminal window, whose
    // panes take its keys; none: never.
    std::function<bool()> terminalWindowIsActive;
    // What the keys type; none, or null: no keymap.
    std::function<const XkbTranslator*()> keymap;
    // Where later launches hand their requests over, from the finished
    // launch on; none: nowhere.
    std::optional<std::filesystem::path> handoverSocket;
    // Starts the terminal core lifecycle in the finished launch; none: this
    // build has none.
    std::function<void()> coreLifecycle;
    // The projects the Worktree menu lists; none: the shared store.
    ProjectStore* projects = nullptr;
    // Where the stores' failures are recorded and what tells the user;
    // none for each: the shared ones.
    DiagnosticsLog* diagnostics = nullptr;
    ErrorUplink* uplink = nullptr;
    Interaction* interaction = nullptr;
  };

  // Makes the core app wrapper (which loads the configuration and starts the
  // core) and then the delegate around it.
  static std::shared_ptr<AppDelegate> create(Options options);
  AppDelegate(Private, Options options, std::shared_ptr<App> app);
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The delegate while one exists, else null; it is the installed
  // AppDelegateActions as long.
  static AppDelegate* shared();

  Menu dockMenu;
  std::weak_ptr<MenuItem> toggleLeftSidebarMenuItem;
  std::weak_ptr<MenuItem> toggleRightSidebarMenuItem;
  // The Worktree menu: Switch to lists the workspaces of the project in
  // front and follows the project store from installation on.
  std::shared_ptr<Menu> workspaceSwitchMenu;
  std::vector<Connection> workspaceMenuCancellables;
  void installWorktreeMenu();
  void rebuildWorktreeSwitchMenu();
  void observeProjectsForWorktreeMenu();
  Subscriptions notifications;
  bool applicationHasBecomeActive = false;
  bool didReceiveWindowRestoration = false;
  // The main queue's steady clock in seconds when launching finished.
  double applicationLaunchTime = 0;
  DerivedConfig derivedConfig;
  const std::shared_ptr<App> nimbrel;
  QuickTerminalState quickTerminalControllerState;
  std::optional<ToggleVisibilityState> hiddenState;
  // Follows the application's effective appearance from launch on.
  Connection appearanceObserver;
  std::int64_t globalEventTapArmToken = 0;
  UpdateController updateController;
  // The SIGUSR2 reload, from launch on.
  std::vector<std::unique_ptr<SignalWatch>> signals;

  // Made on first use.
  ExpiringUndoManager& undoManager() override;
  std::shared_ptr<App> coreApp() override { return nimbrel; }
  void windowRestorationReceived() override { didReceiveWindowRestoration = true; }
  bool isTerminating() const override { return terminated_; }
  // The core app wrapper's one.
  MenuShortcutManager& menuShortcutManager() { return nimbrel->menuShortcutManager(); }
  // Made on first use, from a pending restoration state once; null while
  // this build makes no quick terminal.
  std::shared_ptr<QuickTerminalController> quickController();

  // The platform's notices.
  void applicationWillFinishLaunching();
  void applicationDidFinishLaunching();
  void applicationDidBecomeActive();
  void applicationDidHide();
  // A relaunch handed over by a second process; the default handling follows.
  bool applicationShouldHandleReopen(bool hasVisibleWindows);
  const Menu& applicationDockMenu() const { return dockMenu; }
  bool applicationSupportsSecureRestorableState() const { return true; }
  // The application entry of the restoration file.
  void applicationWillEncodeRestorableState(nlohmann::json& coder);
  void applicationDidDecodeRestorableState(const nlohmann::json& coder);

  // Quitting. `terminate` asks what the quit decision asks and, once it is
  // accepted, runs the termination and leaves the event loop; a signal or
  // the end of the session passes `userCanAnswer` false. Once the
  // termination ran, further requests are ignored.
  void terminate(bool userCanAnswer = true);
  TerminateReply applicationShouldTerminate(bool userCanAnswer = true);
  bool applicationShouldTerminateAfterLastWindowClosed() const {
    return derivedConfig.shouldQuitAfterLastWindowClosed;
  }
  void applicationWillTerminate();
  // The termination ran: the application only ends from here on.
  bool hasTerminated() const { return terminated_; }
  const QuitDecision& quitDecision() const { return quit_decision_; }
  TerminationCleanup& terminationCleanup() { return termination_; }

  // What the core's actions ask; quitting is `terminate`.
  void quit() override;
  void closeAllWindows() override;
  void toggleQuickTerminal(App& sender) override;
  // Hides the application, or brings back what hiding took away.
  void toggleVisibility(App& sender) override;
  void checkForUpdates() override;
  void setSecureInput(SecureInputMode mode) override;
  void syncFloatOnTopMenu(bool windowFloats) override;

  void toggleVisibility();
  // Activates the application, raises each showing window and makes the
  // key one key again.
  void bringAllToFront();
  void rebuildDockMenu();

  // The main menu, made with the delegate from the main menu definition; its
  // items are the outlets'.
  MainMenu& mainMenu();
  // Whether the item is enabled, its title brought up to date.
  bool validateMenuItem(MenuItem& item);
  // The installers of the items built in code; the launch runs each once.
  void installSettingsTransferMenuItems();
  void installHelpMenuItems();
  // "Install vorlix-code CLI…" right after the settings item.
  void installCLIMenuItem();
  void applyMenuSymbols();

  // The View menu's window zoom, sidebar, panel, layout and pane items,
  // once; the sidebar items' titles follow the sidebars from then on.
  void installViewMenuExtensions();
  // The window zoom a level up or down, nothing at either end; back to 1.0.
  void windowZoomIn();
  void windowZoomOut();
  void windowZoomReset();
  // Offers files to the focused pane of the front terminal window; a beep
  // without one.
  void attachFileToTerminal();

  // The menu commands of the application.
  void newWindow();
  // In the preferred window, else a new window.
  void newTab();
  // The focused text's own history first, else the application's.
  void undo();
  void redo();
  void revealLogsInFinder();
  void showHelp();
  // Flips the sender's check mark and floats the key window to match.
  void floatOnTop(MenuItem& sender);
  void useAsDefault();
  // Makes this application the desktop's one for shell scripts, telling the
  // user when the desktop refuses.
  void setAsDefaultTerminal();
  // Whether this application is the default terminal, as last asked: first
  // this long after the launch finished, then after each setting of it.
  static constexpr std::chrono::seconds defaultTerminalQueryDelay{2};
  const DefaultTerminalAnswer& defaultTerminalAnswer() const { return default_terminal_; }
  // The settings window at the coding-agent CLI's install setting.
  void installVorlixCodeCLIAction();
  // The float-on-top check mark follows `window` (none: the key window):
  // on exactly while it is a terminal window that floats.
  void syncFloatOnTopMenuState(const PlatformWindow* window = nullptr);

  // The File menu's saved sessions: "Save Session…" before Restore Previous
  // Session and the Reopen Session submenu after it, once.
  SessionReopenMenuDelegate sessionReopenMenuDelegate;
  void installSessionMenuItems();
  // Asks for a name and saves the open windows under it.
  void saveSession();
  void restorePreviousSession();
  // The named session whose id `sender` carries; nothing once it is gone.
  void reopenNamedSession(const MenuItem& sender);
  static bool canSaveSession();
  bool canRestorePreviousSession() const;
  SessionStore& sessions() const { return sessions_; }

  // The core's window requests and the windows' notices.
  void nimbrelNewWindow(const Notification& notification);
  void nimbrelNewTab(const Notification& notification);
  void quickTerminalDidChangeVisibility(const Notification& notification);
  void windowDidBecomeKey(const Notification& notification);

  // The request secure keyboard entry was last given for the whole process.
  bool secureInputRequested() const { return secure_input_requested_; }
  // The core app wrapper's delegate while the delegate lives.
  std::shared_ptr<SurfaceViewModel> findSurface(const UUID& id) const override;

  // A folder opens a tab (or, as "macos-dock-drop-behavior" says, a window)
  // there; a file runs in one once the user allows it. False when nothing
  // opened: the path does not exist, is not UTF-8, or the user declined.
  Task<bool> openFile(std::string path);
  // Asks, application-modal, whether the file may run.
  Task<bool> confirmExecute(std::string path);
  // Links of the application's scheme go to their hosts' handlers, each in
  // a task of its own; anything else is logged and dropped.
  void handleOpenURLs(const std::vector<std::string>& urls);
  // The launch's or a second launch's items, one after the other: the
  // action first, then each path or URL.
  void openItems(std::vector<std::string> items, std::string workingDirectory, std::optional<LaunchAction> action);
  // This launch's own items; the first activation runs them.
  void openLaunchItems();
  // A later launch's request: the application comes forward, then opens
  // what the request names as if this launch had been given it.
  void handleHandover(HandoverRequest request);
  bool handoverBound() const { return handover_server_ != nullptr && handover_server_->isBound(); }

  // Carries `config` into the application-wide settings; parts of it run on
  // later turns of the main queue, which keep it alive until then. None
  // reads as a configuration without a handle.
  void applyConfig(std::shared_ptr<const Config> config);
  // The steps of applying a configuration.
  void syncQuitAlwaysKeepsWindows(const Config& config);
  void applyUpdaterSettings(const Config& config);
  void syncMenuShortcuts(const Config& config);
  // A fixed key of an item that a binding gives one of `bound` goes from
  // it until the next synchronisation: the user's binding wins, and a key
  // on two items would trigger neither.
  void yieldFixedKeysTo(const std::vector<const MenuItem*>& bound);
  void applyAppearance(const Config& config);
  void showConfigurationErrorsIfNeeded(const Config& config);
  void updateAppIcon(const Config& config);
  // Runs the global event tap while some global shortcut exists; within
  // the first seconds after launch, only a little later.
  void armGlobalEventTap();
  // The application's configuration changed, or the user's overrides did.
  void nimbrelConfigDidChange(const Notification& notification);
  void userOverridesDidChange(const Notification& notification);
  void nimbrelBellDidRing(const Notification& notification);
  // A key press while no terminal window is active: the core's application
  // bindings and the main menu's key equivalents take it. Gives it back to
  // let it go on, or none once it was used.
  std::optional<KeyDownEvent> handleLocalKeyDown(KeyDownEvent event);
  ConfigurationErrorsPresenter& configurationErrors() const { return configuration_errors_; }
  // The core app's, or one without a handle when it has none.
  Config currentConfig() const;

  // The application's own notifications, the shared center while the
  // delegate lives.
  VORLIXNotificationCenter& notificationCenter() { return *notification_center_; }
  // The user's answer to any producer's notification: the approval
  // prompter's, else this center's, else the core's; `completion` runs
  // after.
  void userNotificationCenterDidReceive(const NotificationResponse& response,
                                        const std::function<void()>& completion = {});
  // True when the approval prompter or the notification center took it.
  bool routeNotificationResponse(const NotificationResponse& response);

  const LaunchSequence& launchSequence() const { return launch_; }
  const AppCrashSentinel& crashSentinel() const { return *crash_sentinel_; }
  const AgentMCPServerBridge& mcpBridge() const { return mcp_bridge_; }
  ApplicationWindows& windows() const { return windows_; }

 private:
  void bindLaunchSteps();
  QuitDecision::Hooks quitDecisionHooks(const Options& options);
  void bindTerminationSteps();
  void bindNotificationSteps();
  void registerLocalKeyHandler();
  // The main queue's steady clock in seconds.
  double uptime() const;
  void registerObservers();
  void bringTerminalLaunchToFront();
  void bindAppearanceSync();
  void watchReloadSignal();
  // Tells the core whether the application looks dark.
  void syncAppearance(Appearance appearance);
  void bindMenuInstallers();
  void stepHistory(bool redo);
  double windowZoomScale() const;
  // The menu bars show the model again.
  void menuDidChange();
  ProjectStore& projectStore() const;

  ApplicationWindows& windows_;
  Defaults& defaults_;
  AgentMCPServerBridge& mcp_bridge_;
  const LaunchRecord launch_record_;
  const QuickTerminalFactory quick_terminal_factory_;
  const std::function<std::vector<std::shared_ptr<SurfaceViewModel>>()> open_panes_;
  const Environment& environment_;
  WindowZoom& window_zoom_;
  DefaultTerminalAnswer default_terminal_;
  const std::optional<std::filesystem::path> handover_socket_;
  const std::function<void()> core_lifecycle_;
  std::unique_ptr<InstanceHandoverServer> handover_server_;
  std::unique_ptr<ExpiringUndoManager> undo_manager_;
  bool secure_input_requested_ = false;
  // Shared with the terminate handler, which may outlive the delegate.
  std::shared_ptr<AppCrashSentinel> crash_sentinel_;
  ActivationController activation_;
  LaunchSequence launch_;
  std::unique_ptr<AppMainMenu> main_menu_;
  AbsentRunningItemsServices absent_running_items_;
  const RunningItemsServices running_items_;
  QuitDecision quit_decision_;
  TerminationCleanup termination_;
  // A decision is asking the user.
  bool deciding_quit_ = false;
  bool terminated_ = false;
  ConfigurationErrorsPresenter& configuration_errors_;
  GlobalEventTap& global_event_tap_;
  CustomShortcutStore& custom_shortcuts_;
  SessionStore& sessions_;
  Connection custom_shortcuts_changed_;
  // Keeps the maker's service domain that requests are matched against in
  // step with its setting.
  Connection service_domain_;
  const std::function<bool()> terminal_window_is_active_;
  const std::function<const XkbTranslator*()> keymap_;
  BellController bell_;
  // The menu items as the shortcut manager reaches them, while they carry
  // a configuration's shortcuts.
  std::vector<std::shared_ptr<MenuShortcutItem>> menu_shortcut_items_;
  // The fixed keys given up to bindings, given back before the next sync.
  std::vector<std::pair<std::weak_ptr<MenuItem>, KeyboardShortcut>> yielded_menu_keys_;
  bool told_macos_hidden_ = false;
  std::unique_ptr<VORLIXNotificationCenter> notification_center_;
  Connection notification_responses_;
  // None: the shared store, made when the menu first reads it.
  ProjectStore* const project_store_;
  // The stores' failures from the early launch on.
  const std::shared_ptr<StoreFailureReports> store_failures_;
  // Installed at launch, so workspaces are made and removed with git.
  std::unique_ptr<GitWorktreeRunner> worktree_runner_;
  std::unique_ptr<WorktreeWorkspaceRunner> workspace_runner_;
};

// Relabels the tabs of each controller, in order, when the tab key
// equivalents changed.
void relabelTabsIfChanged(const std::vector<std::string>& before, const std::vector<std::string>& after,
                          const std::vector<TerminalController*>& controllers,
                          const std::function<void(TerminalController&)>& relabel);

}  // namespace vorlix
