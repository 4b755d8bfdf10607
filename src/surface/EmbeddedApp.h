#pragma once

// The app as the application holds it (its handle in the embedding
// interface): the core app, the runtime's options and callbacks, and the
// app's own copy of the configuration.

#include <nimbrel/nimbrel.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "platform/Environment.h"
#include "platform/keyboard/Keymap.h"
#include "input/Action.h"
#include "input/KeyEvent.h"
#include "surface/CoreApp.h"
#include "surface/InputEffect.h"
#include "surface/Runtime.h"
#include "surface/RuntimeAction.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::surface {

// The keyboard layouts under which option counts as alt.
enum class KeyboardLayout : std::uint8_t { us_standard = 1, us_international = 2 };

// The layout an XKB layout and variant name: "us" alone and "us" with
// "intl"; none for any other.
[[nodiscard]] std::optional<KeyboardLayout> keyboardLayoutOf(std::string_view layout,
                                                             std::string_view variant) noexcept;

// The core's key event for a key the application delivers; it borrows the
// key's text.
[[nodiscard]] input::KeyEvent keyEventOf(const nimbrel_input_key_s& key) noexcept;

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

  // The app's end, in this order: the core app taken from the record, the
  // keyboard layout released, the configuration's buffers freed, the record
  // freed, the core app destroyed (CoreApp::destroy). Surfaces still listed
  // are closed before all of it, since their threads reach the core app
  // through this record. No other thread may use the app meanwhile.
  static void destroy(EmbeddedApp* app) noexcept;

  ~EmbeddedApp();
  EmbeddedApp(const EmbeddedApp&) = delete;
  EmbeddedApp& operator=(const EmbeddedApp&) = delete;

  // Hands the action in its C form to the application's action callback,
  // with the target's handle; what the application answered (false without
  // a callback). On the main thread only: debug builds stop on any other.
  bool performAction(RuntimeAction::Target target, const RuntimeAction& action) noexcept;

  // Drains the app mailbox on the main thread (EmbeddedAppTick.cpp): each
  // message for a surface the app still lists is handled, the others are
  // dropped with what they own. A quit raises quit and leaves the rest
  // queued; a surface message that fails is logged, ends the tick and wakes
  // the application again for the rest.
  void tick() noexcept;

  // Records whether the application is active, when that changed.
  void setFocus(bool focused) noexcept;

  // The handle the application knows the app by.
  nimbrel_app_t handle() noexcept { return reinterpret_cast<nimbrel_app_t>(this); }
  static EmbeddedApp& fromHandle(nimbrel_app_t app) noexcept { return *reinterpret_cast<EmbeddedApp*>(app); }

  RuntimeOptions options;
  std::unique_ptr<config::Config> config;
  // The keyboard layout, when it is one that matters to the key encoder.
  std::optional<KeyboardLayout> keyboard_layout;

  // -- The configuration and the quit questions (EmbeddedAppConfig.cpp) --

  // Hands `config` to every surface in list order (the first that fails is
  // logged and ends the update); then keeps a clone of it as it reads under
  // the app's conditional state and raises config_change with that. A
  // failed conditional reading is logged and the configuration taken as
  // given; a failed clone is logged, the old one kept and the action raised
  // all the same.
  void updateConfig(const config::Config& config) noexcept;
  // Whether any surface needs the user's confirmation to close.
  bool needsConfirmQuit() noexcept;
  // Whether a binding at the top of the configuration's bindings is global;
  // sequences are not looked into.
  bool hasGlobalKeybinds() const noexcept;
  // The triggers of those global bindings, up to the room of `out`, in
  // configuration order; the result is how many there are.
  std::size_t globalTriggers(std::span<nimbrel_input_trigger_s> out) const noexcept;
  // Takes the application's light (0) or dark (1) scheme into the
  // conditional state and, when it changed, asks for a soft reload of the
  // configuration. Another value is logged and ignored.
  void setColorScheme(std::int32_t scheme) noexcept;

  // -- The keyboard layout (EmbeddedAppKeyboard.cpp) --

  // Names the layout and variant (empty: the layout's own) that
  // keyboardChanged reads; an empty layout returns to the environment's.
  // False, keeping the names given before, when a name is longer than
  // Keymap::max_name.
  bool setKeyboardLayout(std::string_view layout, std::string_view variant) noexcept;
  // Reads the keyboard layout again: the names the embedder gave, else
  // XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT, else "us". The new keymap
  // replaces the old one only once it compiled; a failure is logged and the
  // old one kept.
  void keyboardChanged() noexcept;

  // -- Keys (EmbeddedAppKeys.cpp) --

  // Where a key from the application goes: to a surface's keyCallback, or,
  // with no surface, to the app's own bindings, which use it (consumed) or
  // not (ignored). The app's route takes presses and repeats only, and of a
  // binding that is not global only one whose actions all concern the app,
  // while the application is focused. The errors of the surface's route.
  [[nodiscard]] Result<InputEffect> keyEvent(CoreSurface* surface, const input::KeyEvent& event) noexcept;
  // Whether a press or repeat has any binding in the app's bindings.
  bool keyIsBinding(const input::KeyEvent& event) const noexcept;
  // Performs each action in order: once on the app when it concerns the
  // app, else on every surface the app lists when the walk reaches it (an
  // action may close surfaces); a surface's error is logged and the walk
  // goes on. OutOfMemory, nothing performed.
  [[nodiscard]] Result<void> performAllAction(std::span<const input::Binding::Action> actions) noexcept;

  // The resources folder start-up found, whose themes the configurations
  // the app reads and keeps may name.
  std::optional<std::string_view> resources_dir;

  // The keymap text input is translated with; none until one compiled.
  std::optional<platform::Keymap> keymap;
  // Where the XKB_DEFAULT_* variables are read.
  const platform::Environment* environment = &platform::processEnvironment();
  // A block of its own, which the app's end frees after the record.
  CoreApp& core;

 private:
  struct KeyboardNames {
    std::array<char, platform::Keymap::max_name + 1> layout{};
    std::array<char, platform::Keymap::max_name + 1> variant{};
  };
  // The names the embedder gave; none to read the environment's.
  std::optional<KeyboardNames> keyboard_names_;
  CoreApp::Ptr owned_core_;

  friend class nimbrel::Allocator;
  EmbeddedApp(const RuntimeOptions& options, std::unique_ptr<config::Config> config, CoreApp::Ptr core) noexcept;
};

}  // namespace nimbrel::surface
