/*
 * Creation has two steps: the object is made first, then the core's configuration and app, so that
 * `weak_from_this` already works when the core calls back. A failure in either ends in
 * `Readiness::error` with `app` still null, which the app-wide entry points test before they call
 * the core. Wakeups from any thread shrink to one posted tick. A hard reload loads a handle, lends
 * it to the core and frees it; a soft one lends the published handle. The destructor frees the
 * core app before the configuration it was made with.
 */
#include "bridge/App.h"

#include <fmt/core.h>

#include <array>
#include <utility>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "bridge/AppCallbacks.h"

namespace vorlix {

namespace {

const Logger app_logger{"nimbrel"};

// `overrides_` is a reference and must outlive the app, so the fallback is a static made on first
// use.
NoOverrides& noOverrides() {
  static NoOverrides none;
  return none;
}

// Indexed by the value of `Readiness`, so the order must be that of the enumerators: index 2 is
// `ready`. A new state needs its text here.
constexpr std::array<std::string_view, 3> readiness_texts{"loading", "error", "ready"};

}  // namespace

std::shared_ptr<App> App::create(Options options) {
  // Read before the options are moved from on the next line.
  const bool active = options.active;
  // `make_shared` needs a public constructor; the `Private` tag keeps other code from calling it.
  auto app = std::make_shared<App>(Private{}, std::move(options));
  app->create(active);
  return app;
}

App::App(Private, Options options)
    : config_path_(std::move(options.configPath)),
      extra_config_files_(std::move(options.extraConfigFiles)),
      overrides_(options.overrides != nullptr ? *options.overrides : noOverrides()),
      queue_(options.queue != nullptr ? *options.queue : MainQueue::shared()) {}

App::~App() {
  assertMainThread("App::~App");
  nimbrel_app_t taken = app.get();
  // Cleared before the free, so that what runs meanwhile finds null and makes no call on an app
  // that is going away.
  app.set(nullptr);
  nimbrel_app_free(taken);
  nimbrel_config_free(loaded_config_);
}

std::string_view App::readinessText(Readiness readiness) { return readiness_texts[static_cast<std::size_t>(readiness)]; }

std::optional<App::Readiness> App::readinessFromText(std::string_view text) {
  for (std::size_t i = 0; i < readiness_texts.size(); ++i) {
    // The match is exact: "ready" gives `Readiness::ready`, "Ready" gives nothing.
    if (readiness_texts[i] == text) return static_cast<Readiness>(i);
  }
  return std::nullopt;
}

nimbrel_config_t App::load() const {
  Config::LoadOptions options;
  options.path = config_path_;
  if (extra_config_files_) options.extraFiles = extra_config_files_();
  return Config::loadConfig(options, overrides_);
}

void App::create(bool active) {
  assertMainThread("App::create");
  loaded_config_ = load();
  // Published before the check, so `config` holds an object even after a failed load, one made
  // from a null handle.
  config.set(std::make_shared<const Config>(loaded_config_));
  if (loaded_config_ == nullptr) {
    readiness.set(Readiness::error);
    return;
  }
  const nimbrel_runtime_config_s runtime = runtimeConfig(this);
  nimbrel_app_t made = nimbrel_app_new(&runtime, loaded_config_);
  if (made == nullptr) {
    app_logger.fault("nimbrel_app_new failed");
    readiness.set(Readiness::error);
    return;
  }
  // Published before `readiness`, so that whoever observes `ready` finds the core app in place.
  app.set(made);
  nimbrel_app_set_focus(made, active);
  readiness.set(Readiness::ready);
}

void App::appTick() {
  assertMainThread("App::appTick");
  if (app.get() != nullptr) nimbrel_app_tick(app.get());
}

void App::wakeUp() {
  // The exchange lets one caller through: of ten wakeups before the tick runs, the first finds
  // false and posts, the other nine find true and return.
  if (tick_posted_.exchange(true)) return;
  // A weak reference, since the job may run after the app is gone; once locked, `alive` keeps the
  // app through the tick.
  queue().post([weak = weak_from_this()] {
    const std::shared_ptr<App> alive = weak.lock();
    if (!alive) return;
    // Cleared first: what is queued during the tick posts the next one.
    alive->tick_posted_.store(false);
    alive->appTick();
  });
}

void App::reloadConfig(bool soft) {
  assertMainThread("App::reloadConfig");
  // Tested before `reloadInto`, so that without a core app no file is read either.
  if (app.get() == nullptr) return;
  reloadInto(soft, [this](nimbrel_config_t config) { nimbrel_app_update_config(app.get(), config); });
}

void App::reloadConfig(nimbrel_surface_t surface, bool soft) {
  assertMainThread("App::reloadConfig");
  reloadInto(soft, [surface](nimbrel_config_t config) { nimbrel_surface_update_config(surface, config); });
}

void App::reloadInto(bool soft, const std::function<void(nimbrel_config_t)>& apply) {
  if (soft) {
    // The core reports the change while it applies: `config` is replaced
    // then, and the one it reads must live until it returns.
    const std::shared_ptr<const Config> current = config.get();
    if (current) apply(current->config());
    return;
  }
  // Loaded in full before the core is touched: on failure it keeps the configuration it has.
  nimbrel_config_t loaded = load();
  if (loaded == nullptr) {
    app_logger.error("failed to reload configuration");
    return;
  }
  // The core keeps a clone; `config` changes when the core reports it.
  apply(loaded);
  nimbrel_config_free(loaded);
}

void App::completeClipboardRequest(nimbrel_surface_t surface, const std::string& text, void* state, bool confirmed) {
  assertMainThread("App::completeClipboardRequest");
  nimbrel_surface_complete_clipboard_request(surface, text.c_str(), state, confirmed);
}

void App::performAction(nimbrel_surface_t surface, std::string_view action) {
  assertMainThread("App::performAction");
  // The action goes with its length, so the view needs no terminating null.
  if (!nimbrel_surface_binding_action(surface, action.data(), action.size())) {
    app_logger.error("action failed action={}", action);
  }
}

void App::splitToggleZoom(nimbrel_surface_t surface) { performAction(surface, "toggle_split_zoom"); }
void App::toggleFullscreen(nimbrel_surface_t surface) { performAction(surface, "toggle_fullscreen"); }
void App::toggleTerminalInspector(nimbrel_surface_t surface) { performAction(surface, "inspector:toggle"); }
void App::newTab(nimbrel_surface_t surface) { performAction(surface, "new_tab"); }
void App::newWindow(nimbrel_surface_t surface) { performAction(surface, "new_window"); }
void App::resetTerminal(nimbrel_surface_t surface) { performAction(surface, "reset"); }

void App::changeFontSize(nimbrel_surface_t surface, FontSizeChange change, unsigned amount) {
  switch (change) {
    case FontSizeChange::increase:
      // An amount of 2 gives "increase_font_size:2"; the reset below takes no amount.
      return performAction(surface, fmt::format("increase_font_size:{}", amount));
    case FontSizeChange::decrease:
      return performAction(surface, fmt::format("decrease_font_size:{}", amount));
    case FontSizeChange::reset:
      return performAction(surface, "reset_font_size");
  }
}

void App::applicationDidBecomeActive() {
  assertMainThread("App::applicationDidBecomeActive");
  if (app.get() != nullptr) nimbrel_app_set_focus(app.get(), true);
}

void App::applicationDidResignActive() {
  assertMainThread("App::applicationDidResignActive");
  if (app.get() != nullptr) nimbrel_app_set_focus(app.get(), false);
}

void App::keyboardLayoutDidChange(const std::string& layout, const std::string& variant) {
  assertMainThread("App::keyboardLayoutDidChange");
  if (app.get() == nullptr) return;
  // Names too long for the core keep its last ones; it still reads again.
  nimbrel_app_set_keyboard_layout(app.get(), layout.c_str(), variant.c_str());
  // Comes after the names are set, so that the core reads the new layout and not the previous one.
  keyboardSelectionDidChange();
}

void App::keyboardSelectionDidChange() {
  assertMainThread("App::keyboardSelectionDidChange");
  if (app.get() != nullptr) nimbrel_app_keyboard_changed(app.get());
}

}  // namespace vorlix
