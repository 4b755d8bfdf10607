#include "shell/AppDelegate.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <variant>
#include <vector>

#include "agent/mcp/AgentMCPServerBridge.h"
#include "base/Defaults.h"
#include "base/MainThread.h"
#include "bridge/SecureInput.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/SignalWatch.h"
#include "platform/WindowSystem.h"
#include "shell/menu/AppMainMenu.h"
#include "terminal/session/SessionStore.h"
#include "terminal/palette/PaletteMainMenu.h"
#include "terminal/windows/WindowZoom.h"

namespace vorlix {
namespace {

AppDelegate* current_delegate = nullptr;

SessionStore& sessionStoreOf(const AppDelegate::Options& options) {
  return options.sessions != nullptr ? *options.sessions : SessionStore::shared();
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::create(Options options) {
  std::shared_ptr<App> app = App::create(options.app);
  return std::make_shared<AppDelegate>(Private{}, std::move(options), std::move(app));
}

AppDelegate::AppDelegate(Private, Options options, std::shared_ptr<App> app)
    : nimbrel(std::move(app)),
      sessionReopenMenuDelegate(sessionStoreOf(options)),
      windows_(*options.windows),
      defaults_(options.defaults != nullptr ? *options.defaults : Defaults::standard()),
      mcp_bridge_(options.mcpBridge != nullptr ? *options.mcpBridge : AgentMCPServerBridge::shared()),
      launch_record_(std::move(options.launch)),
      quick_terminal_factory_(std::move(options.quickTerminal)),
      open_panes_(std::move(options.openPanes)),
      environment_(options.environment != nullptr ? *options.environment : Environment::process()),
      window_zoom_(options.windowZoom != nullptr ? *options.windowZoom : WindowZoom::shared()),
      default_terminal_(options.defaultTerminal ? std::move(*options.defaultTerminal) : DefaultTerminalQuery::desktop(),
                        nimbrel->queue()),
      handover_socket_(std::move(options.handoverSocket)),
      core_lifecycle_(std::move(options.coreLifecycle)),
      crash_sentinel_(std::make_shared<AppCrashSentinel>(launch_record_.safeMode)),
      activation_(*this),
      launch_(nimbrel->queue()),
      main_menu_(std::make_unique<AppMainMenu>(*this)),
      running_items_(options.runningItems != nullptr ? *options.runningItems : absent_running_items_.services(mcp_bridge_)),
      quit_decision_(quitDecisionHooks(options)),
      configuration_errors_(options.configurationErrors != nullptr ? *options.configurationErrors
                                                                   : LoggedConfigurationErrors::shared()),
      global_event_tap_(options.globalEventTap != nullptr ? *options.globalEventTap : GlobalEventTap::shared()),
      custom_shortcuts_(options.customShortcuts != nullptr ? *options.customShortcuts : CustomShortcutStore::shared()),
      sessions_(sessionStoreOf(options)),
      terminal_window_is_active_(std::move(options.terminalWindowIsActive)),
      keymap_(std::move(options.keymap)),
      bell_([this] { return currentConfig(); }),
      project_store_(options.projects),
      store_failures_(StoreFailureReports::make({
          .diagnostics = options.diagnostics != nullptr ? options.diagnostics : &DiagnosticsLog::shared(),
          .uplink = options.uplink != nullptr ? options.uplink : &ErrorUplink::shared(),
          .queue = &nimbrel->queue(),
          .frontWindow = [&windows = windows_]() -> std::optional<WindowId> {
            PlatformWindow* const key = WindowSystem::shared().keyWindow();
            if (key == nullptr || windows.terminalWindowCount() == 0) return std::nullopt;
            return key->id();
          },
          .interaction = options.interaction,
      })) {
  assertMainThread("AppDelegate::AppDelegate");
  assert(current_delegate == nullptr);
  current_delegate = this;
  AppDelegateActions::install(this);
  PaletteMainMenu::installed() = {.root = [this]() -> const Menu* { return &main_menu_->root(); },
                                  .trigger = [this](MenuItem& item) { main_menu_->trigger(item); }};
  nimbrel->delegate = this;
  bindLaunchSteps();
  bindTerminationSteps();
  bindNotificationSteps();
}

AppDelegate::~AppDelegate() {
  if (nimbrel->delegate == this) nimbrel->delegate = nullptr;
  AppDelegateActions::install(nullptr);
  if (workspace_runner_) WorkspaceRunner::install(nullptr);
  if (worktree_runner_) WorktreeRunner::install(nullptr);
  PaletteMainMenu::installed() = {};
  current_delegate = nullptr;
}

AppDelegate* AppDelegate::shared() { return current_delegate; }

MainMenu& AppDelegate::mainMenu() { return *main_menu_; }

void AppDelegate::menuDidChange() { main_menu_->changed.emit(); }

Config AppDelegate::currentConfig() const {
  const std::shared_ptr<const Config>& config = nimbrel->config.get();
  return config ? *config : Config();
}

ExpiringUndoManager& AppDelegate::undoManager() {
  if (!undo_manager_) undo_manager_ = std::make_unique<ExpiringUndoManager>(nimbrel->queue());
  return *undo_manager_;
}

std::shared_ptr<QuickTerminalController> AppDelegate::quickController() {
  return vorlix::quickController(quickTerminalControllerState, quick_terminal_factory_, nimbrel,
                                 derivedConfig.quickTerminalPosition);
}

void AppDelegate::applicationDidBecomeActive() {
  activation_.applicationDidBecomeActive();
  global_event_tap_.applicationDidBecomeActive();
}

void AppDelegate::applicationDidHide() { activation_.applicationDidHide(); }

bool AppDelegate::applicationShouldHandleReopen(bool /*hasVisibleWindows*/) { return true; }

void AppDelegate::toggleVisibility() { activation_.toggleVisibility(); }

void AppDelegate::bringAllToFront() { activation_.bringAllToFront(); }

void AppDelegate::toggleVisibility(App& /*sender*/) { toggleVisibility(); }

void AppDelegate::quit() { terminate(); }

void AppDelegate::closeAllWindows() { windows_.closeAllWindows(); }

void AppDelegate::toggleQuickTerminal(App& /*sender*/) {
  if (const std::shared_ptr<QuickTerminalController> controller = quickController()) controller->toggle();
}

// This build has no updater.
void AppDelegate::checkForUpdates() {}

// The window the core floated is the key window's, whose level the mark
// reads.
void AppDelegate::syncFloatOnTopMenu(bool /*windowFloats*/) { syncFloatOnTopMenuState(); }

void AppDelegate::applicationWillEncodeRestorableState(nlohmann::json& coder) {
  encodeQuickTerminalState(quickTerminalControllerState, currentConfig().windowSaveState(), coder);
}

void AppDelegate::applicationDidDecodeRestorableState(const nlohmann::json& coder) {
  decodeQuickTerminalState(coder, currentConfig().windowSaveState(), quickTerminalControllerState);
}

void AppDelegate::rebuildDockMenu() {
  dockMenu.items = {MenuItem::make({.title = "New Window", .action = "newWindow:"}),
                    MenuItem::make({.title = "New Tab", .action = "newTab:"})};
}

void AppDelegate::setSecureInput(SecureInputMode mode) {
  switch (mode) {
    case SecureInputMode::on: secure_input_requested_ = true; break;
    case SecureInputMode::off: secure_input_requested_ = false; break;
    case SecureInputMode::toggle: secure_input_requested_ = !secure_input_requested_; break;
  }
  SecureInput::shared().apply();
  if (menuSecureInput != nullptr) {
    menuSecureInput->state = secure_input_requested_ ? MenuItemState::on : MenuItemState::off;
    menuDidChange();
  }
  defaults_.set(std::string(secureInputDefaultsKey), DefaultsValue(secure_input_requested_));
}

// The terminal windows' panes, then the quick terminal's.
std::shared_ptr<SurfaceViewModel> AppDelegate::findSurface(const UUID& id) const {
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
  if (open_panes_) panes = open_panes_();
  if (const auto* quick = std::get_if<QuickTerminalInitialized>(&quickTerminalControllerState)) {
    if (quick->controller) std::ranges::move(quick->controller->panes(), std::back_inserter(panes));
  }
  const auto found = std::ranges::find_if(panes, [&id](const auto& pane) { return pane && pane->id == id; });
  return found == panes.end() ? nullptr : *found;
}

}  // namespace vorlix
