// Making the app: the configuration cloned, the runtime's callbacks copied,
// the fonts and the keyboard layout; any failure undoes the rest.

#include <nimbrel/nimbrel.h>

#include "embed/ConfigHandle.h"
#include "embed/Guard.h"
#include "platform/FreeMemory.h"
#include "platform/log/ErrorMessages.h"
#include "startup/GlobalState.h"
#include "surface/EmbeddedApp.h"

using namespace nimbrel;
using surface::EmbeddedApp;

namespace {

surface::RuntimeOptions optionsOf(const nimbrel_runtime_config_s& runtime) noexcept {
  return {
      .userdata = runtime.userdata,
      .supports_selection_clipboard = runtime.supports_selection_clipboard,
      .wakeup_cb = runtime.wakeup_cb,
      .action_cb = runtime.action_cb,
      .read_clipboard_cb = runtime.read_clipboard_cb,
      .confirm_read_clipboard_cb = runtime.confirm_read_clipboard_cb,
      .write_clipboard_cb = runtime.write_clipboard_cb,
      .close_surface_cb = runtime.close_surface_cb,
  };
}

Result<EmbeddedApp*> newApp(const nimbrel_runtime_config_s& runtime, const config::Config& config) noexcept {
  Allocator& allocator = *startup::globalState().allocator;
  // Surfaces read their frames back into large blocks, which a hidden one frees.
  platform::mapLargeBlocksApart();
  const config::Surroundings surroundings = embed::processSurroundings();
  std::unique_ptr<config::Config> copy = TRY(config.clone(allocator, surroundings));
  std::unique_ptr<surface::AppFonts> fonts = TRY(surface::AppFonts::create(allocator));
  EmbeddedApp* const app = TRY(EmbeddedApp::create(allocator, optionsOf(runtime), std::move(copy))).release();
  app->resources_dir = surroundings.resources_dir;
  app->core.fonts = std::move(fonts);
  app->core.font_grid_set = &app->core.fonts->grids;
  // Keys are translated to text under the layout; there is none to begin
  // with when the default one does not load.
  if (!app->keymap) {
    EmbeddedApp::destroy(app);
    return fail(Error::GetInputSourceFailed);
  }
  return app;
}

}  // namespace

extern "C" nimbrel_app_t nimbrel_app_new(const nimbrel_runtime_config_s* runtime, nimbrel_config_t config) noexcept {
  return embed::guarded<nimbrel_app_t>(nullptr, error_log::appInitFailed, [&] {
    const Result<EmbeddedApp*> app = newApp(*runtime, embed::configOf(config));
    if (!app) {
      error_log::appInitFailed(app.error());
      return nimbrel_app_t{};
    }
    return (*app)->handle();
  });
}
