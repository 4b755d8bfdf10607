#pragma once

// The modifier keys by XKB keycode, each with the core's modifier bit it
// stands for. They report their own presses and releases.

#include <cstdint>
#include <optional>

#include "bridge/Input.h"
#include "bridge/InputKeys.h"

namespace vorlix::Input {

struct ModifierKey {
  std::uint32_t keycode;
  Key key;
  std::uint32_t bit;
};

// None for a key that is no modifier.
std::optional<ModifierKey> modifierKeyOf(std::uint32_t keycode);

// A modifier key's own press or release, as the state it leaves: the key's
// bit set by a press and cleared by a release of the others, caps lock's
// toggled by its press, while its release changes nothing and sends
// nothing. The key counts as pressed when its bit is set afterwards.
struct ModifierKeyChange {
  Key key;
  Action action;
  Mods mods;

  friend bool operator==(const ModifierKeyChange&, const ModifierKeyChange&) = default;
};
std::optional<ModifierKeyChange> modifierKeyChange(std::uint32_t keycode, bool pressed, Mods before);

}  // namespace vorlix::Input
