// The application delegate carrying a loaded configuration into the
// application-wide settings: the restore setting, the updater, the menus'
// shortcuts, the tabs' labels, the appearance, the errors, the global
// event tap and the icon.

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "base/Defaults.h"
#include "base/Logger.h"
#include "bridge/ActionNames.h"
#include "bridge/MenuShortcutItem.h"
#include "bridge/MenuShortcutManager.h"
#include "bridge/UserOverrides.h"
#include "bridge/WindowAppearance.h"
#include "platform/BellOutput.h"
#include "platform/DesktopAppearance.h"
#include "shell/AppDelegate.h"
#include "shell/menu/MenuShortcutBindings.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

constexpr Logger applier_log{"AppDelegate"};
// The user default the session restoration reads as the system's own
// choice of bringing windows back.
constexpr std::string_view quit_always_keeps_windows_key = "NSQuitAlwaysKeepsWindows";
// Global shortcuts wait this long after launch, so that the desktop's own
// start-up does not race the tap.
constexpr std::chrono::duration<double> tap_launch_window{5.0};
constexpr std::chrono::seconds tap_delayed_enable{2};

// A main menu item as the shortcut manager reaches it.
class MainMenuShortcutItem final : public MenuShortcutItem {
 public:
  MainMenuShortcutItem(std::shared_ptr<MenuItem> item, MainMenu& menu) : item_(std::move(item)), menu_(menu) {}

  void setKeyEquivalent(const std::optional<KeyboardShortcut>& shortcut) override { item_->keyEquivalent = shortcut; }
  bool enabledAfterValidation() override { return menu_.validate(*item_); }
  void trigger() override { menu_.trigger(*item_); }

 private:
  std::shared_ptr<MenuItem> item_;
  MainMenu& menu_;
};

std::optional<Appearance> chromeAppearance(const Config& config) {
  switch (UserOverrides::shared().appChromeAppearance()) {
    case UserOverrides::AppChromeAppearance::light: return Appearance::light;
    case UserOverrides::AppChromeAppearance::dark: return Appearance::dark;
    case UserOverrides::AppChromeAppearance::system: break;
  }
  return windowAppearanceForConfig(config.config(), config.backgroundColor());
}

}  // namespace

void relabelTabsIfChanged(const std::vector<std::string>& before, const std::vector<std::string>& after,
                          const std::vector<TerminalController*>& controllers,
                          const std::function<void(TerminalController&)>& relabel) {
  if (before == after) return;
  for (TerminalController* const controller : controllers) relabel(*controller);
}

void AppDelegate::applyConfig(std::shared_ptr<const Config> owned) {
  if (!owned) owned = std::make_shared<const Config>();
  const Config& config = *owned;
  const std::vector<std::string> tab_key_equivalents = derivedConfig.tabKeyEquivalents;
  derivedConfig = DerivedConfig(config);
  syncQuitAlwaysKeepsWindows(config);
  applyUpdaterSettings(config);
  nimbrel->queue().post([delegate = weak_from_this(), owned] {
    if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->syncMenuShortcuts(*owned);
  });
  relabelTabsIfChanged(tab_key_equivalents, derivedConfig.tabKeyEquivalents, TerminalController::all(),
                       &TerminalController::relabelTabs);
  // The desktop shows no badge on a launcher, so the bell count has nowhere
  // to go.
  nimbrel->queue().post([delegate = weak_from_this(), owned] {
    if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->applyAppearance(*owned);
  });
  // Every window stays in the task bar: there is no Dock icon to take away.
  if (config.macosHidden() == Config::MacHidden::always && !std::exchange(told_macos_hidden_, true)) {
    applier_log.info("macos-hidden has no effect on Linux");
  }
  showConfigurationErrorsIfNeeded(config);
  armGlobalEventTap();
  updateAppIcon(config);
}

void AppDelegate::syncQuitAlwaysKeepsWindows(const Config& config) {
  const std::string state = config.windowSaveState();
  if (state == "always" || state == "never") {
    defaults_.set(std::string(quit_always_keeps_windows_key), DefaultsValue(state == "always"));
  } else {
    defaults_.remove(quit_always_keeps_windows_key);
  }
}

void AppDelegate::applyUpdaterSettings(const Config& config) {
  Updater& updater = updateController.updater;
  if (updateController.bundleEnablesAutomaticUpdateChecks == false) {
    updater.automaticallyChecksForUpdates = false;
    updater.automaticallyDownloadsUpdates = false;
    return;
  }
  const std::optional<UserOverrides::AutoUpdateMode> mode = config.autoUpdate();
  if (!mode) return;
  updater.automaticallyChecksForUpdates = *mode != UserOverrides::AutoUpdateMode::off;
  updater.automaticallyDownloadsUpdates = *mode == UserOverrides::AutoUpdateMode::download;
}

