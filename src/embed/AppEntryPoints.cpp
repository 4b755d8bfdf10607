// The app's entry points: its userdata, its end and focus, its
// configuration, the questions before quitting, its colour scheme, the
// displays' refresh rates, the keyboard, keys and the tick.

#include <nimbrel/nimbrel.h>

#include "embed/ConfigHandle.h"
#include "embed/Guard.h"
#include "embed/KeyFailure.h"
#include "platform/log/ErrorMessages.h"
#include "surface/EmbeddedApp.h"

using namespace nimbrel;
using embed::logKeyFailure;
using surface::EmbeddedApp;

extern "C" {

// Hands back the pointer that nimbrel_app_new() copied from the runtime configuration. Null is a
// valid answer, as the app may have been made with it.
void* nimbrel_app_userdata(nimbrel_app_t app) noexcept {
  return embed::guarded<void*>(nullptr, [](Error error) { error_log::entryPointFailed("nimbrel_app_userdata", error); },
                               [&] { return EmbeddedApp::fromHandle(app).options.userdata; });
}

// Null is accepted here and does nothing; the other entry points turn the handle into an app
// straight away and need a real one.
void nimbrel_app_free(nimbrel_app_t app) noexcept {
  if (app == nullptr) return;
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_app_free", error); },
                 [&] { EmbeddedApp::destroy(&EmbeddedApp::fromHandle(app)); });
}

void nimbrel_app_set_focus(nimbrel_app_t app, bool focused) noexcept {
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_app_set_focus", error); },
                 [&] { EmbeddedApp::fromHandle(app).setFocus(focused); });
}

// The app keeps a configuration object of its own, so the caller still owns the one passed in and
// frees it as usual.
void nimbrel_app_update_config(nimbrel_app_t app, nimbrel_config_t config) noexcept {
  embed::guarded(error_log::configUpdateFailed,
                 [&] { EmbeddedApp::fromHandle(app).updateConfig(embed::configOf(config)); });
}

bool nimbrel_app_needs_confirm_quit(nimbrel_app_t app) noexcept {
  return embed::guarded(false, [](Error error) { error_log::entryPointFailed("nimbrel_app_needs_confirm_quit", error); },
                        [&] { return EmbeddedApp::fromHandle(app).needsConfirmQuit(); });
}

// A global binding at the end of a key sequence does not count: global:ctrl+a>ctrl+b alone gives
// false.
bool nimbrel_app_has_global_keybinds(nimbrel_app_t app) noexcept {
  return embed::guarded(false, [](Error error) { error_log::entryPointFailed("nimbrel_app_has_global_keybinds", error); },
                        [&] { return EmbeddedApp::fromHandle(app).hasGlobalKeybinds(); });
}

// Returns how many triggers there are, not how many were written. With two triggers and room for
// one, the first is written and the result is 2, so a caller can ask for the count first and then
// call again with enough room.
size_t nimbrel_app_global_triggers(nimbrel_app_t app, nimbrel_input_trigger_s* out, size_t capacity) noexcept {
  return embed::guarded(std::size_t{0},
                        [](Error error) { error_log::entryPointFailed("nimbrel_app_global_triggers", error); },
                        [&] {
                          // A null out is given no room, whatever capacity says, so nothing is
                          // written through it.
                          return EmbeddedApp::fromHandle(app).globalTriggers(
                              {out, out != nullptr ? capacity : std::size_t{0}});
                        });
}

// The scheme arrives as a plain integer, so values outside the enumeration are possible; 2 or -1
// is logged and changes nothing. Setting the scheme already in force asks for no reload.
void nimbrel_app_set_color_scheme(nimbrel_app_t app, int32_t scheme) noexcept {
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_app_set_color_scheme", error); },
                 [&] { EmbeddedApp::fromHandle(app).setColorScheme(scheme); });
}

// The last rate set for a display wins. A rate of 0 takes the display back to 60, which is also
// what a display never set runs at.
void nimbrel_app_set_display_rate(nimbrel_app_t app, uint32_t display_id, uint32_t hz) noexcept {
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_app_set_display_rate", error); },
                 [&] { EmbeddedApp::fromHandle(app).core.display_rates.set(display_id, hz); });
}

bool nimbrel_app_set_keyboard_layout(nimbrel_app_t app, const char* layout, const char* variant) noexcept {
  return embed::guarded(false, error_log::keyboardMapReloadFailed, [&] {
    // A null layout or variant is passed on as the empty string, so callers may leave out either
    // one.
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

// True tells the caller that the key was used. Any effect but ignored counts as use, while a
// failure is logged and reported as false.
bool nimbrel_app_key(nimbrel_app_t app, nimbrel_input_key_s key) noexcept {
  return embed::guarded(false, logKeyFailure, [&] {
    const Result<surface::InputEffect> effect =
        EmbeddedApp::fromHandle(app).keyEvent(nullptr, surface::keyEventOf(key));
    // An error can come back in the Result as well as through guarded(); both end in the same
    // logger.
    if (!effect) {
      logKeyFailure(effect.error());
      return false;
    }
    return *effect != surface::InputEffect::ignored;
  });
}

// Converts the key just as nimbrel_app_key() does, but asks keyIsBinding() instead of passing it
// to keyEvent().
bool nimbrel_app_key_is_binding(nimbrel_app_t app, nimbrel_input_key_s key) noexcept {
  return embed::guarded(false, [](Error error) { error_log::entryPointFailed("nimbrel_app_key_is_binding", error); },
                        [&] { return EmbeddedApp::fromHandle(app).keyIsBinding(surface::keyEventOf(key)); });
}
}
