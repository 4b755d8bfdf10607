// What the application tells a surface of its view: keyboard focus, whether
// it is seen, the display it is on, the light or dark appearance; and its
// tap of the child's output.

#include <array>
#include <mutex>
#include <utility>

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"
#include "surface/SurfaceParts.h"

namespace nimbrel::surface {

namespace {

using input::Key;
using input::Mods;

// Each modifier with its side bit and its two keys, right first, in the
// order focus loss releases them.
struct ModifierKeys {
  Mods::Bit bit;
  Mods::Bit side;
  Key right;
  Key left;
};
constexpr std::array<ModifierKeys, 4> modifier_keys{{
    {Mods::shift, Mods::shift_side, Key::shift_right, Key::shift_left},
    {Mods::ctrl, Mods::ctrl_side, Key::control_right, Key::control_left},
    {Mods::alt, Mods::alt_side, Key::alt_right, Key::alt_left},
    {Mods::super, Mods::super_side, Key::meta_right, Key::meta_left},
}};

}  // namespace

void CoreSurface::callOutputTap(void* self, const std::uint8_t* bytes, std::size_t length) noexcept {
  CoreSurface& surface = *static_cast<CoreSurface*>(self);
  // The io side holds the mutex through a plain reference: marked here, a
  // tap that takes it again is caught instead of waiting on itself.
  const platform::OwnedMutex::HeldByCaller held(surface.renderer_state_mutex);
  if (surface.output_tap_) surface.output_tap_->function(surface.output_tap_->context, bytes, length);
}

bool CoreSurface::setOutputTap(std::optional<OutputTap> tap) noexcept {
  if (renderer_state_mutex.heldHere()) {
    log(Level::error, "embedded_window", "output tap refused: called from inside the surface's own tap");
    return false;
  }
  if (tap && tap->function == nullptr) tap.reset();
  const std::lock_guard lock(renderer_state_mutex);
  output_tap_ = tap;
  if (parts != nullptr && parts->termio) {
    parts->termio->output_tap =
        tap ? std::optional(termio::OutputTap{.context = this, .function = &callOutputTap}) : std::nullopt;
  }
  return true;
}

Result<void> CoreSurface::focusCallback(bool now_focused) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);
  if (now_focused) {
    for (const SurfaceEntry& entry : app.core.surfaces()) {
      if (entry.surface == this) app.core.focused_surface = this;
    }
  }
  if (focused == now_focused) return {};
  focused = now_focused;
  pushRenderer(renderer::Message{.flag = {renderer::Message::Tag::focus, now_focused}});
  if (!now_focused) releaseHeldKeys();
  if (renderer_wakeup) TRY(renderer_wakeup->notify());

  if (mouse.hidden) {
    mouse.hidden = false;
    raise<RuntimeActionTag::mouse_visibility>(*this, NIMBREL_MOUSE_VISIBLE);
  }
  {
    const std::lock_guard lock(renderer_state_mutex);
    terminal.flags.focused = now_focused;
  }
  io_mailbox.send(termio::IoMessage{.focused = {.focused = now_focused}}, nullptr);
  io_mailbox.notify();
  return {};
}

void CoreSurface::releaseHeldKeys() noexcept {
  if (!pressed_key) return;
  const input::KeyEvent held = *std::exchange(pressed_key, std::nullopt);
  const auto deliver = [this](const input::KeyEvent& release) {
    if (const Result<InputEffect> delivered = keyCallback(release); !delivered) {
      log(Level::warning, "surface", "error releasing key on focus loss err={}", delivered.error());
    }
  };
  if (held.key != Key::unidentified) {
    input::KeyEvent release = held;
    release.action = input::KeyAction::release;
    deliver(release);
  }
  // Each modifier's releases carry what is still held after it.
  Mods still_held = held.mods;
  for (const ModifierKeys& modifier : modifier_keys) {
    if (!held.mods.has(modifier.bit)) continue;
    still_held.bits &= std::uint16_t(~(modifier.bit | modifier.side));
    for (const Key key : {modifier.right, modifier.left}) {
      if (key == held.key) continue;
      input::KeyEvent release;
      release.action = input::KeyAction::release;
      release.key = key;
      release.mods = still_held;
      deliver(release);
    }
  }
}

Result<void> CoreSurface::occlusionCallback(bool visible) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);
  view_shown = visible;
  pushRenderer(renderer::Message{.flag = {renderer::Message::Tag::visible, visible}});
  if (renderer_wakeup) TRY(renderer_wakeup->notify());
  return {};
}

void CoreSurface::displayCallback(std::uint32_t display_id) noexcept {
  pushRenderer(renderer::Message{.display_id = {.id = display_id}});
  // The renderer reads it on its next wakeup; one that fails is not worth a line.
  if (renderer_wakeup) static_cast<void>(renderer_wakeup->notify());
}

void CoreSurface::colorSchemeCallback(config::ConditionalTheme scheme) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);
  if (conditional_state.theme == scheme) return;
  conditional_state.theme = scheme;
  raise<RuntimeActionTag::reload_config>(*this, {.soft = true});
  io_mailbox.send(termio::IoMessage{.color_scheme_report = {.force = false, .scheme = scheme}}, nullptr);
  io_mailbox.notify();
}

}  // namespace nimbrel::surface
