#pragma once

// The keys to grab for the core's global bindings: a physical key is its
// keycode, a character the key typing it unshifted in the keymap's active
// group; the binding's modifiers go with it. A binding no key of the
// keyboard fires, or one that fires on any key, has no grab.

#include <nimbrel/nimbrel.h>

#include <span>
#include <vector>

#include "platform/GlobalKeyGrabber.h"
#include "platform/XkbTranslator.h"

namespace vorlix {

// Each grab once, in the triggers' order. Without a keymap, only physical
// keys have one.
std::vector<KeyGrab> keyGrabsFor(std::span<const nimbrel_input_trigger_s> triggers, const XkbTranslator* keymap);

}  // namespace vorlix
