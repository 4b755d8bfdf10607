#pragma once

// The application's one wrapper of the core's app: it loads the
// configuration, makes the core app with the six runtime callbacks,
// publishes whether that worked, turns the core's wakeups into ticks on the
// main queue, tells the core of application focus, reloads the
// configuration and drives surfaces by binding action. Main thread, but
// for the wakeup, which the core calls from any thread.

#include <nimbrel/nimbrel.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "bridge/Config.h"
#include "bridge/MenuShortcutManager.h"
#include "bridge/OverrideWriter.h"

namespace vorlix {

class SurfaceViewModel;

class App : public std::enable_shared_from_this<App> {
  struct Private {};

 public:
  enum class Readiness : std::uint8_t { loading, error, ready };

  struct Options {
    // None: the core's default configuration files.
    std::optional<std::string> configPath;
    OverrideWriter* overrides = nullptr;  // none: NoOverrides
    // Files the application adds after the user's at every load; none: no
    // such files.
    std::function<std::vector<std::string>()> extraConfigFiles = {};
    MainQueue* queue = nullptr;           // none: the installed one
    // Whether the application is active when the app is made.
    bool active = true;
  };

  // Runs the creation sequence; `readiness` tells how it went.
  static std::shared_ptr<App> create(Options options);
  App(Private, Options options);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  static std::string_view readinessText(Readiness readiness);
  static std::optional<Readiness> readinessFromText(std::string_view text);

  // The application's side of the app: it finds the pane with an
  // identifier among the split trees of all its windows' controllers.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual std::shared_ptr<SurfaceViewModel> findSurface(const UUID& id) const = 0;
  };
  // Set by the application delegate for its life; none before.
  Delegate* delegate = nullptr;

  Published<Readiness> readiness{Readiness::loading};
  // The configuration the core app was made with, replaced when the core
  // reports a change.
  Published<std::shared_ptr<const Config>> config;
  Published<nimbrel_app_t> app{nullptr};
  const std::optional<std::string>& configPath() const { return config_path_; }

  // Handles what the core queued for the main thread.
  void appTick();
  // Any thread: the core queued something. At most one tick waits on the
  // main queue, so that a pane queueing without pause gets one tick a turn
  // and the main queue's other work runs between them.
  void wakeUp();

  // Soft: the current configuration again, no file read. Nothing before the
  // core app exists.
  void reloadConfig(bool soft);
  void reloadConfig(nimbrel_surface_t surface, bool soft);

  void completeClipboardRequest(nimbrel_surface_t surface, const std::string& text, void* state, bool confirmed);

  // Binding actions on a surface; a refusal is logged.
  enum class FontSizeChange : std::uint8_t { increase, decrease, reset };
  void splitToggleZoom(nimbrel_surface_t surface);
  void toggleFullscreen(nimbrel_surface_t surface);
  void toggleTerminalInspector(nimbrel_surface_t surface);
  void newTab(nimbrel_surface_t surface);
  void newWindow(nimbrel_surface_t surface);
  // `amount` counts for increase and decrease.
  void changeFontSize(nimbrel_surface_t surface, FontSizeChange change, unsigned amount = 1);
  void resetTerminal(nimbrel_surface_t surface);

  // The application became active or resigned; the keyboard layout changed.
  void applicationDidBecomeActive();
  void applicationDidResignActive();
  void keyboardSelectionDidChange();
  // The keys now type in `layout` with `variant` (empty for the layout's
  // own): the core reads the layout again.
  void keyboardLayoutDidChange(const std::string& layout, const std::string& variant);

  MainQueue& queue() const { return queue_; }

  // The menu items carrying the user's keybindings, which the surface views
  // offer key equivalents to.
  MenuShortcutManager& menuShortcutManager() { return menu_shortcut_manager_; }

 private:
  void create(bool active);
  // A configuration loaded as at creation, its handle ours; none on failure.
  nimbrel_config_t load() const;
  // The current configuration when soft, else a new one loaded, handed to `apply`.
  void reloadInto(bool soft, const std::function<void(nimbrel_config_t)>& apply);
  void performAction(nimbrel_surface_t surface, std::string_view action);

  std::optional<std::string> config_path_;
  std::function<std::vector<std::string>()> extra_config_files_;
  OverrideWriter& overrides_;
  MainQueue& queue_;
  // The handle `config` wraps, freed with the app.
  nimbrel_config_t loaded_config_ = nullptr;
  MenuShortcutManager menu_shortcut_manager_;
  // A tick is posted and has not begun.
  std::atomic<bool> tick_posted_{false};
};

}  // namespace vorlix