// An item whose action lost its binding loses the key equivalent the menu
// definition gave it too.
void AppDelegate::syncMenuShortcuts(const Config& config) {
  if (nimbrel->readiness.get() != App::Readiness::ready) return;
  MenuShortcutManager& manager = menuShortcutManager();
  manager.removeAll();
  menu_shortcut_items_.clear();
  for (const auto& [weak, key] : std::exchange(yielded_menu_keys_, {})) {
    if (const std::shared_ptr<MenuItem> item = weak.lock()) item->keyEquivalent = key;
  }
  std::vector<const MenuItem*> bound;
  for (const MenuShortcutBinding& binding : menuShortcutBindings()) {
    const std::shared_ptr<MenuItem>& item = this->*binding.outlet;
    if (!item) continue;
    auto shortcut_item = std::make_shared<MainMenuShortcutItem>(item, mainMenu());
    if (manager.syncMenuShortcut(config, binding.action, shortcut_item)) {
      menu_shortcut_items_.push_back(std::move(shortcut_item));
      bound.push_back(item.get());
    } else {
      item->keyEquivalent = std::nullopt;
    }
  }
  yieldFixedKeysTo(bound);
  rebuildDockMenu();
  menuDidChange();
}

void AppDelegate::yieldFixedKeysTo(const std::vector<const MenuItem*>& bound) {
  using ShortcutKey = MenuShortcutManager::MenuShortcutKey;
  const auto keyOf = [](const MenuItem& item) -> std::optional<ShortcutKey> {
    if (!item.keyEquivalent) return std::nullopt;
    return ShortcutKey::make(item.keyEquivalent->key.character(), item.keyEquivalent->modifiers);
  };
  std::vector<ShortcutKey> taken;
  for (const MenuItem* item : bound) {
    if (std::optional<ShortcutKey> key = keyOf(*item)) taken.push_back(std::move(*key));
  }
  const std::function<void(const Menu&)> walk = [&](const Menu& menu) {
    for (const std::shared_ptr<MenuItem>& item : menu.items) {
      if (item->submenu) walk(*item->submenu);
      const std::optional<ShortcutKey> key = keyOf(*item);
      if (!key || std::ranges::find(bound, item.get()) != bound.end() || std::ranges::find(taken, *key) == taken.end()) {
        continue;
      }
      yielded_menu_keys_.emplace_back(item, *item->keyEquivalent);
      item->keyEquivalent = std::nullopt;
    }
  };
  walk(mainMenu().root());
}

void AppDelegate::applyAppearance(const Config& config) {
  if (DesktopAppearance* const appearance = DesktopAppearance::installed()) {
    appearance->setApplicationAppearance(chromeAppearance(config));
  }
}

void AppDelegate::showConfigurationErrorsIfNeeded(const Config& config) {
  configuration_errors_.setErrors(config.errors());
  if (configuration_errors_.errors().empty() || configuration_errors_.visible()) return;
  configuration_errors_.show();
}

void AppDelegate::armGlobalEventTap() {
  nimbrel_app_t const app = nimbrel->app.get();
  const bool core_global = app != nullptr && nimbrel_app_has_global_keybinds(app);
  const auto& shortcuts = custom_shortcuts_.shortcuts();
  const bool custom_global = std::any_of(shortcuts.begin(), shortcuts.end(), [](const CustomShortcut& shortcut) {
    return shortcut.global && shortcut.enabled && !shortcut.trigger.empty();
  });
  const std::int64_t token = ++globalEventTapArmToken;
  if (!core_global && !custom_global) {
    global_event_tap_.stop();
    return;
  }
  if (std::chrono::duration<double>(uptime() - applicationLaunchTime) > tap_launch_window) {
    global_event_tap_.start();
    return;
  }
  nimbrel->queue().postAfter(tap_delayed_enable, [delegate = weak_from_this(), token] {
    const std::shared_ptr<AppDelegate> alive = delegate.lock();
    if (alive && alive->globalEventTapArmToken == token) alive->global_event_tap_.start();
  });
}

// Icon changes follow one another in the order of the configurations, on
// the main thread that owns the user defaults.
void AppDelegate::updateAppIcon(const Config& config) {
  nimbrel->queue().post([delegate = weak_from_this(), icon = AppIcon::fromConfig(config)] {
    if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) AppIcon::save(icon, alive->defaults_);
  });
}

void AppDelegate::nimbrelConfigDidChange(const Notification& notification) {
  if (notification.sender != nullptr) return;
  const auto config = notification.userInfo.get<std::shared_ptr<const Config>>(Notifications::configDidChange);
  if (config && *config) applyConfig(*config);
}

void AppDelegate::userOverridesDidChange(const Notification& /*notification*/) {
  nimbrel->queue().post([delegate = weak_from_this()] {
    if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) {
      // The wrapper's own keeps its handle alive while it is read.
      const std::shared_ptr<const Config> config = alive->nimbrel->config.get();
      alive->applyAppearance(config ? *config : Config());
    }
  });
}

void AppDelegate::nimbrelBellDidRing(const Notification& /*notification*/) { bell_.ring(BellOutput::installed()); }

}  // namespace vorlix
