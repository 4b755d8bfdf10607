// The configuration handle: making, loading, reading and cloning records.

#include <nimbrel/nimbrel.h>

#include <cstring>

#include "embed/ConfigGet.h"
#include "embed/ConfigHandle.h"
#include "embed/ConfigOpenPath.h"
#include "embed/Guard.h"
#include "input/Action.h"
#include "platform/log/ErrorMessages.h"
#include "startup/GlobalState.h"
#include "surface/RuntimeAction.h"

namespace nimbrel::embed {

// Gathers from the global state what cloning and finalizing a configuration need to know of the
// process. The directory is handed over as a view into the global path, so the path has to outlive
// its use. When there is no resources directory the field stays empty.
config::Surroundings processSurroundings() noexcept {
  const std::optional<platform::AllocatedPath>& resources = startup::globalState().resourcesDir;
  return {.resources_dir = resources ? std::optional(resources->view()) : std::nullopt};
}

}  // namespace nimbrel::embed

using namespace nimbrel;
using embed::configOf;
using embed::guarded;

namespace {

// The global state must have its allocator before a configuration is made or cloned.
Allocator& globalAllocator() noexcept { return *startup::globalState().allocator; }

// A load's failure is logged; what was loaded before it stays.
template <class Load>
void load(nimbrel_config_t handle, Load&& run) noexcept {
  // A failure can be returned by run or reach guarded(); both are logged alike, and the caller of
  // the entry point is told of neither.
  guarded(error_log::configLoadFailed, [&] {
    if (const Result<void> loaded = run(configOf(handle)); !loaded) error_log::configLoadFailed(loaded.error());
  });
}

}  // namespace

