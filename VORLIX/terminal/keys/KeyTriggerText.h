#pragma once

// Key presses as trigger texts in the core's keybinding grammar, and the
// canonical form that compares them:
//
//   keyTriggerString({.shift = true, .command = true}, 45, "K")  // "super+shift+k"
//   normalizeKeyTrigger(" Cmd + Shift + K ")                     // "k+shift+super"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/KeyModifiers.h"

namespace vorlix {

// The name of a key the trigger grammar names rather than by its
// character ("enter", "left", "f1"); nothing for any other key. Keycodes
// are XKB's (evdev + 8).
std::optional<std::string_view> specialKeyName(std::uint32_t keycode);

// "super", "shift", "alt" and "ctrl", those held and in that order, then
// the key's special name or else `characters` (what it types with Shift
// and the layout applied, no other modifier), lower-cased; joined with
// "+". Nothing for an unnamed key that types no characters.
std::optional<std::string> keyTriggerString(const KeyModifiers& modifiers, std::uint32_t keycode,
                                            std::string_view characters);

// Split at "+", each part trimmed and lower-cased, "cmd" read as "super"
// and "opt" as "alt", empty parts dropped, the rest sorted and joined with
// "+": one text for every spelling of a key combination.
std::string normalizeKeyTrigger(std::string_view trigger);

}  // namespace vorlix
