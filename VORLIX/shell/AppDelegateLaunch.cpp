// The application delegate's part in the launch: which steps this build
// performs, and the observers it keeps for its lifetime.

#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "agent/context/stores/AgentScratchpadStore.h"
#include "agent/mcp/AgentMCPServerBridge.h"
#include "agent/model/AgentMemoryRemovalStep.h"
#include "agent/store/AgentSessionStore.h"
#include "agent/tools/browser/AgentBrowserTabPinning.h"
#include "agent/tools/guide/AgentVorlixMdInstaller.h"
#include "base/CoreFailureReports.h"
#include "base/Date.h"
#include "base/Defaults.h"
#include "base/DiagnosticsLog.h"
#include "base/KeyDownMonitorCoordinator.h"
#include "base/VorlixServiceDomain.h"
#include "bridge/ActionNames.h"
#include "bridge/SecureInput.h"
#include "bridge/UserOverrides.h"
#include "platform/DesktopAppearance.h"
#include "platform/SignalWatch.h"
#include "projects/ProjectRemoval.h"
#include "shell/AppDelegate.h"
#include "shell/UncaughtExceptionHandler.h"
#include "terminal/BroadcastInputController.h"
#include "terminal/keys/StandardEditShortcuts.h"
#include "terminal/history/ScrollbackStore.h"
#include "terminal/session/SessionStore.h"
#include "terminal/history/TerminalHistoryWriter.h"
#include "terminal/intel/CommandHistoryStore.h"

