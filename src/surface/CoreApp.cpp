/*
 * Keeps the list of live surfaces and the app's own copy of the configuration, and turns
 * app-scoped actions into runtime actions for the application. A surface enters the list through
 * addSurface and leaves it through deleteSurface, which starts the quit timer once the list is
 * empty. At the end, destroy stops the surfaces that are left, then tears down the fonts they
 * share, then frees the app.
 */
#include "surface/CoreApp.h"

#include <atomic>

#include "config/Config.h"
#include "platform/log/ErrorMessages.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

namespace {

// Process-wide, so that no two apps hand out the same serial either.
std::atomic<std::uint64_t> next_serial{1};

}  // namespace

Result<CoreApp::DerivedConfig> CoreApp::DerivedConfig::init(Allocator& allocator,
                                                            const config::Config& config) noexcept {
  ArenaPtr arena(TRY(allocator.create<config::Arena>(allocator)), ArenaDeleter{&allocator});
  // If the clone fails, the arena pointer frees the arena along with whatever was already copied
  // into it.
  input::Binding::Set keybind = TRY(config.keybind.set().clone(*arena));
  return DerivedConfig(std::move(arena), std::move(keybind));
}

CoreApp::DerivedConfig& CoreApp::DerivedConfig::operator=(DerivedConfig&& other) noexcept {
  // The old bindings go before the arena they live in.
  keybind = std::move(other.keybind);
  arena_ = std::move(other.arena_);
  return *this;
}

CoreApp::CoreApp(Allocator& allocator, DerivedConfig config, termio::AppMailbox::Wakeup wakeup) noexcept
    : allocator(allocator), config(std::move(config)), mailbox(wakeup), main_thread_(std::this_thread::get_id()) {}

// Releases only the list; stopping the surfaces is left to closeSurfaces.
CoreApp::~CoreApp() { surfaces_.release(allocator); }

Result<SurfaceEntry> CoreApp::addSurface(CoreSurface& surface) noexcept {
  // Relaxed order is enough because only uniqueness matters. A failed append leaves a gap in the
  // serials, which harms nothing.
  const SurfaceEntry entry{&surface, next_serial.fetch_add(1, std::memory_order_relaxed)};
  TRY(surfaces_.append(allocator, entry));
  return entry;
}

void CoreApp::deleteSurface(EmbeddedApp& runtime, CoreSurface& surface) noexcept {
  for (std::size_t i = 0; i < surfaces_.size(); ++i) {
    if (surfaces_[i].surface != &surface) continue;
    // With A, B, C listed, deleting A leaves C, B, so list order is not the order of creation.
    // Deleting the last entry copies it onto itself before the cut.
    surfaces_[i] = surfaces_.back();
    surfaces_.truncate(surfaces_.size() - 1);
    if (focused_surface == &surface) focused_surface = nullptr;
    // Raised after the entry is gone and only when a listed surface was removed, so deleting an
    // unlisted one from an empty list starts no timer.
    if (surfaces_.empty()) raise<RuntimeActionTag::quit_timer>(runtime, NIMBREL_QUIT_TIMER_START);
    return;
  }
}

void CoreApp::closeSurfaces() noexcept {
  for (const SurfaceEntry& entry : surfaces_.items()) entry.surface->deinit();
  surfaces_.release(allocator);
}

void CoreApp::destroy(CoreApp* core) noexcept {
  core->closeSurfaces();
  // Has to come before the free: the set may belong to the app's own fonts, which go with the app.
  // It is null for an app that was never given one.
  if (core->font_grid_set != nullptr) core->font_grid_set->deinit();
  Free{}(core);
}

bool CoreApp::holds(SurfaceEntry entry) const noexcept {
  // Compares pointer and serial together, so an old entry does not match a new surface at the same
  // address.
  return std::ranges::find(surfaces_.items(), entry) != surfaces_.items().end();
}

bool CoreApp::performAction(EmbeddedApp& runtime, AppAction action) noexcept {
  using Tag = RuntimeActionTag;
  switch (action) {
    case AppAction::ignore:
    case AppAction::unbind:  // removes a binding: never performed
      return false;
    case AppAction::new_window:
      return raiseNewWindow(runtime, std::nullopt);
    case AppAction::show_gtk_inspector:
      return raise<Tag::show_gtk_inspector>(runtime);
    case AppAction::open_config:
      return raise<Tag::open_config>(runtime);
    case AppAction::reload_config:
      return raise<Tag::reload_config>(runtime, {.soft = false});
    case AppAction::close_all_windows:
      return raise<Tag::close_all_windows>(runtime);
    case AppAction::toggle_quick_terminal:
      return raise<Tag::toggle_quick_terminal>(runtime);
    case AppAction::toggle_visibility:
      return raise<Tag::toggle_visibility>(runtime);
    case AppAction::check_for_updates:
      return raise<Tag::check_for_updates>(runtime);
    case AppAction::undo:
      return raise<Tag::undo>(runtime);
    case AppAction::redo:
      return raise<Tag::redo>(runtime);
    case AppAction::quit:
      return raise<Tag::quit>(runtime);
  }
  // Each enumerator returns above, and with no default label a compiler can warn when a new action
  // lacks a case.
  std::unreachable();
}

void CoreApp::updateConfig(const config::Config& new_config) noexcept {
  // The new bindings are built whole in their own arena before the old ones are touched, so a
  // failure halfway leaves the current configuration intact.
  Result<DerivedConfig> derived = DerivedConfig::init(allocator, new_config);
  if (!derived) {
    error_log::appConfigUpdateFailed(derived.error());
    return;
  }
  config = std::move(*derived);
}

}  // namespace nimbrel::surface
