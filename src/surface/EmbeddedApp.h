#pragma once

// The app as the application holds it (its handle in the embedding
// interface): the core app, the runtime's options and callbacks, and the
// app's own copy of the configuration.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Allocator.h"
#include "surface/CoreApp.h"
#include "surface/Runtime.h"
#include "surface/RuntimeAction.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::surface {

// The keyboard layouts under which option counts as alt.
enum class KeyboardLayout : std::uint8_t { us_standard = 1, us_international = 2 };

class EmbeddedApp {
 public:
  struct Destroy {
    Allocator* allocator;
    void operator()(EmbeddedApp* app) const noexcept { allocator->destroy(app); }
  };
  using Ptr = std::unique_ptr<EmbeddedApp, Destroy>;

  // An app on the calling thread, its main thread, keeping `config`.
  // OutOfMemory.
  [[nodiscard]] static Result<Ptr> create(Allocator& allocator, const RuntimeOptions& options,
                                          std::unique_ptr<config::Config> config) noexcept;

  ~EmbeddedApp();
  EmbeddedApp(const EmbeddedApp&) = delete;
  EmbeddedApp& operator=(const EmbeddedApp&) = delete;

  // Hands the action in its C form to the application's action callback,
  // with the target's handle; what the application answered (false without
  // a callback). On the main thread only: debug builds stop on any other.
  bool performAction(RuntimeAction::Target target, const RuntimeAction& action) noexcept;

  // The handle the application knows the app by.
  nimbrel_app_t handle() noexcept { return reinterpret_cast<nimbrel_app_t>(this); }
  static EmbeddedApp& fromHandle(nimbrel_app_t app) noexcept { return *reinterpret_cast<EmbeddedApp*>(app); }

  RuntimeOptions options;
  std::unique_ptr<config::Config> config;
  // The keyboard layout, when it is one that matters to the key encoder.
  std::optional<KeyboardLayout> keyboard_layout;
  CoreApp core;

 private:
  friend class nimbrel::Allocator;
  EmbeddedApp(Allocator& allocator, const RuntimeOptions& options, std::unique_ptr<config::Config> config,
              CoreApp::DerivedConfig derived) noexcept;
};

}  // namespace nimbrel::surface
