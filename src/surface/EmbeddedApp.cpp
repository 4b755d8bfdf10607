/*
 * Creates and ends the app record and carries actions from the core out to the host's callback.
 * Creation derives the core's settings, allocates the core and then the record that owns it, and
 * finally reads the keyboard layout. The end runs the other way and keeps the core alive until the
 * record is gone, because the record's memory goes back through the core's allocator.
 */
#include "surface/EmbeddedApp.h"

#include <cstdlib>

#include "config/Config.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"

namespace nimbrel::surface {

Result<EmbeddedApp::Ptr> EmbeddedApp::create(Allocator& allocator, const RuntimeOptions& options,
                                             std::unique_ptr<config::Config> config) noexcept {
  // Must come before the configuration is moved into the record below.
  CoreApp::DerivedConfig derived = TRY(CoreApp::DerivedConfig::init(allocator, *config));
  CoreApp::Ptr core(TRY(allocator.create<CoreApp>(
      allocator, std::move(derived), termio::AppMailbox::Wakeup{.callback = options.wakeup_cb, .userdata = options.userdata})));
  EmbeddedApp* const app = TRY(allocator.create<EmbeddedApp>(options, std::move(config), std::move(core)));
  // A host without keyboard layouts (headless, the command line) still gets
  // its app; keys are then encoded as under an unknown layout.
  app->keyboardChanged();
  // The deleter keeps the allocator's address, so the allocator must outlive the returned pointer.
  return Ptr(app, Destroy{&allocator});
}

// Members are initialized in the order of their declaration, so the reference is bound through the
// parameter before owned_core_ takes the pointer. Declaring owned_core_ ahead of core would
// dereference an emptied pointer.
EmbeddedApp::EmbeddedApp(const RuntimeOptions& options, std::unique_ptr<config::Config> config,
                         CoreApp::Ptr core) noexcept
    : options(options), config(std::move(config)), core(*core), owned_core_(std::move(core)) {}

// Defined here because the header only declares Config, and unique_ptr needs the complete type to
// delete it.
EmbeddedApp::~EmbeddedApp() = default;

void EmbeddedApp::destroy(EmbeddedApp* app) noexcept {
  app->core.closeSurfaces();
  // Released so that the record's destructor leaves the core alone; the raw pointer is still
  // needed for the two frees at the end.
  CoreApp* const core = app->owned_core_.release();
  app->keymap.reset();
  app->config.reset();
  core->allocator.destroy(app);
  CoreApp::destroy(core);
}

void EmbeddedApp::setFocus(bool focused) noexcept {
  if (core.focused != focused) core.focused = focused;
}

bool EmbeddedApp::performAction(RuntimeAction::Target target, const RuntimeAction& action) noexcept {
#ifndef NDEBUG
  // The application's interface code is not thread-safe; the core's other
  // threads go through the app mailbox.
  if (!core.onMainThread()) {
    log(Level::error, "app", "runtime action raised off the main thread action={}", input::enumName(action.tag()));
    std::abort();
  }
#endif
  if (options.action_cb == nullptr) return false;
  const nimbrel_target_s c_target =
      target.surface == nullptr ? nimbrel_target_s{.tag = NIMBREL_TARGET_APP, .surface = nullptr}
                                : nimbrel_target_s{.tag = NIMBREL_TARGET_SURFACE, .surface = target.surface->runtime.handle};
  return options.action_cb(handle(), c_target, action.toC());
}

}  // namespace nimbrel::surface