extern "C" {

// The handle belongs to the caller, who gives it back through nimbrel_config_free(). Null means
// that creation failed and the reason was logged.
nimbrel_config_t nimbrel_config_new(void) noexcept {
  return guarded<nimbrel_config_t>(nullptr, error_log::configCreateFailed, [] {
    Result<std::unique_ptr<config::Config>> made = config::Config::makeDefault(globalAllocator());
    if (!made) {
      error_log::configCreateFailed(made.error());
      return nimbrel_config_t{};
    }
    // Ownership leaves the unique_ptr here and travels in the handle.
    return embed::handleOf(std::move(*made));
  });
}

// The copy is a record of its own, so it and the original are each freed separately. Null means
// failure, as for a new configuration.
nimbrel_config_t nimbrel_config_clone(nimbrel_config_t handle) noexcept {
  return guarded<nimbrel_config_t>(nullptr, error_log::configCloneFailed, [&] {
    Result<std::unique_ptr<config::Config>> copy =
        configOf(handle).clone(globalAllocator(), embed::processSurroundings());
    if (!copy) {
      error_log::configCloneFailed(copy.error());
      return nimbrel_config_t{};
    }
    return embed::handleOf(std::move(*copy));
  });
}

void nimbrel_config_free(nimbrel_config_t handle) noexcept {
  // Takes ownership back into a unique_ptr, whose reset() destroys the record. A null handle does
  // nothing, since an empty unique_ptr has nothing to delete.
  guarded([](Error error) { error_log::entryPointFailed("nimbrel_config_free", error); },
          [&] { std::unique_ptr<config::Config>(reinterpret_cast<config::Config*>(handle)).reset(); });
}

void nimbrel_config_load_cli_args(nimbrel_config_t handle) noexcept {
  // This load and the two below differ only in the Config method they run; load() does the
  // guarding and logging for them.
  load(handle, [](config::Config& config) { return config.loadCliArgs(); });
}

void nimbrel_config_load_default_files(nimbrel_config_t handle) noexcept {
  load(handle, [](config::Config& config) { return config.loadDefaultFiles(); });
}

void nimbrel_config_load_recursive_files(nimbrel_config_t handle) noexcept {
  load(handle, [](config::Config& config) { return config.loadRecursiveFiles(); });
}

void nimbrel_config_load_file(nimbrel_config_t handle, const char* path) noexcept {
  // A null path becomes an empty one, since a string_view must not be built from a null pointer.
  const std::string_view text = path != nullptr ? std::string_view(path) : std::string_view();
  // Does not go through load(), because its log line names the path. It serves both the guard and
  // the returned error.
  const auto logFailure = [&](Error error) { error_log::configLoadFileFailed(text, error); };
  guarded(logFailure, [&] {
    if (const Result<void> loaded = configOf(handle).loadFile(text); !loaded) logFailure(loaded.error());
  });
}

// Works on the record in place, so the handle stays valid and there is nothing new to free.
void nimbrel_config_finalize(nimbrel_config_t handle) noexcept {
  guarded(error_log::configFinalizeFailed, [&] {
    const Result<void> finished = configOf(handle).finalize(embed::processSurroundings());
    if (!finished) error_log::configFinalizeFailed(finished.error());
  });
}

// Bounds the index for nimbrel_config_get_diagnostic(): with a count of 2, the valid indexes are 0
// and 1.
uint32_t nimbrel_config_diagnostics_count(nimbrel_config_t handle) noexcept {
  return guarded<uint32_t>(0, [](Error error) { error_log::entryPointFailed("nimbrel_config_diagnostics_count", error); },
                           [&] { return uint32_t(configOf(handle)._diagnostics.size()); });
}

nimbrel_diagnostic_s nimbrel_config_get_diagnostic(nimbrel_config_t handle, uint32_t index) noexcept {
  // The fallback holds an empty text rather than a null pointer, so it can be printed like any
  // other.
  return guarded(nimbrel_diagnostic_s{""},
                 [](Error error) { error_log::entryPointFailed("nimbrel_config_get_diagnostic", error); },
                 [&] { return nimbrel_diagnostic_s{configOf(handle)._diagnostics.text(index)}; });
}

// The key is read by its length and needs no terminating null. As out carries no type, the caller
// must point it at storage of the type that belongs to the key.
bool nimbrel_config_get(nimbrel_config_t handle, void* out, const char* key, size_t key_len) noexcept {
  return guarded(false, [](Error error) { error_log::entryPointFailed("nimbrel_config_get", error); },
                 [&] { return embed::getConfigValue(configOf(handle), {key, key_len}, out); });
}

namespace {

// The trigger `find` gives for the action text, or the empty one.
nimbrel_input_trigger_s triggerFor(nimbrel_config_t handle, std::string_view action,
                                   std::optional<input::Binding::Trigger> (input::Binding::Set::*find)(
                                       const input::Binding::Action&) const noexcept) noexcept {
  return guarded(nimbrel_input_trigger_s{}, error_log::configTriggerFailed, [&] {
    const Result<input::Binding::Action> parsed = input::Binding::Action::parse(action);
    // A text that does not parse is logged. One that parses but has no binding gives the same
    // empty trigger without a log line, so the caller cannot tell the two apart by the result.
    if (!parsed) {
      error_log::configTriggerFailed(parsed.error());
      return nimbrel_input_trigger_s{};
    }
    // The member pointer picks the lookup, which lets both entry points below share the parsing
    // and the error handling.
    const std::optional<input::Binding::Trigger> trigger = (configOf(handle).keybind.set().*find)(*parsed);
    return trigger ? surface::triggerToC(*trigger) : nimbrel_input_trigger_s{};
  });
}

}  // namespace

// Differs from nimbrel_config_performable_trigger() only in the lookup it passes; the action text
// is read by its length in both.
nimbrel_input_trigger_s nimbrel_config_trigger(nimbrel_config_t handle, const char* action, size_t action_len) noexcept {
  return triggerFor(handle, {action, action_len}, &input::Binding::Set::getTrigger);
}

nimbrel_input_trigger_s nimbrel_config_performable_trigger(nimbrel_config_t handle, const char* action,
                                                           size_t action_len) noexcept {
  return triggerFor(handle, {action, action_len}, &input::Binding::Set::getPerformableTrigger);
}

// Takes no handle: the path is worked out from the process environment, not from a loaded
// configuration. On failure the reason is logged and the string returned is empty.
nimbrel_string_s nimbrel_config_open_path(void) noexcept {
  return guarded(nimbrel_string_s{}, error_log::configOpenInEditorFailed, [] {
    Result<nimbrel_string_s> path = embed::openConfigPath(globalAllocator(), platform::processEnvironment());
    if (!path) {
      error_log::configOpenInEditorFailed(path.error());
      return nimbrel_string_s{};
    }
    return *path;
  });
}
}
