// The app's configuration: handing a new one to the surfaces and keeping it,
// the questions asked before quitting and installing global shortcuts, and
// the light or dark scheme its conditional values read under.

#include <algorithm>

#include "config/Config.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/KeyKinds.h"
#include "surface/RuntimeAction.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

void EmbeddedApp::updateConfig(const config::Config& given) noexcept {
  for (const SurfaceEntry& entry : core.surfaces()) {
    // Surfaces get the configuration as given, not the conditional reading made below. A failure
    // here returns before the app's own copy is replaced and before the action is raised.
    if (const Result<void> updated = entry.surface->updateConfig(given); !updated) {
      error_log::configUpdateFailed(updated.error());
      return;
    }
  }

  const config::Surroundings surroundings{.resources_dir = resources_dir};
  std::unique_ptr<config::Config> conditional;
  if (Result<std::unique_ptr<config::Config>> changed =
          given.changeConditionalState(core.conditional_state, surroundings)) {
    conditional = std::move(*changed);
  } else {
    log(Level::warning, "app", "failed to apply conditional state to config err={}", changed.error());
  }
  // The given configuration stands in both when the reading failed and when it succeeded with a
  // null pointer.
  const config::Config& effective = conditional ? *conditional : given;

  // The clone is finished before the member is assigned, so a failure leaves the old configuration
  // whole.
  if (Result<std::unique_ptr<config::Config>> kept = effective.clone(core.allocator, surroundings)) {
    config = std::move(*kept);
  } else {
    error_log::appConfigUpdateFailed(kept.error());
  }
  // The action points at the given configuration or at the local reading, which is freed when this
  // function returns.
  raise<RuntimeActionTag::config_change>(*this, &effective);
}

bool EmbeddedApp::needsConfirmQuit() noexcept {
  // Stops at the first surface that says yes; with no surfaces the answer is false.
  return std::ranges::any_of(core.surfaces(), [](const SurfaceEntry& entry) { return entry.surface->needsConfirmQuit(); });
}

bool EmbeddedApp::hasGlobalKeybinds() const noexcept {
  // A leader's value carries no flags of its own.
  return std::ranges::any_of(config->keybind.set().bindings(),
                             [](const auto& entry) { return flagsOf(entry.value).global; });
}

std::size_t EmbeddedApp::globalTriggers(std::span<nimbrel_input_trigger_s> out) const noexcept {
  std::size_t count = 0;
  for (const auto& entry : config->keybind.set().bindings()) {
    if (!flagsOf(entry.value).global) continue;
    // Counting goes on once the room is used up: with room for two and three global bindings, two
    // triggers are written and 3 is returned. An empty span just counts.
    if (count < out.size()) out[count] = triggerToC(entry.key);
    ++count;
  }
  return count;
}

void EmbeddedApp::setColorScheme(std::int32_t scheme) noexcept {
  if (scheme != NIMBREL_COLOR_SCHEME_LIGHT && scheme != NIMBREL_COLOR_SCHEME_DARK) {
    log(Level::warning, "embedded_window", "invalid color scheme value={}", scheme);
    return;
  }
  const auto theme = scheme == NIMBREL_COLOR_SCHEME_DARK ? config::ConditionalTheme::dark : config::ConditionalTheme::light;
  if (core.conditional_state.theme == theme) return;
  // Stored before the action goes out, so an update made from inside the callback already reads
  // under the new scheme.
  core.conditional_state.theme = theme;
  raise<RuntimeActionTag::reload_config>(*this, {.soft = true});
}

}  // namespace nimbrel::surface
