#pragma once

// The core app: what every surface of the process shares. It lists the live
// surfaces, holds the app mailbox through which the core's threads hand work
// to the main thread, and the configuration values the app itself reads.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/GrowableArray.h"
#include "config/ConditionalState.h"
#include "font/SharedGridSet.h"
#include "input/Set.h"
#include "platform/gpu/DisplayLink.h"
#include "surface/AppAction.h"
#include "surface/AppFonts.h"
#include "surface/RenderContexts.h"
#include "termio/AppMailbox.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::surface {

class CoreSurface;
class EmbeddedApp;

// A surface as the app lists it. Serials are never reused within the process,
// so an entry kept after its surface went never names another surface made
// at the same address.
struct SurfaceEntry {
  CoreSurface* surface;
  std::uint64_t serial;

  friend bool operator==(SurfaceEntry, SurfaceEntry) = default;
};

class CoreApp {
 public:
  // The configuration values the app reads, copied into an arena of their
  // own, so that the configuration record may go while the app stays.
  class DerivedConfig {
   public:
    // OutOfMemory; nothing stays allocated.
    [[nodiscard]] static Result<DerivedConfig> init(Allocator& allocator, const config::Config& config) noexcept;

    DerivedConfig(DerivedConfig&&) noexcept = default;
    DerivedConfig& operator=(DerivedConfig&& other) noexcept;

   private:
    struct ArenaDeleter {
      Allocator* allocator;
      void operator()(config::Arena* arena) const noexcept { allocator->destroy(arena); }
    };
    using ArenaPtr = std::unique_ptr<config::Arena, ArenaDeleter>;

    DerivedConfig(ArenaPtr arena, input::Binding::Set keybind) noexcept
        : arena_(std::move(arena)), keybind(std::move(keybind)) {}

    // First, so that it goes last: what follows lives in it.
    ArenaPtr arena_;

   public:
    // The root bindings, for the keys the app handles itself.
    input::Binding::Set keybind;
  };

  // Records the calling thread as the main thread: runtime actions are
  // raised on it alone.
  CoreApp(Allocator& allocator, DerivedConfig config, termio::AppMailbox::Wakeup wakeup) noexcept;
  ~CoreApp();
  CoreApp(const CoreApp&) = delete;
  CoreApp& operator=(const CoreApp&) = delete;

  // Lists the surface under a new serial. OutOfMemory.
  [[nodiscard]] Result<SurfaceEntry> addSurface(CoreSurface& surface) noexcept;
  // Unlists the surface (the last entry takes its place) and forgets it as
  // the focused one; when no surface is left, raises quit_timer start to
  // the app. A surface not listed changes nothing.
  void deleteSurface(EmbeddedApp& runtime, CoreSurface& surface) noexcept;
  // Whether the entry names a surface the app lists.
  bool holds(SurfaceEntry entry) const noexcept;
  std::span<const SurfaceEntry> surfaces() const noexcept { return surfaces_.items(); }

  // Raises the runtime action of an app-scoped binding to the app: the one of
  // the same name, reload_config not soft, nothing for ignore and unbind.
  // What the application answered; false when nothing was raised.
  bool performAction(EmbeddedApp& runtime, AppAction action) noexcept;

  // Replaces the derived configuration with one from `config`; on failure
  // logs the error and keeps the one it has.
  void updateConfig(const config::Config& config) noexcept;

  // Frees a core app made with Allocator::create, closing no surface.
  struct Free {
    void operator()(CoreApp* core) const noexcept { core->allocator.destroy(core); }
  };
  using Ptr = std::unique_ptr<CoreApp, Free>;

  // Stops (deinit) every surface still listed, in list order, and frees the
  // list. The surfaces' records stay their owners'.
  void closeSurfaces() noexcept;
  // The app's end: the surfaces closed, the grid set torn down under its
  // lock, then the core app freed.
  static void destroy(CoreApp* core) noexcept;

  // Whether the caller runs on the thread that made the app.
  bool onMainThread() const noexcept { return std::this_thread::get_id() == main_thread_; }

  Allocator& allocator;
  DerivedConfig config;
  CoreSurface* focused_surface = nullptr;
  bool focused = false;  // the application is active
  termio::AppMailbox mailbox;
  // The last desktop notification forwarded by any surface, for the limits
  // that keep programs from flooding the user.
  std::optional<std::chrono::steady_clock::time_point> last_notification_at;
  std::uint64_t last_notification_hash = 0;
  // The font grids the surfaces share: those of `fonts` for an app made
  // through the embedding interface, else ones the caller gives; surfaces
  // are made only once it is set.
  font::SharedGridSet* font_grid_set = nullptr;
  std::unique_ptr<AppFonts> fonts;
  // The state the configuration's conditional values are read under: the
  // application's light or dark scheme.
  config::ConditionalState conditional_state;
  // The refresh rates the embedder reports, by display.
  platform::gpu::DisplayRates display_rates;
  // The GL context the surfaces' renderers share.
  RenderContexts render_contexts;

 private:
  GrowableArray<SurfaceEntry> surfaces_;
  std::thread::id main_thread_;
};

}  // namespace nimbrel::surface
