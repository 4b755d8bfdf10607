// The surface's entry points: its making and end, and the small questions
// the application asks around its life.

#include <nimbrel/nimbrel.h>

#include <mutex>
#include <new>

#include "config/Config.h"
#include "embed/ConfigHandle.h"
#include "embed/Guard.h"
#include "embed/SurfaceNew.h"
#include "platform/log/ErrorMessages.h"

using namespace nimbrel;
using embed::SurfaceHandle;

namespace {

// Runs the body of an entry point that returns a value, with a neutral answer for when it fails
// and the entry's name for the log. The entry points are noexcept, so an exception that got past
// this would end the program.
template <class T, class Body>
T query(const char* entry, T neutral, Body&& body) noexcept {
  return embed::guarded<T>(neutral, [entry](Error error) { error_log::entryPointFailed(entry, error); },
                           std::forward<Body>(body));
}

// Value initialisation zeroes the other fields, so pointers start null and counts at zero; only
// the scale needs a value of its own.
nimbrel_surface_config_s defaultOptions() noexcept {
  nimbrel_surface_config_s options{};
  options.scale_factor = 1.0;
  return options;
}

nimbrel_surface_config_s inheritedOptions(SurfaceHandle& record, int32_t context) {
  nimbrel_surface_config_s options = defaultOptions();
  options.context = context;
  const config::Config& config = *record.app.config;
  surface::CoreSurface& core = *record.core;
  // Left at zero when the size is not inherited.
  if (config.window_inherit_font_size) options.font_size = core.font_size;
  // Frees the copy from the call before, so a directory pointer handed out earlier for this
  // surface ends here, even if this call gives none. The caller must use or copy it before asking
  // again.
  record.inherited_working_directory.reset();
  if (embed::inheritsWorkingDirectory(config, context)) {
    // The lock covers both the check and the copy, so the directory can't change between them. An
    // empty one leaves the option null.
    const std::lock_guard lock(core.renderer_state_mutex);
    if (!core.terminal.pwd().empty()) {
      Result<AllocatedText> copy = AllocatedText::copy(record.app.core.allocator, core.terminal.pwd());
      // Thrown so that the guard around the caller logs it and answers with the default options.
      if (!copy) throw std::bad_alloc();
      record.inherited_working_directory.emplace(std::move(*copy));
      // Taken after the move, so that it points into the text the surface keeps and not into the
      // local copy.
      options.working_directory = record.inherited_working_directory->c_str();
    }
  }
  return options;
}

}  // namespace

extern "C" {

nimbrel_surface_config_s nimbrel_surface_config_new(void) noexcept { return defaultOptions(); }

nimbrel_surface_t nimbrel_surface_new(nimbrel_app_t app, const nimbrel_surface_config_s* options) noexcept {
  // Failure has two ways out, an exception caught by the guard and an error in the result. Both
  // are logged by the same function and give a null handle. Null options mean the defaults.
  return embed::guarded<nimbrel_surface_t>(nullptr, error_log::surfaceInitFailed, [&]() -> nimbrel_surface_t {
    const Result<SurfaceHandle*> made =
        embed::newSurface(surface::EmbeddedApp::fromHandle(app), options != nullptr ? *options : defaultOptions());
    if (!made) {
      error_log::surfaceInitFailed(made.error());
      return nullptr;
    }
    return (*made)->handle();
  });
}

void nimbrel_surface_free(nimbrel_surface_t surface) noexcept {
  // Null is accepted and does nothing, so a caller may free the result of a failed creation.
  if (surface == nullptr) return;
  embed::guarded([](Error error) { error_log::entryPointFailed("nimbrel_surface_free", error); },
                 [&] { embed::freeSurface(&SurfaceHandle::of(surface)); });
}

void* nimbrel_surface_userdata(nimbrel_surface_t surface) noexcept {
  return query<void*>("nimbrel_surface_userdata", nullptr, [&] { return SurfaceHandle::of(surface).userdata; });
}

nimbrel_app_t nimbrel_surface_app(nimbrel_surface_t surface) noexcept {
  return query<nimbrel_app_t>("nimbrel_surface_app", nullptr, [&] { return SurfaceHandle::of(surface).app.handle(); });
}

nimbrel_surface_config_s nimbrel_surface_inherited_config(nimbrel_surface_t surface, int32_t context) noexcept {
  // The fallback is built before the body runs. It carries the default context, not the one asked
  // for.
  return query<nimbrel_surface_config_s>("nimbrel_surface_inherited_config", defaultOptions(),
                                         [&] { return inheritedOptions(SurfaceHandle::of(surface), context); });
}

void nimbrel_surface_update_config(nimbrel_surface_t surface, nimbrel_config_t config) noexcept {
  // As in creation, a thrown error and a returned one end in the same log call; the caller is told
  // of neither.
  embed::guarded(error_log::configUpdateFailed, [&] {
    const Result<void> updated = SurfaceHandle::of(surface).core->updateConfig(embed::configOf(config));
    if (!updated) error_log::configUpdateFailed(updated.error());
  });
}

bool nimbrel_surface_needs_confirm_quit(nimbrel_surface_t surface) noexcept {
  // A failure answers false, so no confirmation is asked for.
  return query("nimbrel_surface_needs_confirm_quit", false,
               [&] { return SurfaceHandle::of(surface).core->needsConfirmQuit(); });
}

bool nimbrel_surface_process_exited(nimbrel_surface_t surface) noexcept {
  return query("nimbrel_surface_process_exited", false, [&] { return SurfaceHandle::of(surface).core->child_exited; });
}

bool nimbrel_surface_has_selection(nimbrel_surface_t surface) noexcept {
  return query("nimbrel_surface_has_selection", false, [&] {
    surface::CoreSurface& core = *SurfaceHandle::of(surface).core;
    // The selection belongs to the terminal's screen, which is read under this mutex.
    const std::lock_guard lock(core.renderer_state_mutex);
    return core.terminal.screen().selection().has_value();
  });
}

bool nimbrel_surface_cursor_at_prompt(nimbrel_surface_t surface) noexcept {
  return query("nimbrel_surface_cursor_at_prompt", false,
               [&] { return SurfaceHandle::of(surface).core->cursorAtPrompt(); });
}
}
