// The app's part in key handling: the bindings the application offers a key
// to before any surface (global ones, and those that act on the app alone),
// and the actions a binding performs on every surface.

#include <algorithm>

#include "base/GrowableArray.h"
#include "input/KeyCodeTable.h"
#include "platform/log/Log.h"
#include "surface/AppAction.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/KeyKinds.h"

namespace nimbrel::surface {

namespace {

// Code points end below this; the application's larger values mean none.
constexpr std::uint32_t codepoint_end = 0x200000;

}  // namespace

input::KeyEvent keyEventOf(const nimbrel_input_key_s& key) noexcept {
  return {
      .text = key.text != nullptr ? std::string_view(key.text) : std::string_view(),
      .action = key.action == NIMBREL_KEY_RELEASE  ? input::KeyAction::release
                : key.action == NIMBREL_KEY_REPEAT ? input::KeyAction::repeat
                                                   : input::KeyAction::press,
      .key = input::keyFromXkbKeycode(key.keycode),
      .unshifted_codepoint = key.unshifted_codepoint < codepoint_end ? key.unshifted_codepoint : 0,
      .mods = input::Mods{std::uint16_t(key.mods)},
      .consumed_mods = input::Mods{std::uint16_t(key.consumed_mods)},
      .composing = key.composing,
  };
}

Result<InputEffect> EmbeddedApp::keyEvent(CoreSurface* surface, const input::KeyEvent& event) noexcept {
  if (surface != nullptr) return surface->keyCallback(event);

  if (event.action == input::KeyAction::release) return InputEffect::ignored;
  const input::Binding::Set::Bindings::Entry* entry = core.config.keybind.getEvent(event);
  // Sequences belong to the surfaces.
  if (entry == nullptr || std::holds_alternative<input::Binding::Set::Leader>(entry->value)) {
    return InputEffect::ignored;
  }
  const std::span<const input::Binding::Action> actions = actionsOf(entry->value);
  if (flagsOf(entry->value).global) {
    TRY(performAllAction(actions));
    return InputEffect::consumed;
  }
  if (!core.focused) return InputEffect::ignored;
  // A list with any surface action is the surface's to handle.
  const auto concerns_app = [](const input::Binding::Action& action) { return appAction(action.tag()).has_value(); };
  if (!std::ranges::all_of(actions, concerns_app)) {
    return InputEffect::ignored;
  }
  for (const input::Binding::Action& action : actions) core.performAction(*this, *appAction(action.tag()));
  return InputEffect::consumed;
}

bool EmbeddedApp::keyIsBinding(const input::KeyEvent& event) const noexcept {
  return event.action != input::KeyAction::release && core.config.keybind.getEvent(event) != nullptr;
}

Result<void> EmbeddedApp::performAllAction(std::span<const input::Binding::Action> actions) noexcept {
  // Surfaces an action closes leave the list while it is walked: the walk
  // goes over a copy and skips those no longer listed.
  GrowableArray<SurfaceEntry> snapshot;
  TRY(snapshot.reserve(core.allocator, core.surfaces().size()));
  for (const SurfaceEntry& entry : core.surfaces()) TRY(snapshot.append(core.allocator, entry));
  for (const input::Binding::Action& action : actions) {
    if (const std::optional<AppAction> app_action = appAction(action.tag())) {
      core.performAction(*this, *app_action);
      continue;
    }
    for (const SurfaceEntry& entry : snapshot.items()) {
      if (!core.holds(entry)) continue;
      if (const Result<bool> performed = entry.surface->performBindingAction(action); !performed) {
        log(Level::warning, "app", "error performing binding action on surface ptr={:x} err={}",
            reinterpret_cast<std::uintptr_t>(entry.surface), performed.error());
      }
    }
  }
  snapshot.release(core.allocator);
  return {};
}

}  // namespace nimbrel::surface