namespace vorlix {
namespace {

// The observers of the launch, in order; a handler that is not here yet
// belongs to a part of the delegate this build does not have.
struct LaunchObserver {
  std::string_view name;
  void (*handler)(AppDelegate& delegate, const Notification& notification);
};

constexpr LaunchObserver launch_observers[] = {
    {windowDidBecomeKeyNotification,
     [](AppDelegate& delegate, const Notification& notification) { delegate.windowDidBecomeKey(notification); }},
    {quickTerminalDidChangeVisibilityNotification,
     [](AppDelegate& delegate, const Notification& notification) {
       delegate.quickTerminalDidChangeVisibility(notification);
     }},
    {Notifications::configDidChange,
     [](AppDelegate& delegate, const Notification& notification) { delegate.nimbrelConfigDidChange(notification); }},
    {userOverridesDidChangeNotification,
     [](AppDelegate& delegate, const Notification& notification) { delegate.userOverridesDidChange(notification); }},
    {Notifications::bellDidRing,
     [](AppDelegate& delegate, const Notification& notification) { delegate.nimbrelBellDidRing(notification); }},
    {"tech.tovrin.vorlix.terminalWindowBellDidChange", nullptr},
    {Notifications::newWindow,
     [](AppDelegate& delegate, const Notification& notification) { delegate.nimbrelNewWindow(notification); }},
    {Notifications::newTab,
     [](AppDelegate& delegate, const Notification& notification) { delegate.nimbrelNewTab(notification); }},
};

}  // namespace

void AppDelegate::applicationWillFinishLaunching() { launch_.runEarly(); }

// A window-less application is never active on the desktop, so the first
// activation comes at the latest right after the deferred start.
void AppDelegate::applicationDidFinishLaunching() {
  launch_.runFinished(weak_from_this());
  if (handover_socket_) {
    handover_server_ = std::make_unique<InstanceHandoverServer>(
        *handover_socket_, nimbrel->queue(), [this](HandoverRequest request) { handleHandover(std::move(request)); },
        ::geteuid());
    handover_server_->listen();
  }
  nimbrel->queue().post([delegate = weak_from_this()] {
    const std::shared_ptr<AppDelegate> alive = delegate.lock();
    if (alive && !alive->applicationHasBecomeActive) alive->applicationDidBecomeActive();
  });
  // The Set as Default Terminal item's answer: xdg-mime runs some thirty
  // processes, which would compete with the first window for the machine.
  // Until it comes the item is offered.
  nimbrel->queue().postAfter(defaultTerminalQueryDelay, [delegate = weak_from_this()] {
    if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->default_terminal_.refresh();
  });
}

void AppDelegate::bindLaunchSteps() {
  launch_.bind("store failure hook", [this] { StoreFailureReports::install(store_failures_); });
  launch_.bind("core failure reports", [] { CoreFailureReports::setHandler(ErrorUplink::recordCoreFailure); });
  // The sidebars read the chats through the terminal's index; a removed
  // project's chats and memories go or stay with it.
  launch_.bind("agent session store", [] {
    AgentSessionIndex::install(&AgentSessionStore::shared());
    ProjectRemoval::shared().install(ProjectRemoval::Step::agentSessions, [](const UUID& project, bool deleteHistory) {
      AgentSessionStore& store = AgentSessionStore::shared();
      if (deleteHistory) {
        store.deleteSessionsOfProject(project);
      } else {
        store.detachSessionsFromProject(project);
      }
    });
    installAgentMemoryRemovalStep(ProjectRemoval::shared());
    AgentBrowserTabPinning::releaseDeletedChats();
    // Made now, so that its step drops a deleted chat's scratchpad.
    (void)AgentScratchpadStore::shared();
    // Projects opened from now on get the agent guide.
    VorlixMdInstaller::install(&AgentVorlixMdInstaller::shared());
  });
  launch_.bind("worktree runner", [this] {
    if (worktree_runner_) return;
    worktree_runner_ = std::make_unique<GitWorktreeRunner>();
    // The pull-request flow stays with the runner that had it.
    workspace_runner_ = std::make_unique<WorktreeWorkspaceRunner>(*worktree_runner_, WorkspaceRunner::shared());
    WorktreeRunner::install(worktree_runner_.get());
    WorkspaceRunner::install(workspace_runner_.get());
  });
  launch_.bind("launch time", [this] {
    applicationLaunchTime = uptime();
  });
  launch_.bind("secure keyboard entry", [this] {
    if (defaults_.boolValue(secureInputDefaultsKey) != SecureInput::shared().enabled.get()) {
      setSecureInput(SecureInputMode::toggle);
    }
  });
  launch_.bind("configuration", [this] { applyConfig(nimbrel->config.get()); });
  launch_.bind("scrollback pruning", [] { ScrollbackStore::shared().pruneStale(Date::now()); });
  launch_.bind("terminal history maintenance", [] { TerminalHistoryWriter::shared().start(); });
  // The history store first: the command detectors that join this step
  // follow its records.
  launch_.bind("command intelligence", [] { CommandHistoryStore::shared().start(); });
  launch_.bind("session auto-capture", [this] { sessions_.startAutoCapture(); });
  launch_.bind("uncaught-exception handler", [sentinel = crash_sentinel_] {
    installUncaughtExceptionHandler(
        [sentinel](std::string_view description) { (void)sentinel->recordUncaughtException(description); });
  });
  launch_.bind("launch record", [this] { (void)crash_sentinel_->recordLaunch(); });
  launch_.bind("safe mode", [this] { crash_sentinel_->logSafeMode(); });
  launch_.bind("delegate key handler", [this] { registerLocalKeyHandler(); });
  if (core_lifecycle_) launch_.bind("terminal core lifecycle", core_lifecycle_);
  launch_.bind("observers", [this] {
    registerObservers();
    service_domain_ = VorlixServiceDomain::follow(defaults_);
  });
  bindAppearanceSync();
  bindMenuInstallers();
  launch_.bind("SIGUSR2 reload", [this] { watchReloadSignal(); });
  launch_.bind("terminal launch to front", [this] { bringTerminalLaunchToFront(); });
  launch_.bind("broadcast input",
               [] { BroadcastInputController::shared().registerOnce(KeyDownMonitorCoordinator::shared()); });
  launch_.bind("standard edit shortcuts",
               [] { StandardEditShortcutsMonitor::shared().registerOnce(KeyDownMonitorCoordinator::shared()); });
  launch_.bind(mcpServerBridgeEntry, [this] { mcp_bridge_.startAtLaunch(); });
  launch_.setOptionalSubsystemGate(
      [this](std::string_view name) { return crash_sentinel_->allowsOptionalSubsystem(name); });
}

void AppDelegate::registerObservers() {
  for (const LaunchObserver& observer : launch_observers) {
    notifications.observe(observer.name, nullptr,
                          [delegate = weak_from_this(), handler = observer.handler](const Notification& notification) {
                            const std::shared_ptr<AppDelegate> alive = delegate.lock();
                            if (alive && handler != nullptr) handler(*alive, notification);
                          });
  }
  custom_shortcuts_changed_ = custom_shortcuts_.changed.connect([delegate = weak_from_this()] {
    const std::shared_ptr<AppDelegate> alive = delegate.lock();
    if (!alive) return;
    alive->nimbrel->queue().post([delegate] {
      if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->armGlobalEventTap();
    });
  });
}

double AppDelegate::uptime() const {
  return std::chrono::duration<double>(nimbrel->queue().now().time_since_epoch()).count();
}

// Only where the interface put an appearance service in place.
void AppDelegate::bindAppearanceSync() {
  DesktopAppearance* const appearance = DesktopAppearance::installed();
  if (appearance == nullptr) return;
  launch_.bind("appearance observation", [this, appearance] {
    appearanceObserver = appearance->effectiveAppearance().changed.connect(
        [this](const Appearance& changed) { syncAppearance(changed); });
  });
  launch_.bind("appearance sync", [this, appearance] { syncAppearance(appearance->effectiveAppearance().get()); });
}

// Each changes the menu's structure once.
void AppDelegate::bindMenuInstallers() {
  using Installer = void (AppDelegate::*)();
  const std::pair<std::string_view, Installer> installers[] = {
      {"menu symbols", &AppDelegate::applyMenuSymbols},
      {"settings transfer menu items", &AppDelegate::installSettingsTransferMenuItems},
      {"session menu items", &AppDelegate::installSessionMenuItems},
      {"help menu items", &AppDelegate::installHelpMenuItems},
      {"CLI menu item", &AppDelegate::installCLIMenuItem},
      {"View menu extensions", &AppDelegate::installViewMenuExtensions},
      {"Worktree menu", &AppDelegate::installWorktreeMenu},
  };
  for (const auto& [name, install] : installers) {
    launch_.bind(name, [this, install] {
      (this->*install)();
      menuDidChange();
    });
  }
}

void AppDelegate::syncAppearance(Appearance appearance) {
  if (nimbrel_app_t const app = nimbrel->app.get()) {
    nimbrel_app_set_color_scheme(app, appearance == Appearance::dark ? NIMBREL_COLOR_SCHEME_DARK
                                                                    : NIMBREL_COLOR_SCHEME_LIGHT);
  }
}

void AppDelegate::watchReloadSignal() {
  auto watch = SignalWatch::watch(
      SIGUSR2,
      [delegate = weak_from_this()] {
        const std::shared_ptr<AppDelegate> alive = delegate.lock();
        if (!alive) return;
        generalLog.info("reloading configuration in response to SIGUSR2");
        alive->nimbrel->reloadConfig(false);
      },
      nimbrel->queue());
  if (!watch) {
    generalLog.error("cannot reload on SIGUSR2: {}", watch.error());
    return;
  }
  signals.push_back(std::move(*watch));
}

// A launch from a terminal has no desktop to activate it.
void AppDelegate::bringTerminalLaunchToFront() {
  if (launch_record_.source == LaunchSource::app) return;
  applicationDidBecomeActive();
  nimbrel->queue().post([delegate = weak_from_this()] {
    if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->windows().bringToFront();
  });
}

}  // namespace vorlix
