// The app's keyboard, key and tick entry points.

#include <nimbrel/nimbrel.h>

#include "embed/Guard.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/EmbeddedApp.h"

using namespace nimbrel;
using surface::EmbeddedApp;

namespace {

void logKeyFailure(Error error) noexcept {
  log(Level::warning, "embedded_window", "error processing key event err={}", error);
}

}  // namespace

extern "C" {

bool nimbrel_app_set_keyboard_layout(nimbrel_app_t app, const char* layout, const char* variant) noexcept {
  return embed::guarded(false, error_log::keyboardMapReloadFailed, [&] {
    return EmbeddedApp::fromHandle(app).setKeyboardLayout(layout != nullptr ? layout : "",
                                                          variant != nullptr ? variant : "");
  });
}

void nimbrel_app_keyboard_changed(nimbrel_app_t app) noexcept {
  embed::guarded(error_log::keyboardMapReloadFailed, [&] { EmbeddedApp::fromHandle(app).keyboardChanged(); });
}

void nimbrel_app_tick(nimbrel_app_t app) noexcept {
  embed::guarded(error_log::appTickFailed, [&] { EmbeddedApp::fromHandle(app).tick(); });
}

bool nimbrel_app_key(nimbrel_app_t app, nimbrel_input_key_s key) noexcept {
  return embed::guarded(false, logKeyFailure, [&] {
    const Result<surface::InputEffect> effect =
        EmbeddedApp::fromHandle(app).keyEvent(nullptr, surface::keyEventOf(key));
    if (!effect) {
      logKeyFailure(effect.error());
      return false;
    }
    return *effect != surface::InputEffect::ignored;
  });
}

bool nimbrel_app_key_is_binding(nimbrel_app_t app, nimbrel_input_key_s key) noexcept {
  return embed::guarded(false, [](Error error) { error_log::entryPointFailed("nimbrel_app_key_is_binding", error); },
                        [&] { return EmbeddedApp::fromHandle(app).keyIsBinding(surface::keyEventOf(key)); });
}
}
