#pragma once

// One key event inside the core: what was pressed, with which modifiers,
// and the text the platform made of it. The caller owns the text for the
// duration of any call that takes the event.

#include <cstdint>
#include <string_view>

#include "input/Key.h"
#include "input/Mods.h"

namespace nimbrel::input {

enum class KeyAction : std::uint32_t { release = 0, press = 1, repeat = 2 };

struct KeyEvent {
  // UTF-8 text the platform produced for the key; may be empty.
  std::string_view text;
  KeyAction action = KeyAction::press;
  Key key = Key::unidentified;
  // The key's code point without modifiers; 0 = none.
  std::uint32_t unshifted_codepoint = 0;
  Mods mods;
  // The modifiers the platform used up to produce the text.
  Mods consumed_mods;
  // The text is the pre-edit text of an input method.
  bool composing = false;
};

// Shift, ctrl, alt and super: the modifiers bindings and the xterm-style
// modifier parameter see.
inline constexpr std::uint16_t binding_mods_mask = Mods::shift | Mods::ctrl | Mods::alt | Mods::super;

constexpr Mods bindingMods(Mods mods) noexcept { return Mods{std::uint16_t(mods.bits & binding_mods_mask)}; }

// Tells the key of a binding's press from other keys, to recognise its
// release: the physical key, the unshifted code point and the binding
// modifiers. Only equality of two hashes means anything.
[[nodiscard]] std::uint64_t bindingHash(const KeyEvent& event) noexcept;

}  // namespace nimbrel::input
